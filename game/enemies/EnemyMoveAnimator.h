#pragma once
// EnemyMoveAnimator: the animator of walking enemies. It writes "MainLayer" on every request,
// even after death, before the usual handling, and prepares nothing at start-up (no own body,
// no ragdoll bones).
//
// A walker's body is the rigid body its EnemyMover drives. Having none of its own, a whole-body
// death pushes that one: the nearest Rigidbody on this object or its parents, looked up when the
// enemy dies (the walker may have been re-parented or had its body added since start-up).
#include "game/enemies/EnemyAnimator.h"

namespace rs {

class EnemyMoveAnimator : public EnemyAnimator {
    RS_COMPONENT(EnemyMoveAnimator)
public:
    static void Reflect(TypeBuilder<EnemyMoveAnimator>& t) { t.Base<EnemyAnimator>(); }

    void PlayAnimation(AnimationType animation) override;
    void Start() override {}

protected:
    Rigidbody* PushBody() override;
};

}  // namespace rs
