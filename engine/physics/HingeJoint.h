/*
 * Adds an optional angle range to Joint. The range is reflected along with the base's fields, and
 * Desc puts it into the joint description.
 */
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
            .Field(RS_FIELD(useLimits))
            .Field(RS_FIELD(minAngle))
            .Field(RS_FIELD(maxAngle));
    }

protected:
    phys::JointDesc Desc() const override;
};

}  // namespace rs
