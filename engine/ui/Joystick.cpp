/*
 * Turns a finger's screen position into a direction: Track computes it on press and drag,
 * Direction hands it out while _held is set, and release or disabling zeroes it.
 */
#include "engine/ui/Joystick.h"

#include "engine/input/Input.h"

#include <algorithm>

namespace rs {

glm::vec2 Joystick::Direction() const {
    if (!isActiveAndEnabled()) return {0, 0};
    if (_held) return _input;
    return Input::stick();
}

void Joystick::Track(glm::vec2 p) {
    RectLayout* r = gameObject().GetComponent<RectLayout>();
    if (!r) return;
    const Rect& s = r->screenRect();
    // Each axis has its own radius, at least one pixel to keep the division valid. On a 200 by 200
    // pixel base with handleRange 1, a finger 50 pixels right of centre gives (0.5, 0).
    glm::vec2 radius = glm::max(s.size() * 0.5f * std::max(handleRange, 1e-3f), glm::vec2(1));
    glm::vec2 d = (p - s.center()) / radius;
    d.y = -d.y;  // screen y runs down, the stick's up is up
    float len = glm::length(d);
    if (len > 1) d /= len;
    // Lengths past the dead zone are not rescaled: with 0.2, a length of 0.19 reads zero and 0.2
    // stays 0.2.
    if (len < deadZone) d = {0, 0};
    _input = glm::clamp(d, glm::vec2(-1), glm::vec2(1));
    if (RectLayout* h = handle.get()) {
        h->anchoredPosition = _input * r->size() * 0.5f * handleRange;
        h->_hasWritten = false;
    }
}

void Joystick::OnPointerDown(PointerEventData& e) {
    _held = true;
    Track(e.position);
}

void Joystick::OnDrag(PointerEventData& e) { Track(e.position); }

void Joystick::OnPointerUp(PointerEventData&) {
    _held = false;
    _input = {0, 0};
    if (RectLayout* h = handle.get()) {
        h->anchoredPosition = {0, 0};
        h->_hasWritten = false;
    }
}

void Joystick::OnDisable() {
    _held = false;
    _input = {0, 0};
}


}  // namespace rs
