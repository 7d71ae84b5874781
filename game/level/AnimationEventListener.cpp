/*
 * Registers the component; its relaying is written inline in the header.
 */
#include "game/level/AnimationEventListener.h"

namespace rs {
RS_REGISTER(AnimationEventListener)
}  // namespace rs
