/*
 * Writes the layer ahead of the base call, whose death guard would otherwise block it, and caches
 * the body found for the push.
 */
#include "game/enemies/EnemyMoveAnimator.h"

#include "engine/physics/Rigidbody.h"

namespace rs {
RS_REGISTER(EnemyMoveAnimator)

void EnemyMoveAnimator::PlayAnimation(AnimationType animation) {
    SetMainLayer(int(animation));
    EnemyAnimator::PlayAnimation(animation);
}

Rigidbody* EnemyMoveAnimator::PushBody() {
    if (!_rigidbody) _rigidbody = gameObject().GetComponentInParent<Rigidbody>();
    return _rigidbody.get();
}

}  // namespace rs
