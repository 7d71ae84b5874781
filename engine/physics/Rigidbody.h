#pragma once
// Rigidbody: makes its object move under physics. Colliders on the object and on children
// without a Rigidbody of their own form its shape. Moving the transform from code teleports a
// dynamic body; a kinematic body follows its transform and pushes dynamic bodies out of the way.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/Reflect.h"

namespace rs {

using phys::ForceMode;
using RigidbodyConstraints = phys::Constraints;

class PhysicsSystem;

class Rigidbody : public Component {
    RS_COMPONENT(Rigidbody)
public:
    float mass() const { return _mass; }
    void setMass(float m);
    float drag() const { return _drag; }
    void setDrag(float d);
    float angularDrag() const { return _angularDrag; }
    void setAngularDrag(float d);
    bool useGravity() const { return _useGravity; }
    void setUseGravity(bool on);
    bool isKinematic() const { return _isKinematic; }
    void setIsKinematic(bool on);
    unsigned constraints() const { return unsigned(_constraints); }
    void setConstraints(unsigned freeze);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const glm::vec3& w);
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Moves the body and its transform; for a kinematic body the move pushes what is in the way.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    void AddForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& f, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    phys::BodyId physicsId() const { return _id; }

    static void Reflect(TypeBuilder<Rigidbody>& t) {
        t.Field("mass", &Rigidbody::_mass)
            .Field("drag", &Rigidbody::_drag)
            .Field("angularDrag", &Rigidbody::_angularDrag)
            .Field("useGravity", &Rigidbody::_useGravity)
            .Field("isKinematic", &Rigidbody::_isKinematic)
            .Field("constraints", &Rigidbody::_constraints);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    int _constraints = 0;  // RigidbodyConstraints bits

    phys::BodyId _id = 0;
    std::uint64_t _seenVersion = ~0ull;
    std::size_t _listSlot = ~std::size_t(0);
};

}  // namespace rs
