#pragma once
// DronBossMover: the drone boss's flight. Every move is a curve (a tween along a Catmull-Rom path
// through a list of points): the 10 s opening, the 8 s wave curve, the 6 s return in front of the
// hero and the 10 s exit. The wave, return and exit curves are laid out relative to their root,
// which is moved to the boss before the curve starts. A curve replaces the one still running.
//
// Facing, every frame: during the opening the boss looks at _aroundPoint; then at the hero, or,
// once flying off, at the last exit point, turning over _speedRotation seconds. Entering the
// boss's trigger zone gives it the hero's speed, so it keeps its distance ahead.
//
// FollowHero(time, invoke) waits `time`; the first time it also ends the opening (5 s more, then
// the boss's height and lead on the hero are kept in _deltaPosition); then it raises
// FollowHeroAction if asked to: the opening thus hands over to the first attack after 12 s.
#include "engine/anim/Tween.h"
#include "engine/core/Action.h"
#include "engine/reflect/Needed.h"
#include "engine/reflect/Reflect.h"
#include "game/level/Triggerable.h"

#include <vector>

namespace rs {

class Rigidbody;

class DronBossMover : public Triggerable {
    RS_COMPONENT(DronBossMover)
public:
    static constexpr float INTRO_TIME = 10;
    static constexpr float INTRO_FACING_TIME = 7;
    static constexpr float OPENING_SETTLE_TIME = 5;
    static constexpr float SECOND_TIME = 8;
    static constexpr float THIRD_TIME = 6;
    static constexpr float THIRD_AHEAD = 90;  // the return curve ends this far ahead of the hero
    static constexpr float LOSE_TIME = 10;
    static constexpr float AWAY_DELAY = 2;
    static constexpr float STOP_DELAY = 2;
    static constexpr float GO_AWAY_TURN_TIME = 6;
    static constexpr float HERO_SPEED = 15;

    Action<> FollowHeroAction;

    std::vector<Ref<GameObject>> _introTrajectoryList;
    Ref<GameObject> _secondTrajectory;
    std::vector<Ref<GameObject>> _secondTrajectoryList;
    Ref<GameObject> _thirdTrajectory;
    std::vector<Ref<GameObject>> _thirdTrajectoryList;
    Ref<GameObject> _thirdTrajectoryEndPoint;
    Ref<GameObject> _loseTrajectory;
    std::vector<Ref<GameObject>> _loseTrajectoryList;
    Ref<GameObject> _aroundPoint;
    glm::vec3 _deltaPosition{0};
    Ref<GameObject> _playerTransform;
    bool _startFirstMode = false;
    float _speedRotation = 2;
    bool _awayMode = false;

    static void Reflect(TypeBuilder<DronBossMover>& t);

    float SpeedRotation() const { return _speedRotation; }
    void SetSpeedRotation(float seconds) { _speedRotation = seconds; }
    bool CurveRunning() const { return _curve.active(); }

    void SecondMode();
    void ThirdMode();
    void StartLoseMode() { StartRoutine(LoseMode()); }
    void StartStop() { StartRoutine(Stop()); }
    void GoAway();

    // The facing angles (pitch, yaw) in degrees from the boss towards `target`. Level with the
    // target along z it faces sideways (yaw ±90, or 0 when both coincide).
    static glm::vec2 FacingAngles(glm::vec3 from, glm::vec3 target);
    // The boss's bank (its z angle) in the form the facing angles are set in.
    static float Bank(const glm::quat& rotation);

    void OnTrigger(Collider& inputCollider, int triggerIndex) override;
    void Start() override;
    void Update() override;

private:
    Routine FollowHero(float time, bool invokeAction);
    Routine LoseMode();
    Routine Stop();
    void Curve(const std::vector<Ref<GameObject>>& points, float duration);
    static void MoveRoot(const Ref<GameObject>& root, glm::vec3 to);
    GameObject* Hero() const;

    Needed<Rigidbody> _rigidbody{this};
    TweenHandle _curve;
    TweenHandle _facing;
};

}  // namespace rs
