#pragma once
// Shield: the hero's timed bubble. While it is up the hero ignores all damage but kill volumes.
// It grows in nine steps when raised and shrinks in nine when its time runs out; only the
// turn-off timer ends it.
#include "engine/core/Action.h"
#include "engine/reflect/Reflect.h"

namespace rs {

class HeroDestroyer;

class Shield : public Component {
    RS_COMPONENT(Shield)
public:
    static constexpr int MAX_SCALE_SHIELD = 6;
    static constexpr int MIN_SCALE_SHIELD = 1;

    Ref<HeroDestroyer> _destroyer;
    Ref<GameObject> _shieldObj;
    Action<> ActivateAction;

    static void Reflect(TypeBuilder<Shield>& t);

    void Activate(int time);
    void SetActive(bool enable);
    bool ShieldIsActive() const { return _shieldIsActive; }
    int ShieldTimeActive() const { return _shieldTimeActive; }
    float ShieldScaleValue() const { return _shieldScaleValue; }
    bool Growing() const { return _animationUPIsActive; }
    bool Shrinking() const { return _animationDownIsActive; }

    void Start() override;
    void FixedUpdate() override;

private:
    void SetImmune(bool on);
    void ShowBubble(float scale);
    void StartTurnOffTimer();
    Routine TurnOff();
    Routine ScaleStep(float delta);

    float _shieldScaleValue = 1;
    int _shieldTimeActive = 4;
    bool _isAnimatedScaleUP = false, _animationUPIsActive = false;
    bool _isAnimatedScaleDown = false, _animationDownIsActive = false;
    bool _shieldIsActive = false;
    RoutineId _turnOffTimer = 0;
};

}  // namespace rs
