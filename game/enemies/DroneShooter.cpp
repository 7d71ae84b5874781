/*
 * Turns the hero's contact into a repeating timer: OnTrigger latches _canShoot, and Update keeps
 * one Shoot routine running at a time, with _isShoot as the guard.
 */
#include "game/enemies/DroneShooter.h"

#include "engine/physics/Collider.h"
#include "game/level/Level.h"
#include "game/level/SoundList.h"
#include "game/level/Tag.h"
#include "game/level/Gun.h"

namespace rs {
RS_REGISTER(DroneShooter)

void DroneShooter::Start() {
    Level* level = Level::CurrentLevel.get();
    _gun->SetAudioClip(SoundList::Clip(level && level->SoundList ? level->SoundList->EnemyShoot : "EnemyShoot"));
}

void DroneShooter::OnTrigger(Collider& inputCollider, int) {
    if (inputCollider.gameObject().CompareTag(Tag::Player)) _canShoot = true;
}

void DroneShooter::Update() {
    if (!_canShoot || _isShoot) return;
    _isShoot = true;
    StartRoutine(Shoot());
}

Routine DroneShooter::Shoot() {
    // The wait comes first, so the opening shot follows the contact by about 2 s.
    co_await WaitSeconds{SHOOT_TIME};
    _gun->ShootOnce();
    _isShoot = false;
}

}  // namespace rs
