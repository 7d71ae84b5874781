/*
 * Fires the gun in timed cycles and switches the laser separately. FixedUpdate starts WaitShoot
 * only while firing is on and isShoot is clear; the coroutine holds isShoot until its shot is
 * done, so cycles don't overlap.
 */
#include "game/bosses/DronBossShootLogic.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/Gun.h"
#include "game/level/Laser.h"

#include <algorithm>

namespace rs {
RS_REGISTER(DronBossShootLogic)

void DronBossShootLogic::Reflect(TypeBuilder<DronBossShootLogic>& t) {
    t.Required(RS_FIELD(_gun))
        .Field(RS_FIELD(_rateFire))
        .Required(RS_FIELD(_muzzleFire))
        .Field(RS_FIELD(_animMuzzleMaterial))
        .Required(RS_FIELD(_laser));
}

void DronBossShootLogic::Start() {
    // Kept before a cycle replaces it, because WaitShoot puts it back after the shot.
    if (auto* r = _muzzleFire->GetComponent<MeshRenderer>()) _defMuzzleMaterial = r->material;
}

void DronBossShootLogic::LaserActive(bool on) {
    _laser->SetIsActive(on);
}

void DronBossShootLogic::ShowMuzzle(const std::string& material) {
    if (auto* r = _muzzleFire->GetComponent<MeshRenderer>()) r->material = material;
}

void DronBossShootLogic::FixedUpdate() {
    if (isActive && !isShoot) StartRoutine(WaitShoot());
}

Routine DronBossShootLogic::WaitShoot() {
    isShoot = true;
    // A rate of 2 waits 1.5 s, then charges for 0.5 s. A rate of 0.3 waits 0, so the cycle still
    // lasts 0.5 s.
    co_await WaitSeconds{std::max(0.0f, _rateFire - _animationShootTime)};
    _charging = true;
    ShowMuzzle(_animMuzzleMaterial);
    co_await WaitSeconds{_animationShootTime};
    ++_shots;
    _gun->ShootOnce();
    ShowMuzzle(_defMuzzleMaterial);
    _charging = false;
    isShoot = false;
}

}  // namespace rs
