#pragma once
// Collider: the shape of a scene object for physics. On an object (or under one) with a
// Rigidbody it is part of that body; otherwise it is static. Layer: the object's layer.
// Box, sphere, capsule and convex mesh shapes are the subclasses below in their own headers.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/Reflect.h"

#include <cmath>
#include <string>

namespace rs {

class Rigidbody;
class PhysicsSystem;

class Collider : public Component {
    RS_COMPONENT(Collider)
public:
    bool isTrigger() const { return _isTrigger; }
    void setIsTrigger(bool on);
    // A material of the physics settings file by name; "" is the default (friction 0.6, no bounce).
    const std::string& material() const { return _material; }
    void setMaterial(std::string name);
    const glm::vec3& center() const { return _center; }
    void setCenter(const glm::vec3& c);

    Rigidbody* attachedRigidbody() const;
    phys::ColliderId physicsId() const { return _id; }
    phys::BodyId BodyId() const { return _body; }  // the world body it belongs to, 0 when static

    static void Reflect(TypeBuilder<Collider>& t) {
        t.Field("isTrigger", &Collider::_isTrigger).Field("material", &Collider::_material).Field("center", &Collider::_center);
    }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape in the collider's own frame, without scale (the system applies it).
    virtual phys::ShapeDesc Shape() const = 0;
    void ShapeChanged();
    // Shape setters ignore values that are not finite, so a bad value never reaches the world.
    static bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

private:
    friend class PhysicsSystem;
    bool _isTrigger = false;
    std::string _material;
    glm::vec3 _center{0};

    // Mirror state, kept by PhysicsSystem.
    phys::ColliderId _id = 0;
    phys::BodyId _body = 0;
    Rigidbody* _rigidbody = nullptr;  // the component of _body
    std::size_t _listSlot = ~std::size_t(0);
    std::uint64_t _seenVersion = ~0ull;
    glm::vec3 _seenScale{1};
    phys::Pose _localPose;
    int _seenLayer = 0;
};

}  // namespace rs
