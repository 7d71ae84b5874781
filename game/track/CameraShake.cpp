/*
 * Shakes the main camera with a random x and y offset that fades out linearly. Shake finds or adds
 * the component on the camera and feeds it an amplitude; LateUpdate then moves the camera each
 * frame.
 */
#include "game/track/CameraShake.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace rs {
RS_REGISTER(CameraShake)

void CameraShake::Shake(const glm::vec3& where, float strength) {
    Camera* cam = Camera::main();
    if (!cam) return;
    float d = glm::distance(cam->transform().position(), where);
    if (d >= REACH) return;
    GameObject& go = cam->gameObject();
    CameraShake* s = go.GetComponent<CameraShake>();
    if (!s) s = go.AddComponent<CameraShake>();
    // Falls off linearly: at half of REACH, strength 1 gives half of MAX_AMPLITUDE.
    s->Add(MAX_AMPLITUDE * strength * (1.0f - d / REACH));
}

void CameraShake::Add(float amplitude) {
    // What is left of a running shake is added to the new one, up to 1.5 times MAX_AMPLITUDE.
    _amplitude = std::min(MAX_AMPLITUDE * 1.5f, std::max(_amplitude * (_left / DURATION), 0.0f) + amplitude);
    _left = DURATION;
}

void CameraShake::Restore() {
    if (!_applied) return;
    _applied = false;
    // Only undo our own offset: if the rig placed the camera since, its pose stands.
    Transform& t = transform();
    if (t.position() == _written) t.setPosition(_written - _offset);
}

void CameraShake::LateUpdate() {
    // Comes before the time check, so offsets never pile up and the last one is removed too.
    Restore();
    if (_left <= 0) return;
    _left = std::max(0.0f, _left - Time::deltaTime);
    float a = _amplitude * (_left / DURATION);
    _offset = glm::vec3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), 0) * a;
    Transform& t = transform();
    _written = t.position() + _offset;
    t.setPosition(_written);
    _applied = true;
}

}  // namespace rs
