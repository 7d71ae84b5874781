/*
 * Smoothed joystick input sets both the body's velocity and its tilt; StopFly clears the
 * smoothing, so the next flight begins without leftover drift.
 */
#include "game/track/PlaneMover.h"

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Joystick.h"

#include <cmath>

namespace rs {
RS_REGISTER(PlaneMover)

namespace {
constexpr float RAD_TO_DEG = 180.0f / 3.1415927f;
constexpr float MIN_TURN_SPEED = 5;
}  // namespace

void PlaneMover::Reflect(TypeBuilder<PlaneMover>& t) {
    t.Needs<Rigidbody>().Field(RS_FIELD(_joystick)).Field(RS_FIELD(_speed));
}

void PlaneMover::StopFly() {
    _isOn = false;
    _previous = {0, 0};
    _rigidbody->setVelocity(glm::vec3(0));
}

void PlaneMover::FixedUpdate() {
    if (!_isOn) return;
    Joystick* j = _joystick.get();
    glm::vec2 d = j ? j->Direction() : glm::vec2(0);
    // Closes 2 % of the remaining gap per step: with the stick held at 1, 0 becomes 0.02, then
    // 0.0396.
    _previous = {std::lerp(_previous.x, d.x, _t), std::lerp(_previous.y, d.y, _t)};
    glm::vec2 s = _previous;
    _rigidbody->setVelocity({SIDE_SPEED * s.x, SIDE_SPEED * s.y, _speed});
    // Below this speed the last tilt stays, and the divisions below never see zero.
    if (_speed < MIN_TURN_SPEED) return;
    // At _speed 20, s.y = 0.4 climbs at 20, so the pitch is atan(1) = 45 degrees.
    float p = std::atan(SIDE_SPEED * s.y / _speed) * RAD_TO_DEG;
    float q = std::atan(SIDE_SPEED * s.x / _speed) * RAD_TO_DEG;
    transform().setEulerAngles({-p, q, -q});
}

}  // namespace rs
