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
            .Field("swing1Limit", &CharacterJoint::swing1Limit)
            .Field("swing2Limit", &CharacterJoint::swing2Limit)
            .Field("twistLimit", &CharacterJoint::twistLimit);
    }

protected:
    phys::JointDesc Desc() const override;
};

}  // namespace rs
