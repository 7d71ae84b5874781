#include "game/ui/menu/MenuLayout.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace rs::menu {

void LayoutNow() {
    for (Canvas* c : Canvas::Active()) c->Layout(Input::screenSize());
}

void SetActive(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace rs::menu
