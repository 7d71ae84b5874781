/*
 * Places the camera rig relative to the followed object on each physics step, then pitches it from
 * the new position. Start must run first with the object set: it records the pitch offset that
 * later steps add to the sight angle. Only the height is smoothed, and its velocity carries over
 * between steps.
 */
#include "game/level/CameraController.h"

#include "engine/render/Camera.h"

#include <cmath>

namespace rs {
RS_REGISTER(CameraController)

void CameraController::Reflect(TypeBuilder<CameraController>& t) {
    t.Field(RS_FIELD(_followObj))
            .Field(RS_FIELD(_deltaPosition))
            .Field(RS_FIELD(_camera));
}


namespace {
constexpr float RAD_TO_DEG = 180.0f / 3.1415927f;

// The angle from the camera down to the followed point, in radians; 0 when they share a z.
float SightAngle(const glm::vec3& f, const glm::vec3& c) {
    float dz = f.z - c.z;
    if (dz == 0) return 0;
    return std::atan(-(f.y - c.y) / dz);
}

// Pitch as the x of the Euler angles, in (-180, 180].
float Pitch(const Transform& t) {
    float x = t.eulerAngles().x;
    return x > 180 ? x - 360 : x;
}
}  // namespace

Camera* CameraController::GetCamera() const { return _camera.get(); }

// With smoothTime 0.2 and dt 0.02, omega is 10, x is 0.2 and e about 0.819; from rest at 0 towards
// 1, the first step gives about 0.017.
float CameraController::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

void CameraController::Start() {
    GameObject* f = _followObj.get();
    if (!f) return;
    float a = SightAngle(f->transform().position(), transform().position());
    // Keeps the authored tilt: 6 above and 9 behind the target the sight angle is about 33.7
    // degrees, so a 30 degree pitch stores -3.7.
    _startRotationX = Pitch(transform()) - a * RAD_TO_DEG;
}

void CameraController::FixedUpdate() {
    GameObject* fo = _followObj.get();
    if (!_follow || !fo) return;
    glm::vec3 f = fo->transform().position();
    glm::vec3 c = transform().position();
    float y = SmoothDamp(c.y, f.y + _deltaPosition.y, _forSmooth, _smoothTime, Time::fixedDeltaTime);
    glm::vec3 pos{_deltaPosition.x + f.x / 5, y, _deltaPosition.z + f.z};
    transform().setPosition(pos);
    // Measured from pos, not the old c, so the pitch fits where the rig now stands.
    float a = SightAngle(f, pos);
    glm::vec3 e = transform().eulerAngles();
    transform().setEulerAngles({_startRotationX + a * RAD_TO_DEG, e.y, e.z});
}

}  // namespace rs
