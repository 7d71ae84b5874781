/*
 * Update starts one Move at a time; _isAnimated holds it back until the routine has waited out the
 * tween and flipped the direction.
 */
#include "game/track/PhysicMover.h"

#include "engine/anim/Tween.h"

namespace rs {
RS_REGISTER(PhysicMover)

void PhysicMover::Update() {
    if (_isAnimated) return;
    _isAnimated = true;
    StartRoutine(Move());
}

Routine PhysicMover::Move() {
    glm::vec3 step(0, _moveUp ? _distance : -_distance, 0);
    Tween::Move(transform(), transform().position() + step, _timeMove);
    co_await WaitSeconds{_timeMove};
    _moveUp = !_moveUp;
    _isAnimated = false;
}

}  // namespace rs
