/*
 * Runs the hero's shield as a timer plus a stepwise scale animation. SetActive(true) and Activate
 * switch immunity on and start the timer; when it runs out, TurnOff calls SetActive(false), which
 * ends immunity and starts the shrinking. FixedUpdate launches one ScaleStep at a time for the
 * wanted direction, and the step that reaches the limit clears that direction's flag. The shield
 * counts as active until the last shrinking step hides the bubble.
 */
#include "game/level/Shield.h"

#include "engine/audio/AudioSource.h"
#include "engine/services/Analytics.h"
#include "game/level/AudioSourses.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/Level.h"
#include "game/level/SoundList.h"

namespace rs {
RS_REGISTER(Shield)

void Shield::Reflect(TypeBuilder<Shield>& t) {
    t.Required(RS_FIELD(_destroyer)).Required(RS_FIELD(_shieldObj));
}

namespace {
constexpr float SCALE_STEP = 0.6f;
}

void Shield::Start() {
    // Without a level the field's default of 4 seconds stays.
    if (Level* level = Level::CurrentLevel.get()) _shieldTimeActive = level->HeroData().ShieldTimeCount();
    _shieldScaleValue = 1;
    _shieldObj->transform().setLocalScale(glm::vec3(1));
}

void Shield::SetImmune(bool on) {
    _destroyer->IgnoreDamage(on);
}

void Shield::ShowBubble(float scale) {
    _shieldObj->transform().setLocalScale(glm::vec3(scale));
    _shieldObj->SetActive(true);
}

void Shield::StartTurnOffTimer() {
    // Leaves one pending timer at most, otherwise an older one would end a renewed shield early.
    if (_turnOffTimer) StopRoutine(_turnOffTimer);
    _turnOffTimer = StartRoutine(TurnOff());
}

Routine Shield::TurnOff() {
    co_await WaitSeconds{float(_shieldTimeActive)};
    // Cleared first because this routine is ending and its id must not be stopped later.
    _turnOffTimer = 0;
    SetActive(false);
}

void Shield::SetActive(bool enable) {
    if (enable) {
        SetImmune(true);
        if (_shieldIsActive) return;
        _shieldIsActive = true;
        ShowBubble(MIN_SCALE_SHIELD);
        _shieldScaleValue = MIN_SCALE_SHIELD;
        _animationDownIsActive = false;
        _animationUPIsActive = true;
        Analytics::LogEvent("shield_use");
        StartTurnOffTimer();
        ActivateAction.Invoke();
        return;
    }
    // Immunity ends here, as shrinking starts, while _shieldIsActive stays true until the bubble
    // is hidden.
    SetImmune(false);
    if (Level* level = Level::CurrentLevel.get())
        if (auto* sources = level->AudioSourses.get())
            if (auto* src = sources->SourceShield.get())
                if (level->SoundList) src->PlayOneShot(SoundList::Clip(level->SoundList->DisappearanceShield));
    ShowBubble(MAX_SCALE_SHIELD);
    _shieldScaleValue = MAX_SCALE_SHIELD;
    _animationUPIsActive = false;
    _animationDownIsActive = true;
}

void Shield::Activate(int time) {
    ActivateAction.Invoke();
    // Needed even for a bubble still on screen, since a shrinking one has already lost its
    // immunity.
    SetImmune(true);
    if (_shieldIsActive) {
        // Already shown (maybe shrinking): keep it, and let the new timer decide when it ends.
        _animationDownIsActive = false;
    } else {
        ShowBubble(MIN_SCALE_SHIELD);
        _shieldScaleValue = MIN_SCALE_SHIELD;
        // TurnOff takes its waiting time from this field, so it is set before the timer starts.
        _shieldTimeActive = time;
        _shieldIsActive = true;
        _animationUPIsActive = true;
    }
    StartTurnOffTimer();
}

void Shield::FixedUpdate() {
    // The second flag marks a step still waiting; without it each physics tick could start another
    // and the bubble would grow too fast.
    if (_animationUPIsActive && !_isAnimatedScaleUP) {
        _isAnimatedScaleUP = true;
        StartRoutine(ScaleStep(SCALE_STEP));
    }
    if (_animationDownIsActive && !_isAnimatedScaleDown) {
        _isAnimatedScaleDown = true;
        StartRoutine(ScaleStep(-SCALE_STEP));
    }
}

Routine Shield::ScaleStep(float delta) {
    co_await WaitSeconds{0.001f};
    bool up = delta > 0;
    // The direction may have been stopped or turned while this step waited.
    if (up ? !_animationUPIsActive : !_animationDownIsActive) {
        (up ? _isAnimatedScaleUP : _isAnimatedScaleDown) = false;
        co_return;
    }
    // Growing from 1 by 0.6 gives 5.8 after eight steps; the ninth reaches 6.4 and is clamped to
    // 6. Shrinking from 6 gives 1.2 after eight, and the ninth is clamped to 1.
    _shieldScaleValue += delta;
    GameObject& bubble = *_shieldObj;
    if (up && _shieldScaleValue >= MAX_SCALE_SHIELD) {
        _shieldScaleValue = MAX_SCALE_SHIELD;
        bubble.transform().setLocalScale(glm::vec3(_shieldScaleValue));
        _animationUPIsActive = false;
    } else if (!up && _shieldScaleValue <= MIN_SCALE_SHIELD) {
        _shieldScaleValue = MIN_SCALE_SHIELD;
        bubble.transform().setLocalScale(glm::vec3(_shieldScaleValue));
        bubble.SetActive(false);
        _animationDownIsActive = false;
        // From here on a new request raises a fresh bubble from the smallest scale.
        _shieldIsActive = false;
    } else {
        bubble.transform().setLocalScale(glm::vec3(_shieldScaleValue));
    }
    (up ? _isAnimatedScaleUP : _isAnimatedScaleDown) = false;
}

}  // namespace rs
