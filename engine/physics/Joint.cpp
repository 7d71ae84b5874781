#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsSystem.h"

namespace rs {

RS_REGISTER(HingeJoint)
RS_REGISTER(CharacterJoint)
RS_REGISTER(FixedJoint)

// Made on the next physics step, once both bodies are in the world.
void Joint::OnEnable() { PhysicsSystem::Get().Add(*this); }
void Joint::OnDisable() { PhysicsSystem::Get().Remove(*this); }

phys::JointDesc HingeJoint::Desc() const {
    phys::JointDesc d;
    d.type = phys::JointType::Hinge;
    d.limits = {useLimits, minAngle, maxAngle};
    return d;
}

phys::JointDesc CharacterJoint::Desc() const {
    phys::JointDesc d;
    d.type = phys::JointType::ConeTwist;
    d.swing1 = swing1Limit;
    d.swing2 = swing2Limit;
    d.twist = twistLimit;
    return d;
}

phys::JointDesc FixedJoint::Desc() const {
    phys::JointDesc d;
    d.type = phys::JointType::Fixed;
    return d;
}

}  // namespace rs
