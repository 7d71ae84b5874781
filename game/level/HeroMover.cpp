#include "game/level/HeroMover.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/ManagerAnimation.h"
#include "game/level/MoverLogic.h"
#include "game/level/Tag.h"

#include <algorithm>

namespace rs {
RS_REGISTER(HeroMover)

void HeroMover::Reflect(TypeBuilder<HeroMover>& t) {
    t.Field("_moverLogic", &HeroMover::_moverLogic)
            .Field("_managerAnimation", &HeroMover::_managerAnimation)
            .Field("_destroyer", &HeroMover::_destroyer);
}


void HeroMover::SetMoverLogic(MoverLogic* moverLogic) { _moverLogic = moverLogic; }

void HeroMover::Animate(int type) {
    if (ManagerAnimation* m = _managerAnimation.get())
        m->PlayAnimation(AnimationType(type), ManagerAnimation::LayerType::MainLayer);
}

void HeroMover::Start() {
    _jumpObject = &gameObject();
    _rigidbody = gameObject().GetComponent<Rigidbody>();
    if (HeroDestroyer* d = _destroyer.get()) d->DieAction += [this] { _isDie = true; };
    // Airborne until the first continuing contact with the ground.
    Animate(int(AnimationType::Jump));
    Time::targetFrameRate = 60;
    _currentPosition = transform().position().x;
}

void HeroMover::Update() {
    if (_isDie) return;
    if (Rigidbody* rb = _rigidbody.get()) {
        float forward = _stay ? _velocity * STOP_SPEED_FACTOR : _velocity;
        rb->setVelocity({0, rb->velocity().y, forward});
    }
    glm::vec3 p = transform().position();
    float r = 0;
    if (MoverLogic* m = _moverLogic.get()) r = m->RelativeXPosition();
    if (r != 0) {
        float target = _currentPosition + r * PIXELS_TO_UNITS;
        bool blocked = (target > p.x && !_canMoveToRight) || (target < p.x && !_canMoveToLeft);
        if (!blocked) p.x = target;
    } else {
        _currentPosition = p.x;
    }
    p.x = std::clamp(p.x, -_moveXRestriction, _moveXRestriction);
    if (p != transform().position()) transform().setPosition(p);
}

void HeroMover::FixedUpdate() {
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
        if (Rigidbody* rb = _rigidbody.get()) rb->AddForce({0, 3, 0}, ForceMode::Impulse);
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
    if (!collider.gameObject().CompareTag(Tag::Untagged) || collider.isTrigger()) {
        _canMoveToRight = _canMoveToLeft = true;
        return;
    }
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
