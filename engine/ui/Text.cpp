/*
 * Draws a string as one textured quad per glyph, on whole screen pixels, and keeps the layout
 * between frames. Populate gathers what the layout depends on into a key and calls LayoutText only
 * when that key differs from the stored one. Colour, outline and shadow stay out of the key
 * because they only affect the quads.
 */
#include "engine/ui/Text.h"

#include <cmath>

namespace rs {

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Base<Graphic>()
        .Field(RS_FIELD(text))
        .Field(RS_FIELD(fontSize))
        .Enum(RS_FIELD(alignment),
              {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
               "LowerCenter", "LowerRight"})
        .Field(RS_FIELD(wrap))
        .Field(RS_FIELD(lineSpacing))
        .Field(RS_FIELD(bold))
        .Field(RS_FIELD(bestFit))
        .Field(RS_FIELD(minSize))
        .Field(RS_FIELD(outline))
        .Field(RS_FIELD(outlineColor))
        .Field(RS_FIELD(outlineWidth))
        .Field(RS_FIELD(shadow))
        .Field(RS_FIELD(shadowColor))
        .Field(RS_FIELD(shadowOffset));
}

void Text::Populate(DrawContext& ctx) {
    glm::vec4 col = DrawColor(ctx);
    if (text.empty()) {
        _layout = {};
        return;
    }
    Font& font = Font::Default(bold);
    float ps = ctx.pixelScale();
    const Rect& local = ctx.node().local;
    glm::vec2 rectPx = local.size() * ps;
    Key key{text, std::max(1, int(std::lround(fontSize * ps))), rectPx, alignment, wrap, bold, bestFit, lineSpacing,
            minSize * ps, font.generation(), font.atlas()->height};
    if (!(key == _key)) {
        TextSettings s{key.px, alignment, wrap, lineSpacing};
        _layout = LayoutText(font, text, s, rectPx);
        // Each pass cuts the size by a tenth, truncated (48, 43, 38, 34), until the block fits
        // within half a pixel or minPx is reached, where it may still overflow.
        while (bestFit && s.pixelSize > int(key.minPx) &&
               (_layout.size.y > rectPx.y + 0.5f || _layout.size.x > rectPx.x + 0.5f)) {
            s.pixelSize = std::max(int(key.minPx), int(float(s.pixelSize) * 0.9f));
            _layout = LayoutText(font, text, s, rectPx);
        }
        // Fetching glyphs may have grown the atlas; key on the final height so the next frame hits.
        key.atlasHeight = font.atlas()->height;
        key.generation = font.generation();
        _key = key;
    }
    // Tested after the layout, so lastLayout stays current for fully transparent text.
    if (col.a <= 0) return;
    glm::vec2 origin = glm::round(ctx.ToScreen({local.min.x, local.max.y}));
    std::shared_ptr<const Image2D> tex = font.atlas();
    auto emit = [&](glm::vec2 offset, glm::vec4 c) {
        for (const LaidGlyph& g : _layout.glyphs)
            ctx.ScreenQuad(origin + offset + g.min, origin + offset + g.max, g.uvMin, g.uvMax, c, tex);
    };
    // The offset is y up but the screen is y down: {4, -4} at scale 2 lands 8 pixels right and 8
    // down.
    if (shadow) emit(glm::round(glm::vec2(shadowOffset.x, -shadowOffset.y) * ps), shadowColor * glm::vec4(1, 1, 1, col.a));
    if (outline) {
        // Without the minimum, width 3 at scale 0.1 would round to 0 and hide the outline behind
        // the text.
        float w = std::max(1.f, std::round(outlineWidth * ps));
        glm::vec4 oc = outlineColor * glm::vec4(1, 1, 1, col.a);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) emit(glm::vec2(float(dx), float(dy)) * w, oc);
    }
    emit({0, 0}, col);
}


}  // namespace rs
