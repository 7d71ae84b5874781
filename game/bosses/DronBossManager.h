#pragma once
// DronBossManager: the drone boss's phases. After its 12 s opening it attacks: with the gun while
// the next wave threshold is above one half, with the slow-turning laser below. Each time its
// health falls to the next threshold (0.8, 0.6, 0.4, 0.2) while no wave runs, it breaks off along
// its wave curve and releases three drones; when the last of them is gone it flies back in front
// of the hero and attacks again. At 5 lives or fewer it gives up: no more attacks, the platform
// chain stops (the track ends) and it flies off. The hero's death sends it off after 2 s.
#include "engine/core/Action.h"
#include "engine/reflect/Reflect.h"

#include <vector>

namespace rs {

class DronBossMover;
class DronBossShootLogic;
class EnemyDestroyer;
class PlatformGenerator;
class DroneDestroyer;

class DronBossManager : public Component {
    RS_COMPONENT(DronBossManager)
public:
    enum class State : int { None = 0, First = 1, Second = 2, Third = 3, Die = 4 };

    static constexpr int LOSE_LIFES = 5;
    static constexpr float LASER_TURN_TIME = 5;
    static constexpr float HERO_DEATH_TURN_TIME = 6;
    static constexpr float SPAWN_DELAY = 1.0f;
    static constexpr float SPAWN_STEP = 0.7f;
    static constexpr int WAVE_DRONES = 3;
    static constexpr float LEFT_BEHIND = 10;  // a wave drone this far behind the hero is out of the fight
    static constexpr float WAVE_TIME_LIMIT = 20;  // seconds after its last drone a wave's stragglers leave

    Ref<DronBossMover> _mover;
    Ref<DronBossShootLogic> _shootLogic;
    Ref<EnemyDestroyer> _destroyer;
    Ref<GameObject> _droneEnemy;
    Ref<PlatformGenerator> _platformGenerator;
    int _dronesCount = 0;
    State _currentState = State::None;
    float _nextStateValue = 0.8f;
    float _nextStateDelta = 0.2f;
    bool _isLose = false;

    static void Reflect(TypeBuilder<DronBossManager>& t);

    int WavesStarted() const { return _waves; }
    int DronesReleased() const { return _released; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnAttack();
    void OnDamage(int lives, float fraction);
    void OnWaveDroneDied();
    void OnHeroDie();
    Routine SpawnDrone();
    void Report() const;

    struct WaveDrone {
        Ref<GameObject> drone;
        bool counted = false;  // its death (or its disappearance) was counted
    };
    std::vector<WaveDrone> _wave;
    int _waves = 0;
    int _released = 0;
    double _startTime = 0;  // for the run's summary: how long the fight lasted
    Ref<EnemyDestroyer> _subscribed;
    ActionToken _damageToken = 0;
};

}  // namespace rs
