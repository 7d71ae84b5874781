#include "game/enemies/EnemyMoverLogic.h"

#include "game/level/Level.h"

namespace rs {
RS_REGISTER(EnemyMoverLogic)

void EnemyMoverLogic::Start() {
    PositionX = transform().position().x;
    if (Level* level = Level::CurrentLevel.get()) {
        _aim = level->Hero();
        level->AddEnemyMoverLogic(this);
    }
}

void EnemyMoverLogic::Update() {
    // Without a hero (between a death and a continue) the last target x stands.
    if (GameObject* aim = _aim.get()) PositionX = aim->transform().position().x + _shiftX;
}

}  // namespace rs
