/*
 * The player's solid collider sets the listed bodies free, once per trigger.
 */
#include "game/track/FallRelease.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/Tag.h"

namespace rs {
RS_REGISTER(FallRelease)

void FallRelease::Reflect(TypeBuilder<FallRelease>& t) {
    t.Field(RS_FIELD(_bodies)).Field(RS_FIELD(_push));
}

void FallRelease::OnTriggerEnter(Collider& other) {
    if (!_released && other.gameObject().CompareTag(Tag::Player) && !other.isTrigger()) Release();
}

void FallRelease::Release() {
    _released = true;
    for (auto& r : _bodies)
        if (Rigidbody* rb = r.get()) {
            // Dynamic first, as a kinematic body is not driven by its velocity.
            rb->setIsKinematic(false);
            // Replaces the velocity rather than adding to it, so mass does not matter.
            rb->setVelocity(_push);
        }
}

}  // namespace rs
