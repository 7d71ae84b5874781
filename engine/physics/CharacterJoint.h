#pragma once
#include "engine/physics/Joint.h"

namespace rs {

// A ragdoll joint: swings in a cone about `axis` and twists about it, within limits in degrees.
class CharacterJoint : public Joint {
    RS_COMPONENT(CharacterJoint)
public:
    float swing1Limit = 40;
    float swing2Limit = 40;
    float twistLimit = 20;
    static void Reflect(TypeBuilder<CharacterJoint>& t) {
        t.Base<Joint>()
            .Field(RS_FIELD(swing1Limit))
            .Field(RS_FIELD(swing2Limit))
            .Field(RS_FIELD(twistLimit));
    }

protected:
    phys::JointDesc Desc() const override;
};

}  // namespace rs
