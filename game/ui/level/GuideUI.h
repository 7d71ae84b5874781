#pragma once
// GuideUI: one step of the tutorial. The saved CurrentGuideIndex picks the step that is live; every
// other step ignores its zone and its button. A live step shows when the hero reaches its zone
// (slowed down: time scale `_timeScale`, physics step DELTA_TIME_SLOW, the hero's sound pitched to
// match) or when its scene starts (`_startinAwake`, at normal speed). While it shows, the overlay
// `_lockPanel` blocks every touch: the guide button and its hint are moved under the overlay, and
// the overlay to the end of `_firstParent`, so they are drawn above it and take the taps.
// Pressing the guide button saves index + 1, logs "Guide Complete:<n>", and shows the chained
// `_nextGuide` at once (at normal speed); the last step of a chain restores normal time.
//
// A step whose button exists only for the tutorial sets `_setInvizible`: the button is hidden
// outside its step, so it is hidden again once pressed. A button that also serves the screen it
// sits on (the menu's heroes button) stays as an ordinary button before and after its step.
#include "engine/reflect/Reflect.h"
#include "game/level/Triggerable.h"

namespace rs {

class Button;

class GuideUI : public Triggerable {
    RS_COMPONENT(GuideUI)
public:
    static constexpr float FIXED_DELTA_TIME = 0.02f;
    static constexpr float DELTA_TIME_SLOW = 0.01f;

    static void Reflect(TypeBuilder<GuideUI>& t);

    // Shows the step if it is the live one; `isTimeScale` slows the game while it waits.
    void PlayGyide(bool isTimeScale);
    void OnTrigger(Collider& inputCollider, int triggerIndex) override;

    int GuideIndex() const { return _guideIndex; }
    // Shown and waiting for its button (for the bot and the tests).
    bool IsWaiting() const { return _waiting; }
    Button* GuideButton() const { return _guideButton.get(); }

    void Start() override;
    void OnDestroy() override;

private:
    void Complete();
    void SetHeroPitch(float pitch) const;
    static bool IsLive(int index);

    Ref<Button> _clickAnimation;
    Ref<Button> _guideButton;
    Ref<GameObject> _lockPanel;
    Ref<GameObject> _firstParent;
    float _timeScale = 0.2f;
    Ref<GuideUI> _nextGuide;
    int _guideIndex = 0;
    bool _startinAwake = false;
    bool _setInvizible = false;
    bool _fluentOnSound = true;

    bool _waiting = false;
    bool _slowed = false;  // this step set the slow motion, so it owes the restore
};

}  // namespace rs
