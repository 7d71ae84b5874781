/*
 * Passes the two swing limits and the twist limit on as a cone-twist joint.
 */
#include "engine/physics/CharacterJoint.h"

namespace rs {

phys::JointDesc CharacterJoint::Desc() const {
    phys::JointDesc d;
    d.type = phys::JointType::ConeTwist;
    d.swing1 = swing1Limit;
    d.swing2 = swing2Limit;
    d.twist = twistLimit;
    return d;
}

}  // namespace rs
