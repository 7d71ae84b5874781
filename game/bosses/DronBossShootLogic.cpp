#include "game/bosses/DronBossShootLogic.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/Gun.h"
#include "game/level/Laser.h"

#include <algorithm>

namespace rs {
RS_REGISTER(DronBossShootLogic)

void DronBossShootLogic::Reflect(TypeBuilder<DronBossShootLogic>& t) {
    t.Field(RS_FIELD(_gun))
        .Field(RS_FIELD(_rateFire))
        .Field(RS_FIELD(_muzzleFire))
        .Field(RS_FIELD(_animMuzzleMaterial))
        .Field(RS_FIELD(_laser));
}

void DronBossShootLogic::Start() {
    if (GameObject* m = _muzzleFire.get())
        if (auto* r = m->GetComponent<MeshRenderer>()) _defMuzzleMaterial = r->material;
}

void DronBossShootLogic::LaserActive(bool on) {
    if (Laser* l = _laser.get()) l->SetIsActive(on);
}

void DronBossShootLogic::ShowMuzzle(const std::string& material) {
    if (GameObject* m = _muzzleFire.get())
        if (auto* r = m->GetComponent<MeshRenderer>()) r->material = material;
}

void DronBossShootLogic::FixedUpdate() {
    if (isActive && !isShoot) StartRoutine(WaitShoot());
}

Routine DronBossShootLogic::WaitShoot() {
    isShoot = true;
    co_await WaitSeconds{std::max(0.0f, _rateFire - _animationShootTime)};
    _charging = true;
    ShowMuzzle(_animMuzzleMaterial);
    co_await WaitSeconds{_animationShootTime};
    ++_shots;
    if (Gun* g = _gun.get()) g->ShootOnce();
    ShowMuzzle(_defMuzzleMaterial);
    _charging = false;
    isShoot = false;
}

}  // namespace rs
