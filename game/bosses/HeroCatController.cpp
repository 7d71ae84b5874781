/*
 * Adds the stop on a hit to CutSceneRunner: a trigger contact tagged EnemyBullet clears the
 * inherited _run flag, and other contacts are ignored.
 */
#include "game/bosses/HeroCatController.h"

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/Tag.h"

namespace rs {
RS_REGISTER(HeroCatController)

void HeroCatController::Reflect(TypeBuilder<HeroCatController>& t) {
    t.Base<CutSceneRunner>().Required(RS_FIELD(_runEffect));
}

void HeroCatController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(Tag::EnemyBullet)) return;
    _run = false;
    _runEffect->Stop();
}

}  // namespace rs
