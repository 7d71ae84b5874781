#pragma once
// DroneMover: a drone's flight. It hovers with a random drift inside a box around where it was
// placed; once the hero reaches its trigger zone it leaves its parent and keeps a fixed distance
// ahead of the hero along z, tilting its nose so its gun points at the hero. A ray down and
// ahead finds the road and keeps the drift band 7 units above it.
//
// Drones that start one after another shift their zones further back (DeltaDistance), so a group
// placed together wakes up in turn; below DISTANCE_RESTRICTION a drone removes itself.
#include "engine/core/Action.h"
#include "engine/reflect/Needed.h"
#include "engine/reflect/Reflect.h"
#include "game/level/Triggerable.h"

namespace rs {

class HeroMover;
class Rigidbody;

class DroneMover : public Triggerable {
    RS_COMPONENT(DroneMover)
public:
    static constexpr float DISTANCE_RESTRICTION = -15.0f;
    static constexpr float HEIGHT_OVER_ROAD = 7.0f;
    static inline float DeltaDistance = 0;
    static inline Action<DroneMover*> BornDroneAction;
    // Tests and level starts: the shared shift back to a fresh start.
    static void ResetStatics();

    Ref<GameObject> _trigger;
    float _flyDiapasoneY = 1;
    float _flyDistanceX = 2;
    // How high over the road the band settles: placed drones keep out of the hero's line of fire,
    // a boss's wave drones come down into it.
    float _heightOverRoad = HEIGHT_OVER_ROAD;
    // The band's centre until the road is seen below. The probe can miss it for a long time (a
    // trigger volume, the hero's firing zone among them, hides it), so a boss's wave drones start
    // with their own band instead of hanging out of reach at the default.
    float _flyHeight = 5;

    static void Reflect(TypeBuilder<DroneMover>& t);

    void SetDeltaDistance(float value);
    void SetFlyDistanceX(float value) { _flyDistanceX = value; }

    // Stops following for good: the drone hovers where it is and its zone no longer wakes it.
    // The endless road hands a chasing drone back to the world once its own stretch is gone.
    void Release();
    bool Released() const { return _released; }

    bool CanMove() const { return _canMove; }
    float FlyHeight() const { return _flyHeight; }
    float ToHeroDistance() const { return _toHeroDistance; }
    glm::vec3 MoveForce() const { return _moveForce; }

    void OnTrigger(Collider& inputCollider, int triggerIndex) override;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    HeroMover* FindHero();

    Ref<HeroMover> _hero;
    Needed<Rigidbody> _rigidbody{this};
    glm::vec3 _moveForce{0};
    float _toHeroDistance = 0;
    bool _canMove = false;
    bool _released = false;
};

}  // namespace rs
