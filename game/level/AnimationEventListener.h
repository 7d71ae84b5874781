#pragma once
// AnimationEventListener: relays events of animation clips ("ShootEvent", "Event") to Action.
// On the object that carries the animated model (the hero's, shooting enemies', result stars).
#include "engine/anim/PoseBinding.h"
#include "engine/core/Action.h"
#include "engine/reflect/Reflect.h"

namespace rs {

class AnimationEventListener : public Component, public AnimationEventReceiver {
    RS_COMPONENT(AnimationEventListener)
public:
    rs::Action<> Action;

    void ShootEvent(float) { Action.Invoke(); }
    void Event(float) { Action.Invoke(); }
    void OnAnimationEvent(const std::string& name, float arg) override {
        if (name == "ShootEvent") ShootEvent(arg);
        else if (name == "Event") Event(arg);
    }
};

}  // namespace rs
