/*
 * Start sets everything going at once: the delayed camera move, the listeners for the skip button
 * and the sequence's signal, and the muting, for which MuteSoundHero looks the hero up anew on
 * each call.
 */
#include "game/bosses/CatSceneController.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/level/Level.h"

namespace rs {
RS_REGISTER(CatSceneController)

void CatSceneController::Reflect(TypeBuilder<CatSceneController>& t) {
    t.Required(RS_FIELD(_timeLine))
        .Field(RS_FIELD(_firstCamera))
        .Field(RS_FIELD(_moveTo_1))
        .Required(RS_FIELD(_skipButton))
        .Field(RS_FIELD(_skipTime));
}

void CatSceneController::Start() {
    StartRoutine(MoveCamera());
    _skipButton->onClick += [this] { Skip(); };
    // The signal's name is ignored, so the first signal of whatever name unmutes the hero.
    _timeLine->SignalAction += [this](const std::string&) { Signal(); };
    MuteSoundHero(true);
}

Routine CatSceneController::MoveCamera() {
    co_await WaitSeconds{CAMERA_WAIT};
    // Both objects are optional and read only after the wait; if either is absent by then, the
    // camera stays put.
    GameObject* cam = _firstCamera.get();
    GameObject* to = _moveTo_1.get();
    if (cam && to) Tween::Move(cam->transform(), to->transform().position(), CAMERA_MOVE_TIME);
}

void CatSceneController::Skip() {
    _timeLine->SetTime(_skipTime);
    MuteSoundHero(false);
}

void CatSceneController::Signal() { MuteSoundHero(false); }

void CatSceneController::MuteSoundHero(bool mute) {
    Level* level = Level::CurrentLevel.get();
    GameObject* hero = level ? level->Hero() : nullptr;
    if (!hero) return;
    for (std::size_t i : HERO_SOUND_CHILDREN) {
        // A hero with fewer children is accepted: with seven, index 6 is handled and index 7
        // skipped.
        if (i >= hero->transform().childCount()) continue;
        if (auto* src = hero->transform().GetChild(i)->gameObject().GetComponent<AudioSource>()) src->setMute(mute);
    }
}

}  // namespace rs
