#include "game/track/FonChanger.h"

#include "engine/anim/AnimAssets.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/io/JsonDoc.h"

namespace rs {
RS_REGISTER(FonChanger)

void FonChanger::Reflect(TypeBuilder<FonChanger>& t) {
    t.Field(RS_FIELD(_newColor))
        .Field(RS_FIELD(_material))
        .Required(RS_FIELD(_animation))
        .Field(RS_FIELD(_clips))
        .Field(RS_FIELD(_timeChange));
}

void FonChanger::Start() {
    if (!_material.empty()) _materialPtr = Materials::Get(_material);
    if (_materialPtr) _materialPtr->SetColor(TINT_COLOR, _newColor);
}

void FonChanger::PlayNextAnimation(bool skipFirst) {
    // The first season's call only arms the changer: its colour is already showing.
    if (skipFirst && !_firstIsPlaying) {
        _firstIsPlaying = true;
        return;
    }
    if (_clips.empty()) return;
    if (_clipIndex >= int(_clips.size())) _clipIndex = 0;
    std::string clip = _clips[std::size_t(_clipIndex)];
    ++_clipIndex;
    StartRoutine(ChangeColor(std::move(clip)));
}

Routine FonChanger::ChangeColor(std::string clip) {
    _playingAnimation = true;
    try {
        _animation->SetClip(AnimAssets::Clip(clip), false);
        _animation->Play();
    } catch (const AssetError& e) {
        Log::Error("FonChanger: {}", e.what());
    }
    co_await WaitSeconds{_timeChange};
    // A change started while this one ran is cut short here, as the first to end clears the mark.
    _playingAnimation = false;
}

void FonChanger::Update() {
    if (_playingAnimation && _materialPtr) _materialPtr->SetColor(TINT_COLOR, _newColor);
}

}  // namespace rs
