#include "game/bosses/DronBossManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/bosses/DronBossMover.h"
#include "game/bosses/DronBossShootLogic.h"
#include "game/enemies/DroneDestroyer.h"
#include "game/enemies/DroneMover.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/Level.h"
#include "game/track/PlatformGenerator.h"

#include <cmath>

namespace rs {
RS_REGISTER(DronBossManager)

void DronBossManager::Reflect(TypeBuilder<DronBossManager>& t) {
    t.Required(RS_FIELD(_mover))
        .Required(RS_FIELD(_shootLogic))
        .Required(RS_FIELD(_destroyer))
        .Required(RS_FIELD(_droneEnemy))
        .Field(RS_FIELD(_platformGenerator))
        .Field(RS_FIELD(_nextStateValue))
        .Field(RS_FIELD(_nextStateDelta));
}

void DronBossManager::Start() {
    _startTime = Time::time;
    if (Level* level = Level::CurrentLevel.get()) {
        HeroDestroyer* d = level->HeroDestroyer();
        if (!d && level->Hero()) d = level->Hero()->GetComponent<HeroDestroyer>();
        if (d) d->DieAction += [self = Ref<DronBossManager>(this)] {
                if (DronBossManager* m = self.get()) m->OnHeroDie();
            };
    }
    _mover->FollowHeroAction += [this] { OnAttack(); };
    _subscribed = _destroyer;
    _damageToken = _destroyer->ActionGetDamage += [this](int lives, float fraction) { OnDamage(lives, fraction); };
}

void DronBossManager::OnDestroy() {
    if (EnemyDestroyer* d = _subscribed.get()) d->ActionGetDamage -= _damageToken;
}

void DronBossManager::OnAttack() {
    if (_isLose) return;
    if (_nextStateValue <= 0.5f) {
        _shootLogic->LaserActive(true);
        _mover->SetSpeedRotation(LASER_TURN_TIME);
    } else {
        _shootLogic->Shooting(true);
    }
}

void DronBossManager::OnDamage(int lives, float fraction) {
    if (_isLose) return;
    if (lives <= LOSE_LIFES) {
        _mover->StartLoseMode();
        _shootLogic->LaserActive(false);
        _shootLogic->Shooting(false);
        if (PlatformGenerator* g = _platformGenerator.get()) g->StopSpawn();
        _isLose = true;
        Report();
        return;
    }
    if (fraction <= _nextStateValue && _currentState == State::None) {
        _currentState = State::First;
        _mover->SecondMode();
        StartRoutine(SpawnDrone());
        _nextStateValue -= _nextStateDelta;
        _shootLogic->LaserActive(false);
        _shootLogic->Shooting(false);
        ++_waves;
        Report();
    }
}

Routine DronBossManager::SpawnDrone() {
    co_await WaitSeconds{SPAWN_DELAY};
    if (_isLose) co_return;
    _wave.clear();
    // Each wave starts the drones' shared shift afresh: left to run on, it would reach the limit
    // in the third wave and those drones would remove themselves before they fly.
    DroneMover::DeltaDistance = 0;
    for (int i = 0; i < WAVE_DRONES; ++i) {
        float z = transform().position().z;
        GameObject* drone = Instantiate(*_droneEnemy, {-0.5f * float(i), 7 + 0.3f * float(i), z}, glm::quat(1, 0, 0, 0));
        if (!drone->activeSelf()) drone->SetActive(true);
        ++_dronesCount;
        ++_released;
        std::size_t slot = _wave.size();
        _wave.push_back({drone, false});
        if (drone->transform().childCount() > 0)
            if (auto* d = drone->transform().GetChild(0)->gameObject().GetComponent<DroneDestroyer>())
                d->ActionDie += [this, slot] {
                    if (slot < _wave.size() && !_wave[slot].counted) {
                        _wave[slot].counted = true;
                        OnWaveDroneDied();
                    }
                };
        if (auto* mover = drone->GetComponent<DroneMover>()) {
            mover->SetDeltaDistance(-3.0f * float(i));
            mover->_flyDistanceX = float(i);
        }
        co_await WaitSeconds{SPAWN_STEP};
    }
    // A drone that keeps out of the hero's reach would hold the wave (and the fight) forever:
    // after a while the wave's stragglers leave, and the boss comes back.
    int wave = _waves;
    co_await WaitSeconds{WAVE_TIME_LIMIT};
    if (wave != _waves || _currentState != State::First) co_return;
    for (auto& w : _wave)
        if (GameObject* d = w.drone.get(); d && !w.counted) rs::Destroy(d);
}

void DronBossManager::Update() {
    // A drone that is gone without dying (it removed itself, or fell out of the level), or that
    // the hero has left behind (its zone was shifted behind the hero, so it never woke), leaves
    // the wave as a death would: the wave still ends and the fight goes on.
    Level* level = Level::CurrentLevel.get();
    GameObject* hero = level ? level->Hero() : nullptr;
    for (auto& w : _wave) {
        if (w.counted) continue;
        GameObject* drone = w.drone.get();
        bool behind = drone && hero && drone->transform().position().z < hero->transform().position().z - LEFT_BEHIND;
        if (drone && !behind) continue;
        w.counted = true;
        if (drone) rs::Destroy(drone);
        OnWaveDroneDied();
    }
}

void DronBossManager::OnWaveDroneDied() {
    int before = _dronesCount;
    _dronesCount -= 1;
    if (before != 1) return;
    _mover->ThirdMode();
    _currentState = State::None;
}

void DronBossManager::OnHeroDie() {
    _shootLogic->Shooting(false);
    _shootLogic->LaserActive(false);
    _mover->SetSpeedRotation(HERO_DEATH_TURN_TIME);
    _mover->StartStop();
    // The boss is leaving, so the track must end too: a continued hero runs on to the finish
    // instead of along platforms that never stop.
    if (PlatformGenerator* g = _platformGenerator.get()) g->StopSpawn();
}

void DronBossManager::Report() const {
    Engine* e = Engine::Current();
    if (!e) return;
    e->report()["boss_waves"] = _waves;
    e->report()["boss_gave_up"] = _isLose;
    if (_isLose) e->report()["boss_fight_s"] = std::round((Time::time - _startTime) * 10) / 10;
}

}  // namespace rs
