#pragma once
// Text: a UTF-8 label in DejaVu Sans, sized in canvas units and rasterised at the pixel size it is
// drawn at. Wraps inside its rectangle, aligns to one of nine anchors, can shrink to fit (bestFit)
// and can carry an outline or a drop shadow for legibility over the 3D scene.
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace rs {

class Text : public Graphic {
    RS_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 48;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;
    bool bold = false;
    bool bestFit = false;  // shrink (down to minSize) until the text fits the rectangle
    float minSize = 12;
    bool outline = false;
    Color outlineColor{0, 0, 0, 0.75f};
    float outlineWidth = 3;  // canvas units
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.45f};
    glm::vec2 shadowOffset{4, -4};  // canvas units, y up

    Text() { raycastTarget = false; }
    static void Reflect(TypeBuilder<Text>& t);
    void Populate(DrawContext& ctx) override;

    // The last layout, in screen pixels from the rectangle's top-left (for the input caret).
    const TextLayoutResult& lastLayout() const { return _layout; }
    int lastPixelSize() const { return _key.px; }

private:
    struct Key {
        std::string text;
        int px = 0;
        glm::vec2 rect{0};
        TextAnchor alignment{};
        bool wrap = false, bold = false, bestFit = false;
        float lineSpacing = 0, minPx = 0;
        std::uint32_t generation = 0;
        int atlasHeight = 0;
        bool operator==(const Key&) const = default;
    };
    Key _key;
    TextLayoutResult _layout;
};

}  // namespace rs
