/*
 * A trigger tagged Jump turns the running actor into a leaping one.
 */
#include "game/bosses/BossCatController.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/ManagerAnimation.h"
#include "game/level/Tag.h"

namespace rs {
RS_REGISTER(BossCatController)

void BossCatController::Reflect(TypeBuilder<BossCatController>& t) { t.Base<CutSceneRunner>(); }

void BossCatController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(Tag::Jump)) return;
    // Cleared first, because the base Update would otherwise ask for the run animation again on
    // the next frame and override the jump.
    _run = false;
    _managerAnimation->PlayAnimation(AnimationType::Jump, ManagerAnimation::LayerType::MainLayer);
    _rigidbody->AddForce(JUMP_IMPULSE, ForceMode::Impulse);
}

}  // namespace rs
