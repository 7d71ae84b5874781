/*
 * Turns UTF-8 text into positioned glyph quads, and converts between UTF-8 and code points.
 * LayoutText decodes the string, has BreakLines measure and split it, then walks each line with a
 * pen that starts at the aligned left edge. Both passes step through Advance, so the widths used
 * for breaking and aligning agree with where the glyphs land. Positions are in pixels from the
 * rectangle's top-left, y down.
 */
#include "engine/ui/TextLayout.h"

#include <cmath>

namespace rs {

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead. E2 82 AC has length 3 and decodes to U+20AC.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + std::size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Reject overlong forms, surrogates and values past U+10FFFF.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the two-byte minimum of 0x80, so it is refused.
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips one byte only, so decoding resumes at the next possible lead byte; C0 80
            // therefore yields two markers.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(len);
    }
    return out;
}

// Does not validate its input: callers pass real code points, such as those DecodeUtf8 returns.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

// The space or newline that ends a line lies outside its range and its width.
struct Line {
    std::size_t begin, end;  // code points [begin, end)
    float width;
};

// Includes kerning with the next character, so the result depends on the position in the text and
// not just on the glyph.
float Advance(Font& f, const std::u32string& t, std::size_t i, int px) {
    float a = f.GetGlyph(t[i], px).advance;
    if (i + 1 < t.size()) a += f.Kerning(t[i], t[i + 1], px);
    return a;
}

std::vector<Line> BreakLines(Font& f, const std::u32string& t, int px, float maxWidth, bool wrap) {
    std::vector<Line> lines;
    std::size_t start = 0;
    // Using <= gives empty text one empty line, and "a\n" a second one for the caret. LayoutText
    // relies on there being at least one line.
    while (start <= t.size()) {
        float w = 0;
        std::size_t i = start, lastSpace = std::string::npos;
        float widthAtSpace = 0;
        bool broke = false;
        for (; i < t.size() && t[i] != U'\n'; ++i) {
            float a = Advance(f, t, i, px);
            // A space never forces a break, so it may hang past the edge. Requiring i > start
            // keeps at least one character on a line, so the loop advances even when maxWidth is
            // tiny.
            if (wrap && w + a > maxWidth + 0.5f && i > start && t[i] != U' ') {
                // With 30-pixel characters and maxWidth 100, "ab cd" overflows at 'c' (90 + 30).
                // The line ends before the space with width 60, and measuring restarts at 'c'.
                if (lastSpace != std::string::npos) {
                    lines.push_back({start, lastSpace, widthAtSpace});
                    start = lastSpace + 1;
                } else {
                    lines.push_back({start, i, w});  // one word wider than the line
                    start = i;
                }
                broke = true;
                break;
            }
            if (t[i] == U' ') {
                lastSpace = i;
                widthAtSpace = w;
            }
            w += a;
        }
        if (broke) continue;
        lines.push_back({start, i, w});
        if (i >= t.size()) break;
        start = i + 1;  // past the '\n'
    }
    return lines;
}

}  // namespace

TextLayoutResult LayoutText(Font& font, std::string_view utf8, const TextSettings& s, glm::vec2 rect) {
    TextLayoutResult r;
    std::u32string t = DecodeUtf8(utf8);
    int px = std::max(1, s.pixelSize);
    std::vector<Line> lines = BreakLines(font, t, px, rect.x, s.wrap);
    float lineH = font.LineHeight(px) * s.lineSpacing;
    float ascent = font.Ascent(px);
    // Line spacing applies only between baselines, so a single line's height does not depend on
    // it.
    float blockH = float(lines.size() - 1) * lineH + (font.Ascent(px) - font.Descent(px));
    // Relies on TextAnchor listing three columns per row: LowerCenter is 7, giving column 1 and
    // row 2.
    int col = int(s.alignment) % 3, row = int(s.alignment) / 3;
    // Negative when a middle or lower block is taller than the rectangle: height 100 with a block
    // of 140 gives -20 for middle.
    float top = row == 0 ? 0.f : row == 1 ? (rect.y - blockH) / 2 : rect.y - blockH;
    top = std::round(top);
    r.lineCount = int(lines.size());
    r.caretHeight = ascent - font.Descent(px);
    glm::vec2 atlasSize{float(font.atlas()->width), float(font.atlas()->height)};
    float maxW = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& L = lines[li];
        float w = L.width;
        maxW = std::max(maxW, w);
        float x = col == 0 ? 0.f : col == 1 ? (rect.x - w) / 2 : rect.x - w;
        x = std::round(x);
        float baseline = std::round(top + float(li) * lineH + ascent);
        for (std::size_t i = L.begin; i < L.end; ++i) {
            const Glyph& g = font.GetGlyph(t[i], px);
            // Glyphs without width emit no quad but still move the pen.
            if (g.size.x > 0) {
                LaidGlyph lg;
                lg.min = {std::round(x + g.offset.x), baseline + g.offset.y};
                lg.max = lg.min + glm::vec2(g.size);
                lg.uvMin = glm::vec2(g.atlasPos) / atlasSize;
                lg.uvMax = glm::vec2(g.atlasPos + g.size) / atlasSize;
                r.glyphs.push_back(lg);
            }
            x += Advance(font, t, i, px);
        }
        if (li + 1 == lines.size()) r.caret = {x, baseline - ascent};
    }
    // Glyphs fetched later in the loop may have grown the atlas: recompute the UVs with its final size.
    glm::vec2 finalSize{float(font.atlas()->width), float(font.atlas()->height)};
    // A glyph at row 256 of a 512-high atlas has v 0.5; growth to 1024 scales it to 0.25.
    if (finalSize != atlasSize)
        for (auto& g : r.glyphs) {
            g.uvMin *= atlasSize / finalSize;
            g.uvMax *= atlasSize / finalSize;
        }
    r.size = {maxW, blockH};
    return r;
}

}  // namespace rs
