/*
 * Describes a hinge by its type and limits, passing the angles on even when useLimits is false.
 */
#include "engine/physics/HingeJoint.h"

namespace rs {

phys::JointDesc HingeJoint::Desc() const {
    phys::JointDesc d;
    d.type = phys::JointType::Hinge;
    d.limits = {useLimits, minAngle, maxAngle};
    return d;
}

}  // namespace rs
