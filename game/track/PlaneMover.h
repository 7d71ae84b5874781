#pragma once
// PlaneMover: the hero's aircraft in a flight section. While on, every physics step it flies
// forward at _speed and sideways and up or down at up to 50 units per second, following the
// joystick through a smoothing of 2 % per step (so the aircraft drifts into a turn and out of
// it), and noses up or down and banks into the turn.
#include "engine/reflect/Needed.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Joystick.h"

namespace rs {

class Rigidbody;

class PlaneMover : public Component {
    RS_COMPONENT(PlaneMover)
public:
    static constexpr float SIDE_SPEED = 50;

    Ref<Joystick> _joystick;
    float _speed = 20;

    static void Reflect(TypeBuilder<PlaneMover>& t);

    void StartFly() { _isOn = true; }
    // The end of a section: the aircraft stops where it is.
    void StopFly();
    bool IsOn() const { return _isOn; }
    glm::vec2 Smoothed() const { return _previous; }

    void FixedUpdate() override;

private:
    Needed<Rigidbody> _rigidbody{this};
    bool _isOn = false;
    float _t = 0.02f;
    glm::vec2 _previous{0};
};

}  // namespace rs
