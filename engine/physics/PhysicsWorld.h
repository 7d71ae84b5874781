#pragma once
// PhysicsWorld: rigid bodies, colliders, joints and queries on Bullet, independent of scene
// objects. The component layer (Rigidbody, Collider, Physics) mirrors scene objects into one
// world; tests and benchmarks may drive a world directly.
//
// Contract:
// - Step(dt) advances one fixed step and then lists the contact events of that step (see
//   Contacts.cpp for the rules and their order).
// - Every setter refuses non-finite input with one log line; nothing non-finite reaches Bullet.
// - Removing or disabling a collider ends its contacts at once: the call returns the exit events.
// - Two worlds fed the same calls give bit-identical results.
#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <span>
#include <vector>

namespace rs::phys {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void SetGravity(const glm::vec3& g);
    glm::vec3 gravity() const;

    // One fixed step. Events are valid until the next Step.
    void Step(float dt);
    const std::vector<ContactEvent>& events() const;
    std::span<const ContactPoint> contacts(const ContactEvent& e) const;
    // Dynamic bodies awake after the last step, in id order: what a mirror has to copy back.
    // Valid until the next Step or the next body change.
    const std::vector<MovedBody>& movedBodies() const;
    // Joints broken during the last step.
    const std::vector<JointId>& brokenJoints() const;

    // Bodies.
    BodyId AddBody(const BodyDesc& desc);
    // Removes the body; its colliders become static in place. Returns the contacts that ended.
    std::vector<ContactEvent> RemoveBody(BodyId id);
    bool HasBody(BodyId id) const;

    Pose BodyPose(BodyId id) const;
    // Teleport (dynamic) or a code move that pushes what is in the way (kinematic).
    void SetBodyPose(BodyId id, const Pose& p);
    glm::vec3 Velocity(BodyId id) const;
    void SetVelocity(BodyId id, const glm::vec3& v);
    glm::vec3 AngularVelocity(BodyId id) const;  // radians per second
    void SetAngularVelocity(BodyId id, const glm::vec3& w);
    void AddForce(BodyId id, const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId id, const glm::vec3& t, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyId id, const glm::vec3& f, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // Push away from `pos`, falling off linearly to nothing at `radius` (0: no falloff). The push
    // direction starts `upwardsModifier` below `pos`, which lifts what it throws.
    void AddExplosionForce(BodyId id, float force, const glm::vec3& pos, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    float Mass(BodyId id) const;
    void SetMass(BodyId id, float mass);
    void SetDrag(BodyId id, float drag);
    void SetAngularDrag(BodyId id, float drag);
    void SetUseGravity(BodyId id, bool on);
    bool IsKinematic(BodyId id) const;
    void SetKinematic(BodyId id, bool on);
    unsigned Constraints(BodyId id) const;
    void SetConstraints(BodyId id, unsigned freeze);
    bool IsSleeping(BodyId id) const;
    void Sleep(BodyId id);
    void WakeUp(BodyId id);
    // Continuous collision for fast bodies is on by default; tests switch it off to compare.
    void SetContinuous(BodyId id, bool on);

    // Colliders. A static collider added with mayWait goes into Bullet with the ones added after
    // it, at the next other use of the world (a scene file loading adds them in a row).
    ColliderId AddCollider(const ColliderDesc& desc, bool mayWait = false);
    std::vector<ContactEvent> RemoveCollider(ColliderId id);
    bool HasCollider(ColliderId id) const;
    // A disabled collider is out of the world (no contacts, no queries) but keeps its settings.
    std::vector<ContactEvent> SetColliderEnabled(ColliderId id, bool on);
    bool ColliderEnabled(ColliderId id) const;
    // Static colliders: world pose. Colliders on a body: pose relative to the body.
    void SetColliderPose(ColliderId id, const Pose& p);
    void SetColliderShape(ColliderId id, const ShapeDesc& s);
    std::vector<ContactEvent> SetColliderTrigger(ColliderId id, bool trigger);
    void SetColliderMaterial(ColliderId id, const Material& m);
    void SetColliderLayer(ColliderId id, int layer);
    // Moves the collider onto `body` (0: static, at `pose` in the world).
    std::vector<ContactEvent> SetColliderBody(ColliderId id, BodyId body, const Pose& pose);
    BodyId ColliderBody(ColliderId id) const;
    bool IsTrigger(ColliderId id) const;
    int ColliderLayer(ColliderId id) const;
    std::uint64_t ColliderUser(ColliderId id) const;
    std::uint64_t BodyUser(BodyId id) const;
    Pose ColliderWorldPose(ColliderId id) const;

    // Joints.
    JointId AddJoint(const JointDesc& desc);
    void RemoveJoint(JointId id);
    bool JointBroken(JointId id) const;

    // Queries. `mask`: layers to consider.
    bool Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, RaycastHit* hit,
                 std::uint32_t mask = 0xFFFFFFFFu, bool hitTriggers = true) const;
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                       std::uint32_t mask = 0xFFFFFFFFu, bool hitTriggers = true) const;
    std::vector<ColliderId> OverlapSphere(const glm::vec3& center, float radius, std::uint32_t mask = 0xFFFFFFFFu,
                                          bool hitTriggers = true) const;
    // Colliders whose box in the world overlaps [min, max], in id order: boxes only, no exact
    // shapes, so a caller can pick what is worth an exact test.
    std::vector<BoundsHit> OverlapBounds(const glm::vec3& min, const glm::vec3& max, std::uint32_t mask = 0xFFFFFFFFu,
                                         bool hitTriggers = true) const;
    // Rays of one direction and length from each of `origins`: for each, the hit Raycast would
    // give (collider 0: none), with one look at the broadphase for all of them instead of one
    // walk of its tree per ray. Two hits at exactly the same distance may name the other one.
    std::vector<RaycastHit> RaycastEach(std::span<const glm::vec3> origins, const glm::vec3& dir, float maxDistance,
                                        std::uint32_t mask = 0xFFFFFFFFu, bool hitTriggers = true) const;
    // A ray against one collider as if nothing else were there: the hit RaycastAll would give for it.
    bool RaycastCollider(ColliderId id, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                         RaycastHit* hit) const;

    std::size_t bodyCount() const;
    std::size_t colliderCount() const;
    // Pairs of objects whose boxes overlap and that may touch: what each step tests exactly.
    std::size_t pairCount() const;

    struct Impl;

private:
    // Every use but adding a static collider first puts the static colliders added since into
    // Bullet (see WorldImpl.h).
    struct ImplRef {
        std::unique_ptr<Impl> p;
        Impl* operator->() const;
        Impl& operator*() const { return *operator->(); }
        Impl& deferred() const { return *p; }  // without putting them in
    };
    ImplRef _m;
};

}  // namespace rs::phys
