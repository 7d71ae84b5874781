/*
 * Each frame, compares the enemy's z with the main camera's and switches the animator on or off to
 * match.
 */
#include "game/enemies/AnimatorCulling.h"

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "game/enemies/EnemyAnimator.h"

namespace rs {
RS_REGISTER(AnimatorCulling)

void AnimatorCulling::Reflect(TypeBuilder<AnimatorCulling>& t) {
    t.Field(RS_FIELD(_animator))
        .Field(RS_FIELD(_enemy))
        .Field(RS_FIELD(_aheadDistance))
        .Field(RS_FIELD(_behindDistance));
}

void AnimatorCulling::LateUpdate() {
    Animator* a = _animator.get();
    if (!a) return;
    if (EnemyAnimator* e = _enemy.get(); e && e->IsDie()) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    // With the default distances and the camera at z 100, the animator runs from z 94 to 170.
    bool on = Visible(transform().position().z, cam->transform().position().z);
    if (a->enabled() != on) a->setEnabled(on);
}

}  // namespace rs
