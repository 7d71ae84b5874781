#include "game/enemies/HPBarView.h"

#include "engine/render/Components.h"
#include "engine/ui/Slider.h"

namespace rs {
RS_REGISTER(HPBarView)

void HPBarView::LateUpdate() {
    if (Camera* cam = Camera::main()) transform().setRotation(cam->transform().rotation());
    Slider* s = _slider.get();
    GameObject* fill = _fill.get();
    if (!s || !fill) return;
    float t = s->normalizedValue();
    if (t == _shown) return;
    _shown = t;
    glm::vec3 scale = fill->transform().localScale();
    // A zero scale would leave a degenerate matrix behind; hide the fill instead.
    fill->SetActive(t > 0);
    if (t > 0) fill->transform().setLocalScale({t, scale.y, scale.z});
}

}  // namespace rs
