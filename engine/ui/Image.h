#pragma once
// Image: a sprite of the interface atlas (or a flat colour when `sprite` is empty), drawn simple,
// nine-sliced (panels keep their rounded corners at any size) or filled: horizontal, vertical or
// radial, by fillAmount in 0..1 (bars, countdown rings).
#include "engine/ui/Graphic.h"

#include <string>

namespace rs {

class Image : public Graphic {
    RS_COMPONENT(Image)
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;  // name in UiAtlas; empty: flat colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;          // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    float pixelsPerUnit = 1;     // nine-slice corners: atlas texels per canvas unit
    bool preserveAspect = false;

    static void Reflect(TypeBuilder<Image>& t);
    void Populate(DrawContext& ctx) override;
};

}  // namespace rs
