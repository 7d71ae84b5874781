/*
 * Turns the object by a fixed angle each physics step; an _axis outside 0 to 2 leaves it still.
 */
#include "game/track/Rotator.h"

namespace rs {
RS_REGISTER(Rotator)

void Rotator::FixedUpdate() {
    switch (_axis) {
        case 0: transform().Rotate({0, _speed, 0}); break;
        case 1: transform().Rotate({_speed, 0, 0}); break;
        case 2: transform().Rotate({0, 0, _speed}); break;
        default: break;
    }
}

}  // namespace rs
