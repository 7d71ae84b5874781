#pragma once
// Graphic: the base of everything an interface object draws (Image, Text). A graphic with
// raycastTarget set receives pointer events and blocks what lies beneath it.
#include "engine/ui/DrawContext.h"

namespace rs {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    static void Reflect(TypeBuilder<Graphic>& t) {
        t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }

    virtual void Populate(DrawContext& ctx) = 0;

    // colour × the tint a Selectable sets × the canvas groups' alpha.
    glm::vec4 DrawColor(const DrawContext& ctx) const {
        glm::vec4 c = color * _tint;
        c.a *= ctx.alpha();
        return c;
    }
    glm::vec4 _tint{1};
};

}  // namespace rs
