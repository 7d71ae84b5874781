/*
 * Registers a collider with PhysicsSystem while it is enabled and forwards later changes to it. An
 * _id of 0 means it is not registered: setters then only store the value.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace rs {

void Collider::OnEnable() { PhysicsSystem::Get().Add(*this); }

void Collider::OnDisable() { PhysicsSystem::Get().Remove(*this); }

Rigidbody* Collider::attachedRigidbody() const {
    // Null for a static collider as well as for an unregistered one.
    return _id && _body ? _rigidbody : nullptr;
}

void Collider::ShapeChanged() {
    if (_id) PhysicsSystem::Get().ShapeChanged(*this);
}

void Collider::setIsTrigger(bool on) {
    if (_isTrigger == on) return;
    _isTrigger = on;
    if (_id) PhysicsSystem::Get().SettingsChanged(*this);
}

void Collider::setMaterial(std::string name) {
    _material = std::move(name);
    if (_id) PhysicsSystem::Get().SettingsChanged(*this);
}

void Collider::setCenter(const glm::vec3& c) {
    if (!IsFinite(c)) return;
    _center = c;
    ShapeChanged();
}

}  // namespace rs
