#include "game/level/HeroMover.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/ManagerAnimation.h"
#include "game/level/MoverLogic.h"
#include "game/level/Tag.h"

#include <algorithm>
#include <cmath>

namespace rs {
RS_REGISTER(HeroMover)

void HeroMover::Reflect(TypeBuilder<HeroMover>& t) {
    t.Needs<Rigidbody>()
            .Field(RS_FIELD(_moverLogic))
            .Required(RS_FIELD(_managerAnimation))
            .Required(RS_FIELD(_destroyer));
}


void HeroMover::SetMoverLogic(MoverLogic* moverLogic) { _moverLogic = moverLogic; }

void HeroMover::Animate(int type) {
    _managerAnimation->PlayAnimation(AnimationType(type), ManagerAnimation::LayerType::MainLayer);
}

void HeroMover::Start() {
    _jumpObject = &gameObject();
    _destroyer->DieAction += [this] { _isDie = true; };
    // Airborne until the first continuing contact with the ground.
    Animate(int(AnimationType::Jump));
    Time::targetFrameRate = 60;
    _currentPosition = transform().position().x;
}

void HeroMover::Update() {
    if (_isDie) return;
    float forward = _stay ? _velocity * STOP_SPEED_FACTOR : _velocity;
    if (FaceAhead(transform().position())) forward = 0;
    _rigidbody->setVelocity({0, _rigidbody->velocity().y, forward});
    glm::vec3 p = transform().position();
    float r = 0;
    if (MoverLogic* m = _moverLogic.get()) r = m->RelativeXPosition();
    float keys = r == 0 ? Input::steer() : 0.f;  // a finger on the screen wins over keys
    float target = p.x;
    if (r != 0) target = _currentPosition + r * PIXELS_TO_UNITS * _sencivityXMultiplier;
    else if (keys != 0) {
        target = p.x + keys * KEY_SPEED * _sencivityXMultiplier * Time::deltaTime;
        if (MoverLogic* m = _moverLogic.get()) m->HideHint();
    }
    if (target != p.x) {
        bool blocked = (target > p.x && !_canMoveToRight) || (target < p.x && !_canMoveToLeft);
        if (!blocked) p.x = SlideLimit(p, std::clamp(target, -_moveXRestriction, _moveXRestriction));
    }
    if (r == 0) _currentPosition = p.x;
    p.x = std::clamp(p.x, -_moveXRestriction, _moveXRestriction);
    if (p != transform().position()) transform().setPosition(p);
}

// The sideways move is a jump of position, so a long drag in one frame could set the body inside a
// wall before the side volumes ever see it: sweep the body's sides first and stop at the first wall
// (an untagged solid the hero collides with), as the side volumes would.
float HeroMover::SlideLimit(const glm::vec3& p, float target) const {
    float dir = target > p.x ? 1.f : -1.f;
    float reach = std::abs(target - p.x) + BODY_HALF_WIDTH;
    int own = gameObject().layer();
    float allowed = std::abs(target - p.x);
    for (float dy : {-0.55f, 0.f, 0.55f})
        for (float dz : {-BODY_HALF_WIDTH, 0.f, BODY_HALF_WIDTH})
            for (const RaycastHit& h : Physics::RaycastAll(p + glm::vec3(0, dy, dz), {dir, 0, 0}, reach, Physics::AllLayers,
                                                          QueryTriggerInteraction::Ignore)) {
                GameObject& o = h.collider->gameObject();
                if (o.layer() == own || Physics::GetIgnoreLayerCollision(own, o.layer())) continue;
                if (!o.CompareTag(Tag::Untagged)) continue;
                allowed = std::min(allowed, h.distance - BODY_HALF_WIDTH - 0.01f);
                break;
            }
    return p.x + dir * std::max(0.f, allowed);
}

// Pushing on into a steep face the body touches (a wall, the far side of a gap, the edge of a
// tile it dipped below) would only pin the hero to it: the push is what its grip and the swept
// step hold it by. So it stands there instead, and falls or is steered away like anything else.
// Faces of things that move (bodies) are left to the physics. The lowest rays run where an edge
// meets the rounded foot at the steepness the push can still climb: a lower step is run up.
bool HeroMover::FaceAhead(const glm::vec3& p) const {
    int own = gameObject().layer();
    const float straight = BODY_HALF_HEIGHT - BODY_HALF_WIDTH;  // half the capsule's straight part
    for (float dy : FACE_PROBE_HEIGHTS)
        for (float dx : FACE_PROBE_SIDES) {
            float below = std::max(0.f, std::abs(dy) - straight);
            float front = std::sqrt(std::max(0.f, BODY_HALF_WIDTH * BODY_HALF_WIDTH - below * below - dx * dx));
            for (const RaycastHit& h : Physics::RaycastAll(p + glm::vec3(dx, dy, 0), {0, 0, 1}, front + FACE_REACH,
                                                          Physics::AllLayers, QueryTriggerInteraction::Ignore)) {
                GameObject& o = h.collider->gameObject();
                if (o.layer() == own || Physics::GetIgnoreLayerCollision(own, o.layer())) continue;
                if (h.collider->attachedRigidbody()) break;
                if (std::abs(h.normal.y) < STEEP_FACE_NORMAL_Y) return true;
                break;
            }
        }
    return false;
}

void HeroMover::FixedUpdate() {
    // Side blocking is decided afresh each physics step from what stays in the side volumes this
    // step; a wall beside the hero wins over the road or a pickup touching the other volume.
    _canMoveToRight = _canMoveToLeft = true;
    if (!_isJump && !_stay && _startAnimationWillPlayed) Animate(int(AnimationType::Run));
}

void HeroMover::OnTrigger(Collider& inputCollider, int) {
    GameObject& o = inputCollider.gameObject();
    if (o.CompareTag(Tag::Jump)) {
        if (_jumpObject.get() == &o) return;  // one ramp launches once
        _jumpObject = &o;
        _isJump = true;
        _canAbortJump = false;
        Animate(int(AnimationType::Jump));
        _rigidbody->AddForce({0, 3, 0}, ForceMode::Impulse);
        StartRoutine(JumpTimer());
    } else if (o.CompareTag(Tag::StopSpot)) {
        _stay = true;
        Animate(int(AnimationType::Stay));
    }
}

Routine HeroMover::JumpTimer() {
    co_await WaitSeconds{0.5f};
    _canAbortJump = true;
}

void HeroMover::TriggerExit(Collider& exitCollider, int) {
    if (exitCollider.gameObject().CompareTag(Tag::StopSpot)) {
        _stay = false;
        Animate(int(AnimationType::Run));
    }
}

void HeroMover::TriggerStay(Collider& collider, int triggerIndex) {
    // Tagged or trigger colliders (road, pickups, enemies) never block; the step began with both sides free.
    if (!collider.gameObject().CompareTag(Tag::Untagged) || collider.isTrigger()) return;
    if (triggerIndex == 1) _canMoveToRight = false;
    else if (triggerIndex == -1) _canMoveToLeft = false;
}

void HeroMover::OnCollisionStay(const Collision&) {
    if (_canAbortJump) {
        _isJump = false;
        _canAbortJump = false;
    }
    _startAnimationWillPlayed = true;
}

}  // namespace rs
