/*
 * Puts this object at the followed object's position plus _delta on every fixed step,
 * dereferencing _followObj unchecked because Reflect marks it required.
 */
#include "game/level/ShieldFollower.h"

namespace rs {
RS_REGISTER(ShieldFollower)

void ShieldFollower::Reflect(TypeBuilder<ShieldFollower>& t) {
    t.Required(RS_FIELD(_followObj)).Field(RS_FIELD(_delta));
}

void ShieldFollower::FixedUpdate() {
    transform().setPosition(_followObj->transform().position() + _delta);
}

}  // namespace rs
