/*
 * Links collider components to the physics system: enabling one adds it, disabling one removes it,
 * and the setters store a value before reporting it. Geometry edits, including the centre, go
 * through ShapeChanged, while trigger and material edits go to SettingsChanged. Both reports are
 * skipped while _id is zero, so an edit made then only changes the field. Each Shape() packs its
 * class's fields into a ShapeDesc tagged with the shape type.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace rs {

RS_REGISTER(BoxCollider)
RS_REGISTER(SphereCollider)
RS_REGISTER(CapsuleCollider)
RS_REGISTER(MeshCollider)

namespace {
// One NaN or infinite component fails the whole vector, so (1, NaN, 0) is refused rather than
// partly stored.
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}

void Collider::OnEnable() { PhysicsSystem::Get().Add(*this); }
void Collider::OnDisable() { PhysicsSystem::Get().Remove(*this); }

// The body is looked up on each call instead of being kept as a pointer here. A zero _id or _body
// gives null without asking the system.
Rigidbody* Collider::attachedRigidbody() const {
    if (!_id || !_body) return nullptr;
    return PhysicsSystem::Get().FindBody(_body);
}

void Collider::ShapeChanged() {
    if (_id) PhysicsSystem::Get().ShapeChanged(*this);
}

void Collider::setIsTrigger(bool on) {
    // Setting the current value again returns here, so the system hears only of real changes.
    if (_isTrigger == on) return;
    _isTrigger = on;
    if (_id) PhysicsSystem::Get().SettingsChanged(*this);
}

void Collider::setMaterial(std::string name) {
    _material = std::move(name);
    if (_id) PhysicsSystem::Get().SettingsChanged(*this);
}

void Collider::setCenter(const glm::vec3& c) {
    // A value that is not finite is dropped silently: the old centre stays and nothing is
    // reported.
    if (!Finite(c)) return;
    _center = c;
    ShapeChanged();
}

void BoxCollider::setSize(const glm::vec3& s) {
    // Only finiteness is tested, so a size such as (0, 1, 2) is stored and passed on as it is.
    if (!Finite(s)) return;
    _size = s;
    ShapeChanged();
}

phys::ShapeDesc BoxCollider::Shape() const {
    phys::ShapeDesc d;
    d.type = phys::ShapeType::Box;
    d.size = _size;
    return d;
}

void SphereCollider::setRadius(float r) {
    if (!std::isfinite(r)) return;
    _radius = r;
    ShapeChanged();
}

phys::ShapeDesc SphereCollider::Shape() const {
    phys::ShapeDesc d;
    d.type = phys::ShapeType::Sphere;
    d.radius = _radius;
    return d;
}

void CapsuleCollider::setRadius(float r) {
    if (!std::isfinite(r)) return;
    _radius = r;
    ShapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    if (!std::isfinite(h)) return;
    // Stored before the call below, so that a Shape() taken during it already carries the new
    // height.
    _height = h;
    ShapeChanged();
}

void CapsuleCollider::setDirection(int d) {
    _direction = d;
    ShapeChanged();
}

phys::ShapeDesc CapsuleCollider::Shape() const {
    phys::ShapeDesc d;
    d.type = phys::ShapeType::Capsule;
    d.radius = _radius;
    d.height = _height;
    d.direction = _direction;
    return d;
}

void MeshCollider::setPoints(std::vector<glm::vec3> pts) {
    _points = std::move(pts);
    ShapeChanged();
}

phys::ShapeDesc MeshCollider::Shape() const {
    phys::ShapeDesc d;
    d.type = phys::ShapeType::ConvexMesh;
    d.points = _points;
    return d;
}

}  // namespace rs
