#pragma once
// Triggerable: a component that hears about contacts of trigger volumes on other objects. Each
// such volume carries a Trigger that forwards its begin, stay and end with the volume's index.
#include "engine/core/Component.h"

namespace rs {

class Collider;

class Triggerable : public Component {
public:
    virtual void OnTrigger(Collider& inputCollider, int triggerIndex) = 0;
    virtual void TriggerExit(Collider& /*exitCollider*/, int /*triggerIndex*/) {}
    virtual void TriggerStay(Collider& /*collider*/, int /*triggerIndex*/) {}
};

}  // namespace rs
