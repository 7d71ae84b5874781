/*
 * Each physics step picks a direction from the current coordinate, then moves.
 */
#include "game/track/ObjectMover.h"

#include "engine/core/Time.h"

namespace rs {
RS_REGISTER(ObjectMover)

void ObjectMover::FixedUpdate() {
    float value;
    glm::vec3 axis;
    if (_axist == 0) value = transform().position().x, axis = {1, 0, 0};
    else if (_axist == 1) value = transform().localPosition().y, axis = {0, 1, 0};
    else return;
    // The limits lie around zero, not the starting place: 2.5 means -2.5 to 2.5.
    if (_to && value > _diapazon) _to = false;
    else if (!_to && value < -_diapazon) _to = true;
    transform().Translate(axis * (_speedMove * Time::fixedDeltaTime * (_to ? 1.0f : -1.0f)));
}

}  // namespace rs
