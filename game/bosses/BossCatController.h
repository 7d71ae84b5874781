#pragma once
// BossCatController: the boss as an actor of a cut-scene. While it runs it keeps its forward
// speed and the run animation; at a marked jump place it stops running and leaps up.
#include "game/bosses/CutSceneRunner.h"

namespace rs {

class BossCatController : public CutSceneRunner {
    RS_COMPONENT(BossCatController)
public:
    static constexpr glm::vec3 JUMP_IMPULSE{0, 3, 0};

    static void Reflect(TypeBuilder<BossCatController>& t);

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rs
