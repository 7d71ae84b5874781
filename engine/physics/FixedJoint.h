/*
 * A joint without settings of its own: it reflects just Joint's fields, and Desc supplies the
 * kind.
 */
#pragma once
#include "engine/physics/Joint.h"

namespace rs {

class FixedJoint : public Joint {
    RS_COMPONENT(FixedJoint)
public:
    static void Reflect(TypeBuilder<FixedJoint>& t) { t.Base<Joint>(); }

protected:
    phys::JointDesc Desc() const override;
};

}  // namespace rs
