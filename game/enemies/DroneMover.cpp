/*
 * Update and FixedUpdate share the drone's motion through _moveForce and _flyHeight. Update turns
 * the drift back whenever the drone is outside its band, and FixedUpdate hands that drift to the
 * rigid body, tilts the nose and refreshes the band's centre from the road. OnTrigger starts the
 * chase by storing the z gap that FixedUpdate then holds, and Release ends it. Start also uses up
 * a step of the shared DeltaDistance, so the result for a drone depends on how many started before
 * it.
 */
#include "game/enemies/DroneMover.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/HeroMover.h"
#include "game/level/Level.h"
#include "game/level/Tag.h"

#include <cmath>

namespace rs {
RS_REGISTER(DroneMover)

namespace {
constexpr float PROBE_DISTANCE = 15;
constexpr float DISTANCE_STEP = 3;
constexpr float CLIMB_SPEED = 3;
constexpr float RAD_TO_DEG = 180.0f / 3.1415927f;

// Units of 0.1: 0.3..0.6 one way or -0.7..-0.4 the other.
float InitialDrift() {
    int v = Random::Range(0, 2) == 1 ? Random::Range(3, 7) : Random::Range(-7, -3);
    return float(v) * 0.1f;
}
}  // namespace

void DroneMover::Reflect(TypeBuilder<DroneMover>& t) {
    t.Needs<Rigidbody>()
        .Required(RS_FIELD(_trigger))
        .Field(RS_FIELD(_flyDiapasoneY))
        .Field(RS_FIELD(_heightOverRoad))
        .Field(RS_FIELD(_flyHeight))
        .Field(RS_FIELD(_flyDistanceX));
}

void DroneMover::ResetStatics() {
    DeltaDistance = 0;
    BornDroneAction.Clear();
}

HeroMover* DroneMover::FindHero() {
    Level* level = Level::CurrentLevel.get();
    GameObject* hero = level ? level->Hero() : nullptr;
    _hero = hero ? hero->GetComponent<HeroMover>() : nullptr;
    return _hero.get();
}

void DroneMover::Start() {
    FindHero();
    float x = InitialDrift();
    float y = InitialDrift();
    _moveForce = {x, y, 0};
    _rigidbody->setVelocity(_moveForce);
    // Counting from 0, six drones get shifts of 0, -3, -6, -9, -12 and -15 and stay. The seventh
    // finds -18 and is destroyed before it is announced, as are later ones until ResetStatics.
    SetDeltaDistance(DeltaDistance);
    if (DeltaDistance >= DISTANCE_RESTRICTION) {
        DeltaDistance -= DISTANCE_STEP;
    } else {
        Log::Message("DIE");
        rs::Destroy(&gameObject());
        return;
    }
    if (!BornDroneAction.Empty()) BornDroneAction.Invoke(this);
}

void DroneMover::SetDeltaDistance(float value) {
    glm::vec3 p = _trigger->transform().position();
    p.z += value;
    _trigger->transform().setPosition(p);
    Log::Message(fmt::format("Distance: {}", value));
}

// The drift is redrawn on each frame spent outside a limit, with its sign pointing back inside. At
// height 5 and range 1 the band is 4 to 6, and below 2.7 CLIMB_SPEED takes over.
void DroneMover::Update() {
    glm::vec3 p = transform().position();
    if (p.x > _flyDistanceX) _moveForce.x = -float(Random::Range(1, 10)) * 0.1f;
    if (p.x < -_flyDistanceX) _moveForce.x = float(Random::Range(1, 10)) * 0.1f;
    if (p.y > _flyHeight + _flyDiapasoneY) _moveForce.y = -float(Random::Range(4, 7)) * 0.1f;
    if (p.y < _flyHeight - _flyDiapasoneY) {
        _moveForce.y = float(Random::Range(4, 7)) * 0.1f;
        // Far below the band (knocked down, or spawned low): climb back fast.
        if (p.y < _flyHeight - 2.3f * _flyDiapasoneY) _moveForce.y = CLIMB_SPEED;
    }
}

void DroneMover::FixedUpdate() {
    HeroMover* hero = _hero.get();
    if (!hero) {
        FindHero();
        return;
    }
    glm::vec3 h = hero->transform().position();
    glm::vec3 p = transform().position();
    float dy = h.y - p.y, dz = h.z - p.z;
    glm::vec3 e = transform().eulerAngles();
    // Level with the hero along z there is no angle to aim at: keep the last tilt.
    if (std::abs(dz) > 1e-4f) transform().setEulerAngles({std::atan(-dy / dz) * RAD_TO_DEG, e.y, e.z});
    // Only z is pinned to the hero; x and y stay with the drift velocity.
    if (_canMove) transform().setPosition({p.x, p.y, h.z + _toHeroDistance});
    _rigidbody->setVelocity(_moveForce);
    RaycastHit hit;
    // The ray leans forward, so from 7 units above a flat road it lands 3.5 units ahead.
    glm::vec3 probe = glm::normalize(glm::vec3(0, -1, 0.5f));
    if (Physics::Raycast(transform().position(), probe, hit, PROBE_DISTANCE) && hit.collider &&
        hit.collider->gameObject().CompareTag(Tag::Road))
        _flyHeight = hit.point.y + _heightOverRoad;
}

void DroneMover::Release() {
    _canMove = false;
    _released = true;
    _trigger->SetActive(false);
}

void DroneMover::OnTrigger(Collider& inputCollider, int) {
    if (_released || !inputCollider.gameObject().CompareTag(Tag::Player)) return;
    _canMove = true;
    HeroMover* hero = _hero.get() ? _hero.get() : FindHero();
    float heroZ = hero ? hero->transform().position().z : inputCollider.transform().position().z;
    // A drone at z 30 touched by a hero at 18 stores 12, so the chase begins without a jump.
    _toHeroDistance = transform().position().z - heroZ;
    transform().SetParent(nullptr, true);
}

}  // namespace rs
