#include "game/enemies/HPBarView.h"

#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"

#include <cmath>

namespace rs {
RS_REGISTER(HPBarView)

void HPBarView::LateUpdate() {
    // The camera's heading barely changes during a run: turn only when it has, so the bar's
    // children are not recomputed every frame.
    if (Camera* cam = Camera::main()) {
        glm::quat q = cam->transform().rotation();
        if (std::abs(glm::dot(q, _facing)) < 0.99999f) {
            _facing = q;
            transform().setRotation(q);
        }
    }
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
