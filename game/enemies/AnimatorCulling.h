#pragma once
// AnimatorCulling: pauses an enemy's animator while the enemy is far ahead of the camera or
// behind it, where nobody sees it move; a level holds dozens of enemies and only a few are near.
// A dead enemy's animator is left as its death set it (a ragdoll switched it off for good).
#include "engine/reflect/Reflect.h"

namespace rs {

class Animator;
class EnemyAnimator;

class AnimatorCulling : public Component {
    RS_COMPONENT(AnimatorCulling)
public:
    Ref<Animator> _animator;
    Ref<EnemyAnimator> _enemy;
    float _aheadDistance = 70;
    float _behindDistance = 6;

    static void Reflect(TypeBuilder<AnimatorCulling>& t);

    // Whether an animator at `z` is worth stepping for a camera at `cameraZ`.
    bool Visible(float z, float cameraZ) const { return z - cameraZ <= _aheadDistance && cameraZ - z <= _behindDistance; }

    void LateUpdate() override;
};

}  // namespace rs
