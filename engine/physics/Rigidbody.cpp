/*
 * Keeps a component's physics settings in its own fields and passes them on to the matching body
 * in the physics world. A nonzero _id means that body exists. While it is 0, setters of reflected
 * settings just store the value, velocity, force and sleep calls do nothing, and pose reads come
 * from the transform. Moves go the other way round: the transform is written first and
 * PhysicsSystem::Sync then carries it over.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"

namespace rs {

namespace {
phys::PhysicsWorld& W() { return PhysicsSystem::Get().world(); }
}

void Rigidbody::OnEnable() { PhysicsSystem::Get().Add(*this); }
void Rigidbody::OnDisable() { PhysicsSystem::Get().Remove(*this); }

// Zero, negative, NaN and infinite masses are ignored, so setMass(0) on a new component leaves the
// mass at 1.
void Rigidbody::setMass(float m) {
    if (!std::isfinite(m) || m <= 0) return;
    _mass = m;
    if (_id) W().SetMass(_id, m);
}

void Rigidbody::setDrag(float d) {
    if (!std::isfinite(d)) return;
    _drag = d;
    if (_id) W().SetDrag(_id, d);
}

void Rigidbody::setAngularDrag(float d) {
    if (!std::isfinite(d)) return;
    _angularDrag = d;
    if (_id) W().SetAngularDrag(_id, d);
}

void Rigidbody::setUseGravity(bool on) {
    _useGravity = on;
    if (_id) W().SetUseGravity(_id, on);
}

void Rigidbody::setIsKinematic(bool on) {
    if (_isKinematic == on) return;
    // Sync runs while the old mode is still set, so a transform change made before this call is
    // handled under the mode it was made in.
    if (_id) PhysicsSystem::Get().Sync(*this);
    _isKinematic = on;
    if (_id) W().SetKinematic(_id, on);
}

void Rigidbody::setConstraints(unsigned freeze) {
    _constraints = int(freeze);
    if (_id) W().SetConstraints(_id, freeze);
}

glm::vec3 Rigidbody::velocity() const { return _id ? W().Velocity(_id) : glm::vec3(0); }
void Rigidbody::setVelocity(const glm::vec3& v) {
    if (_id) W().SetVelocity(_id, v);
}
glm::vec3 Rigidbody::angularVelocity() const { return _id ? W().AngularVelocity(_id) : glm::vec3(0); }
void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (_id) W().SetAngularVelocity(_id, w);
}

glm::vec3 Rigidbody::position() const { return _id ? W().BodyPose(_id).position : transform().position(); }
glm::quat Rigidbody::rotation() const { return _id ? W().BodyPose(_id).rotation : transform().rotation(); }

void Rigidbody::MovePosition(const glm::vec3& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        W().SetBodyPose(_id, phys::Pose{p});  // refused there, with its log line
        return;
    }
    transform().setPosition(p);
    PhysicsSystem::Get().Sync(*this);
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    // Normalizing drops any scale in the quaternion: w = 2 with x, y and z at 0 becomes w = 1.
    transform().setRotation(glm::normalize(q));
    PhysicsSystem::Get().Sync(*this);
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    if (_id) W().AddForce(_id, f, mode);
}
void Rigidbody::AddRelativeForce(const glm::vec3& f, ForceMode mode) {
    // Turns the force from the body's frame into world space: with the body turned 90 degrees
    // about y, (0, 0, 1) becomes (1, 0, 0).
    if (_id) W().AddForce(_id, rotation() * f, mode);
}
void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
    if (_id) W().AddTorque(_id, t, mode);
}
void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& p, ForceMode mode) {
    if (_id) W().AddForceAtPosition(_id, f, p, mode);
}
void Rigidbody::AddExplosionForce(float force, const glm::vec3& p, float radius, float up, ForceMode mode) {
    if (_id) W().AddExplosionForce(_id, force, p, radius, up, mode);
}

bool Rigidbody::IsSleeping() const { return _id && W().IsSleeping(_id); }
void Rigidbody::Sleep() {
    if (_id) W().Sleep(_id);
}
void Rigidbody::WakeUp() {
    if (_id) W().WakeUp(_id);
}

}  // namespace rs
