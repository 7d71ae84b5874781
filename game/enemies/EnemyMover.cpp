/*
 * Steers a walker by setting its sideways velocity and the matching animation on each frame.
 * Update waits until the animator's current request is Shoot, then PlayMoveAnimation sets
 * CanAnimated after a delay and the steering begins.
 */
#include "game/enemies/EnemyMover.h"

#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyDestroyer.h"
#include "game/enemies/EnemyMoverLogic.h"

namespace rs {
RS_REGISTER(EnemyMover)

void EnemyMover::Reflect(TypeBuilder<EnemyMover>& t) {
    t.Needs<Rigidbody>()
        .Required(RS_FIELD(_moverLogic))
        .Required(RS_FIELD(_animator))
        .Required(RS_FIELD(_destroyer))
        .Field(RS_FIELD(_speed));
}

void EnemyMover::Start() {
    Ref<EnemyMover> self(this);
    // The handler holds a Ref, so a death announced after this mover is gone does nothing.
    _destroyer->ActionDie += [self] {
        if (EnemyMover* m = self.get()) m->_isDIe = true;
    };
    _animator->SetSpeed(_speed * 0.5f);
}

void EnemyMover::Update() {
    EnemyAnimator* a = _animator.get();
    if (a->CurrentAnimation == AnimationType::Shoot && !Pause) {
        // Stays set so that further frames in Shoot do not start the delay again.
        Pause = true;
        StartRoutine(PlayMoveAnimation());
    }
    // After death the velocity is left alone, so the death push is not overwritten.
    if (!CanAnimated || _isDIe) return;
    float t = _moverLogic->PositionX;
    float x = transform().position().x;
    float vx = 0;
    // The dead zone stops jitter: at x 0, a target of 0.15 means standing and 0.5 means walking
    // right.
    if (t > x + NoAnimatedDistance) {
        a->PlayAnimation(AnimationType::MoveRight);
        vx = _speed;
    } else if (t < x - NoAnimatedDistance) {
        a->PlayAnimation(AnimationType::MoveLeft);
        vx = -_speed;
    } else {
        a->PlayAnimation(AnimationType::Stay);
    }
    glm::vec3 v = _rigidbody->velocity();
    _rigidbody->setVelocity({vx, v.y, v.z});
}

Routine EnemyMover::PlayMoveAnimation() {
    co_await WaitSeconds{START_WALK_DELAY};
    CanAnimated = true;
}

}  // namespace rs
