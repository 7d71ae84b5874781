#include "game/track/PlaneCamera.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace rs {
RS_REGISTER(PlaneCamera)

namespace {
// Critically damped approach of `current` to `target`; `speed` carries between frames.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    float omega = 2.0f / std::max(smoothTime, 1e-4f);
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    return target + (change + temp) * e;
}
}  // namespace

void PlaneCamera::OnEnable() { Snap(); }

void PlaneCamera::Snap() {
    _speed = {0, 0};
    transform().setPosition(_target->transform().position() + _offset);
}

void PlaneCamera::LateUpdate() {
    glm::vec3 goal = _target->transform().position() + _offset;
    glm::vec3 p = transform().position();
    float dt = Time::deltaTime;
    p.x = SmoothDamp(p.x, goal.x, _speed.x, _smoothTime, dt);
    p.y = SmoothDamp(p.y, goal.y, _speed.y, _smoothTime, dt);
    p.z = goal.z;  // no lag along the flight: speed reads from the world passing by
    transform().setPosition(p);
}

}  // namespace rs
