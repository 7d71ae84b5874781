#pragma once
// Text layout: UTF-8 text broken into lines (at spaces, or inside a word longer than the line),
// aligned in a rectangle, in screen pixels at the size the glyphs are rasterised.
#include "engine/ui/Font.h"

#include <string>
#include <string_view>
#include <vector>

namespace rs {

enum class TextAnchor : std::uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextSettings {
    int pixelSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          // false: lines run past the right edge
    float lineSpacing = 1;     // multiple of the font's line height
};

struct LaidGlyph {
    glm::vec2 min{0}, max{0};  // pixels from the rectangle's top-left, y down
    glm::vec2 uvMin{0}, uvMax{0};
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    glm::vec2 size{0};      // extent of the text block in pixels
    int lineCount = 0;
    glm::vec2 caret{0};     // top of the caret after the last character, from the rectangle's top-left
    float caretHeight = 0;
};

// Invalid sequences decode as U+FFFD, so a bad string shows a marker instead of vanishing.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

TextLayoutResult LayoutText(Font& font, std::string_view utf8, const TextSettings& s, glm::vec2 rectSize);

}  // namespace rs
