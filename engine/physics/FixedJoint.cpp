/*
 * Describes a fixed joint by its type alone; the other JointDesc fields keep their defaults.
 */
#include "engine/physics/FixedJoint.h"

namespace rs {

phys::JointDesc FixedJoint::Desc() const {
    phys::JointDesc d;
    d.type = phys::JointType::Fixed;
    return d;
}

}  // namespace rs
