#pragma once
// PhysicsSystem: mirrors the running engine's Rigidbody, Collider and Joint components into one
// PhysicsWorld, runs it on every fixed step and delivers contact callbacks. Used by the physics
// components; game code uses Physics and the components.
//
// Each step: joints waiting for their bodies are made; transforms moved by code since the last
// step are pushed into the world (a changed Transform::version() tells); the world steps; dynamic
// bodies write their poses back; then trigger and collision callbacks run, in the world's event
// order, on every enabled component of both objects (and of the bodies' objects when a collider
// sits on a child). A callback may create, disable or destroy anything: removed colliders end
// their contacts at once (OnTriggerExit on both sides) and later events naming them are skipped.
//
// The user values of this system's world are its own: each body's and collider's is the address
// of its component, which the world hands back with moved bodies and contact events.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SlotList.h"

#include <unordered_map>
#include <memory>
#include <vector>

namespace rs {

class Collider;
class Rigidbody;
class Joint;
class Component;

class PhysicsSystem {
public:
    // The system of the running engine; made (and its step hook installed) on first use, gone
    // with the engine.
    static PhysicsSystem& Get();

    phys::PhysicsWorld& world() { return *_world; }

    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Joint& j);
    void Remove(Joint& j);
    void ShapeChanged(Collider& c);
    void SettingsChanged(Collider& c);  // trigger flag or material
    void Sync(Rigidbody& rb);  // push a code move now, before a query or a force

    Collider* FindCollider(phys::ColliderId id) const;
    Rigidbody* FindBody(phys::BodyId id) const;

    void Step(float dt);
    // Bumped whenever a collider leaves, so delivery re-checks its pair only when needed.
    std::uint64_t removals() const { return _removals; }

    PhysicsSystem();
    ~PhysicsSystem();

private:
    void Attach(Collider& c);  // onto the nearest body above, or static
    phys::ShapeDesc ScaledShape(Collider& c) const;
    void PushMoves();
    void PullPoses();
    void MakeJoints();
    void Deliver(const std::vector<phys::ContactEvent>& events, bool fromStep);
    void DeliverTrigger(phys::ContactEventType type, Collider& self, Collider& other);

    std::unique_ptr<phys::PhysicsWorld> _world;
    // In id order (ids only grow), walked every step.
    SlotList<Collider, &Collider::_listSlot> _colliders;
    SlotList<Rigidbody, &Rigidbody::_listSlot> _bodies;
    // Constant-time lookups; the maps keep id order. Hashed: ids are never reused.
    std::unordered_map<phys::ColliderId, Collider*> _colliderById;
    std::unordered_map<phys::BodyId, Rigidbody*> _bodyById;
    std::vector<Joint*> _joints;
    std::vector<phys::ContactEvent> _stepEvents;
    bool _queriesHitTriggers = true;
    friend class Physics;
    std::uint64_t _removals = 0;
};

}  // namespace rs
