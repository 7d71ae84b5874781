#pragma once
#include "engine/physics/Joint.h"

namespace rs {

class HingeJoint : public Joint {
    RS_COMPONENT(HingeJoint)
public:
    bool useLimits = false;
    float minAngle = 0;  // degrees
    float maxAngle = 0;
    static void Reflect(TypeBuilder<HingeJoint>& t) {
        t.Base<Joint>()
            .Field("useLimits", &HingeJoint::useLimits)
            .Field("minAngle", &HingeJoint::minAngle)
            .Field("maxAngle", &HingeJoint::maxAngle);
    }

protected:
    phys::JointDesc Desc() const override;
};

}  // namespace rs
