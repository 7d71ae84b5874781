#pragma once
// DronBossShootLogic: the drone boss's weapons. With firing on, a shot cycle runs every _rateFire
// seconds: the muzzle shows its charging material for the last half second, then the gun fires
// once and the muzzle goes back to its own material. A cycle that has begun always ends with its
// shot, even if firing is switched off meanwhile. The laser is switched on its own.
#include "engine/reflect/Reflect.h"

#include <string>

namespace rs {

class Gun;
class Laser;
class MeshRenderer;

class DronBossShootLogic : public Component {
    RS_COMPONENT(DronBossShootLogic)
public:
    static constexpr float _animationShootTime = 0.5f;

    Ref<Gun> _gun;
    float _rateFire = 2;
    Ref<GameObject> _muzzleFire;
    std::string _animMuzzleMaterial;
    Ref<Laser> _laser;
    bool isShoot = false;
    bool isActive = false;

    static void Reflect(TypeBuilder<DronBossShootLogic>& t);

    void Shooting(bool on) { isActive = on; }
    void LaserActive(bool on);
    bool Charging() const { return _charging; }
    int Shots() const { return _shots; }

    void Start() override;
    void FixedUpdate() override;

private:
    Routine WaitShoot();
    void ShowMuzzle(const std::string& material);

    std::string _defMuzzleMaterial;
    bool _charging = false;
    int _shots = 0;
};

}  // namespace rs
