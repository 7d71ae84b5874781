#pragma once
// EnemyMoverLogic: the x at which a walking enemy wants to stand — the tracked object's x plus
// an offset. It tracks the hero from start-up; after a continue the level points it at the new
// hero.
#include "engine/reflect/Reflect.h"
#include "game/level/LevelEnemy.h"

namespace rs {

class EnemyMoverLogic : public Component, public AimedEnemy {
    RS_COMPONENT(EnemyMoverLogic)
public:
    float PositionX = 0;
    float _shiftX = 0;

    static void Reflect(TypeBuilder<EnemyMoverLogic>& t) { t.Field(RS_FIELD(_shiftX)); }

    void SetAim(GameObject* aim) override { _aim = aim; }
    GameObject* Aim() const { return _aim.get(); }

    void Start() override;
    void Update() override;

private:
    Ref<GameObject> _aim;
};

}  // namespace rs
