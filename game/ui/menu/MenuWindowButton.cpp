#include "game/ui/menu/MenuWindowButton.h"

namespace rs {

RS_REGISTER(MenuWindowButton)

}  // namespace rs
