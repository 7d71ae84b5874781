#pragma once
// Helpers shared by the menu views.
#include "engine/core/GameObject.h"

namespace rs::menu {

// Lays out every canvas now, so positions read at start are the placed ones.
void LayoutNow();

}  // namespace rs::menu
