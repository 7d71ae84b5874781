#pragma once
// DroneShooter: once the hero has reached the drone's trigger zone, fires the drone's gun once
// every 2 s for as long as the drone lives.
#include "engine/reflect/Reflect.h"
#include "game/level/Triggerable.h"

namespace rs {

class Gun;

class DroneShooter : public Triggerable {
    RS_COMPONENT(DroneShooter)
public:
    static constexpr float SHOOT_TIME = 2.0f;

    Ref<Gun> _gun;

    static void Reflect(TypeBuilder<DroneShooter>& t) { t.Required(RS_FIELD(_gun)); }

    bool CanShoot() const { return _canShoot; }

    void OnTrigger(Collider& inputCollider, int triggerIndex) override;
    void Start() override;
    void Update() override;

private:
    Routine Shoot();

    bool _canShoot = false;
    bool _isShoot = false;
};

}  // namespace rs
