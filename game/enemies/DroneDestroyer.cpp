#include "game/enemies/DroneDestroyer.h"

#include "engine/physics/Collider.h"
#include "game/level/Tag.h"

namespace rs {
RS_REGISTER(DroneDestroyer)

void DroneDestroyer::OnTriggerContact(Collider& other) {
    EnemyDestroyer::OnTriggerContact(other);
    const GameObject& o = other.gameObject();
    if (o.CompareTag(Tag::Bullet) || other.isTrigger() || o.CompareTag(Tag::EnmeyPart)) return;
    // The hero's touch may already have killed it above: one death, one kill.
    Die(false);
}

}  // namespace rs
