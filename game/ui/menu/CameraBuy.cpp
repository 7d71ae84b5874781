/*
 * Places the camera at the target's position plus _delta and tweens it between menu views. Near
 * and far change _delta itself, so a later SetTarget keeps the chosen distance; the rotate pair
 * leaves _delta alone and shifts the current pose.
 */
#include "game/ui/menu/CameraBuy.h"

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"

namespace rs {

RS_REGISTER(CameraBuy)

glm::vec3 CameraBuy::Destination() const {
    return _target->transform().position() + _delta;
}

void CameraBuy::SetTarget(GameObject* target, bool withAnimation) {
    _target = target;
    if (withAnimation)
        Tween::Move(transform(), Destination(), MOVE_TIME);
    else
        transform().setPosition(Destination());
}

void CameraBuy::AnimatePositionNear() {
    // Shortens the offset by one unit along its own direction: length 6.2 becomes 5.2. Normalizing
    // a zero vector would give NaN, hence the guard.
    if (glm::length(_delta) > 0) _delta -= glm::normalize(_delta);
    Tween::Move(transform(), Destination(), MOVE_TIME);
}

void CameraBuy::AnimatePositionFar() {
    if (glm::length(_delta) > 0) _delta += glm::normalize(_delta);
    Tween::Move(transform(), Destination(), MOVE_TIME);
}

void CameraBuy::AnimateRotate() {
    Tween::Move(transform(), transform().position() + _rotateAnimationPosition, MOVE_TIME);
    Tween::Rotate(transform(), transform().eulerAngles() - _rotateAnimationAngle, MOVE_TIME);
}

void CameraBuy::AnimateRotateOut() {
    // Undoes AnimateRotate relative to the current pose, so it expects that move to have finished.
    Tween::Move(transform(), transform().position() - _rotateAnimationPosition, MOVE_TIME);
    Tween::Rotate(transform(), transform().eulerAngles() + _rotateAnimationAngle, MOVE_TIME);
}

}  // namespace rs
