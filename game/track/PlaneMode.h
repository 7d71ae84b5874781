#pragma once
// PlaneMode: the start of a flight section. When the hero reaches its trigger the joystick comes
// up, the section's timeline plays (it switches to the flight camera, seats the hero and later
// lands it) and the aircraft starts flying.
#include "engine/anim/TimelinePlayer.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Joystick.h"

namespace rs {

class PlaneMover;

class PlaneMode : public Component {
    RS_COMPONENT(PlaneMode)
public:
    Ref<Joystick> _joystick;
    Ref<GameObject> _startCamera;
    Ref<GameObject> _planeCamera;
    Ref<TimelinePlayer> _timeLine;
    Ref<PlaneMover> _planeMover;

    static void Reflect(TypeBuilder<PlaneMode>& t);

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rs
