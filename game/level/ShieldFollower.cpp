#include "game/level/ShieldFollower.h"

namespace rs {
RS_REGISTER(ShieldFollower)

void ShieldFollower::Reflect(TypeBuilder<ShieldFollower>& t) {
    t.Field(RS_FIELD(_followObj)).Field(RS_FIELD(_delta));
}

void ShieldFollower::FixedUpdate() {
    if (GameObject* f = _followObj.get()) transform().setPosition(f->transform().position() + _delta);
}

}  // namespace rs
