#pragma once
// HeroMover: runs the hero forward at a fixed speed and places it sideways by the drag, within
// the track and not into walls; ramps launch it, stop spots slow it.
#include "engine/reflect/Needed.h"
#include "engine/reflect/Reflect.h"
#include "game/level/Triggerable.h"

namespace rs {

class MoverLogic;
class ManagerAnimation;
class HeroDestroyer;
class Rigidbody;

class HeroMover : public Triggerable {
    RS_COMPONENT(HeroMover)
public:
    static constexpr float _moveXRestriction = 2.7f;
    static constexpr float STOP_SPEED_FACTOR = 0.4f;
    static constexpr float PIXELS_TO_UNITS = 0.01f;
    // Arrow keys, A/D and the gamepad stick slide the hero at this speed (units/s at sensitivity 1):
    // about as fast as a brisk drag, the track crossed in under a second.
    static constexpr float KEY_SPEED = 6.0f;
    // Half the body's width, as the sideways sweep sees it (the capsule's radius).
    static constexpr float BODY_HALF_WIDTH = 0.38f;
    static constexpr float BODY_HALF_HEIGHT = 0.9f;
    // The face check ahead: rays at these heights from the body's centre (its straight part, and
    // low on the rounded foot where an edge meets it at 60 degrees) and these offsets to the
    // side, reaching this far past the body's surface. A face whose normal's height is under
    // STEEP_FACE_NORMAL_Y is steep (over 60 degrees: more than the hero's grip lets its push
    // climb), not a slope or a low edge to run up.
    static constexpr float FACE_PROBE_HEIGHTS[] = {-0.71f, -0.45f, 0.f, 0.45f};
    static constexpr float FACE_PROBE_SIDES[] = {-0.25f, 0.f, 0.25f};
    static constexpr float FACE_REACH = 0.05f;
    static constexpr float STEEP_FACE_NORMAL_Y = 0.5f;

    Ref<MoverLogic> _moverLogic;
    Ref<ManagerAnimation> _managerAnimation;
    Ref<HeroDestroyer> _destroyer;

    static void Reflect(TypeBuilder<HeroMover>& t);

    float VelocityXMultiplier() const { return _sencivityXMultiplier; }
    void SetVelocityXMultiplier(float v) { _sencivityXMultiplier = v; }
    float GetZVelocity() const { return _velocity; }
    void SetMoverLogic(MoverLogic* moverLogic);

    bool IsJump() const { return _isJump; }
    bool IsStay() const { return _stay; }
    bool IsDie() const { return _isDie; }
    bool CanMoveToRight() const { return _canMoveToRight; }
    bool CanMoveToLeft() const { return _canMoveToLeft; }

    void OnTrigger(Collider& inputCollider, int triggerIndex) override;
    void TriggerExit(Collider& exitCollider, int triggerIndex) override;
    void TriggerStay(Collider& collider, int triggerIndex) override;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionStay(const Collision& collision) override;

private:
    Routine JumpTimer();
    float SlideLimit(const glm::vec3& p, float target) const;
    bool FaceAhead(const glm::vec3& p) const;
    void Animate(int type);

    float _velocity = 15;
    Needed<Rigidbody> _rigidbody{this};
    bool _isDie = false;
    float _sencivityXMultiplier = 0.8f;
    bool _isJump = false;
    bool _canAbortJump = false;
    Ref<GameObject> _jumpObject;
    bool _startAnimationWillPlayed = false;
    bool _stay = false;
    float _currentPosition = 0;
    bool _canMoveToRight = true, _canMoveToLeft = true;
};

}  // namespace rs
