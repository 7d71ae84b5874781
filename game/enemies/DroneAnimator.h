#pragma once
// DroneAnimator: a drone has no clips, only its death: the explosion plays where it was, the
// blast sound outlives it by 5 s, and the body goes at once.
#include "game/enemies/EnemyAnimator.h"

namespace rs {

class DroneAnimator : public EnemyAnimator {
    RS_COMPONENT(DroneAnimator)
public:
    static void Reflect(TypeBuilder<DroneAnimator>& t) { t.Base<EnemyAnimator>(); }

    void PlayAnimation(AnimationType animation) override;
    void Start() override {}
};

}  // namespace rs
