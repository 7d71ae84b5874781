/*
 * Lays out the active canvases immediately, using the current screen size.
 */
#include "game/ui/menu/MenuLayout.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace rs::menu {

void LayoutNow() {
    for (Canvas* c : Canvas::Active()) c->Layout(Input::screenSize());
}

}  // namespace rs::menu
