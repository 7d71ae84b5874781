#pragma once
// DroneDestroyer: a drone's lives. Hero bullets and the hero's touch work as on any enemy; on top
// of that a drone dies on touching anything solid (the road, a wall, the hero's body), while
// bullets, trigger volumes and loose enemy parts pass.
#include "game/enemies/EnemyDestroyer.h"

namespace rs {

class DroneDestroyer : public EnemyDestroyer {
    RS_COMPONENT(DroneDestroyer)
public:
    static void Reflect(TypeBuilder<DroneDestroyer>& t) { t.Base<EnemyDestroyer>(); }

protected:
    void OnTriggerContact(Collider& other) override;
};

}  // namespace rs
