#pragma once
// Joints hold the object's Rigidbody to `connectedBody` (or to the world when empty). `anchor` and
// `axis` are in the object's own frame; the other side is taken from the poses when the joint is
// made (the first physics step after it is enabled). A joint whose force passes breakForce breaks
// and its component is destroyed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"

#include <limits>

namespace rs {

class PhysicsSystem;

class Joint : public Component {
    RS_COMPONENT(Joint)
public:
    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0};
    glm::vec3 axis{1, 0, 0};
    float breakForce = std::numeric_limits<float>::infinity();

    bool broken() const { return _broken; }

    static void Reflect(TypeBuilder<Joint>& t) {
        t.Field(RS_FIELD(connectedBody))
            .Field(RS_FIELD(anchor))
            .Field(RS_FIELD(axis))
            .Field(RS_FIELD(breakForce));
    }

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual phys::JointDesc Desc() const = 0;

private:
    friend class PhysicsSystem;
    phys::JointId _id = 0;
    phys::BodyId _bodyA = 0, _bodyB = 0;  // what the world's joint holds
    bool _broken = false;
};

}  // namespace rs
