/*
 * Plays a single clip on an object by wrapping it in a controller with one layer and one state,
 * then using the same playback and binding as the animator. SetClip prepares everything, Play and
 * Stop switch the playing flag, and Step does nothing unless that flag is set.
 */
#include "engine/anim/ClipPlayer.h"

#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

namespace rs {


void ClipPlayer::Awake() {
    if (_clipName.empty() || _clip) return;
    try {
        SetClip(AnimAssets::Clip(_clipName), _loop);
    } catch (const AssetFileError& e) {
        _errors = {e.what()};
        Log::Error("ClipPlayer on \"{}\": {}", gameObject().name(), e.what());
    }
}

void ClipPlayer::SetClip(AnimationClipPtr clip, bool loop) {
    _clip = std::move(clip);
    _loop = loop;
    _play.reset();
    if (!_clip) return;
    // A one-state controller, so the clip player shares the animator's sampling and events.
    auto c = std::make_shared<AnimatorController>();
    c->name = _clip->name;
    c->file = _clip->file;
    AnimLayer layer;
    layer.name = "Base";
    AnimState state;
    state.name = _clip->name;
    state.clip = _clip;
    state.loop = _loop;
    for (const AnimCurve& cv : _clip->curves) state.slots.push_back(AddSlot(c->slots, cv, _clip->file));
    layer.states.push_back(std::move(state));
    // Step looks up the transitions of state 0, so the empty list must exist.
    layer.transitions.resize(1);
    c->layers.push_back(std::move(layer));
    _play.emplace(std::move(c));
    _errors = _binding.Bind(gameObject(), _play->controller().slots);
    for (const auto& e : _errors) Log::Error("ClipPlayer on \"{}\": {}", gameObject().name(), e);
    _clipName = _clip->name;
}

void ClipPlayer::Play() {
    if (!_play) return;
    _play->Play(0, _clip->name, 0);
    _playing = true;
}

// The pose stays as last written, since Step no longer applies anything.
void ClipPlayer::Stop() { _playing = false; }

bool ClipPlayer::isPlaying() const { return _playing; }

float ClipPlayer::time() const { return _play ? _play->StateTime(0) : 0.f; }

void ClipPlayer::OnEnable() {
    AnimationSystem::Register(this);
    // A player disabled in the middle of its clip keeps its flag and goes on from the same time; a
    // stopped one starts over.
    if (_playOnAwake && !_playing) Play();
}

void ClipPlayer::OnDisable() { AnimationSystem::Unregister(this); }

void ClipPlayer::Step(float dt) {
    if (!_play || !_playing) return;
    _play->speed = _speed;
    Ref<Component> self(this);
    _play->Step(dt, [&](const ClipEvent& e, int) {
        if (self) DeliverAnimationEvent(gameObject(), e.name, e.arg);
    });
    if (!self) return;
    _play->Evaluate(_binding.rest(), _pose);
    _binding.Apply(_pose);
    // Checked after the pose is applied, so the last frame is shown. A 1 second clip at 0.95
    // stepped by 0.1 reaches 1.05, is sampled at 1 and then stops.
    if (!_loop && _play->StateTime(0) >= _clip->length) _playing = false;
}

}  // namespace rs
