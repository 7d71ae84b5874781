#pragma once
// Trigger: forwards the contacts of its object's trigger volume to receivers elsewhere, with a
// fixed index (the hero's side volumes use 1 for the right and -1 for the left).
#include "engine/reflect/Reflect.h"
#include "game/level/Triggerable.h"

#include <vector>

namespace rs {

class Trigger : public Component {
    RS_COMPONENT(Trigger)
public:
    std::vector<Ref<Triggerable>> triggerables;
    int index = 0;

    static void Reflect(TypeBuilder<Trigger>& t) {
        t.Field(RS_FIELD(triggerables)).Field(RS_FIELD(index));
    }

    // Replaces every receiver set in the scene by this one.
    void SetTriggerable(Triggerable* triggerable);

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace rs
