/*
 * Rasterises glyphs on demand into one coverage atlas and answers metric queries in pixels.
 * GetGlyph looks in its cache first; on a miss it measures the glyph, asks Pack for a place and
 * draws into the atlas, which Grow doubles in height when needed. When no room is left the cache
 * and atlas are cleared together, and the generation counter tells holders of old positions. The
 * atlas version rises with each change to its texels or size.
 */
#include "engine/ui/Font.h"
#include "engine/core/AssetRoot.h"

// Private to this file so no other module's copy of stb_truetype can clash with it.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace rs {

struct Font::Impl {
    stbtt_fontinfo info{};
};

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kMaxAtlasHeight = 4096;
constexpr int kPad = 1;  // empty texels around each glyph so linear filtering does not bleed

std::unique_ptr<Font> g_fonts[2];

// A missing file and an empty one both give an empty vector, which makes Default try the next
// path.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return {};
    return {std::istreambuf_iterator<char>(f), {}};
}

}  // namespace

Font& Font::Default(bool bold) {
    auto& slot = g_fonts[bold ? 1 : 0];
    if (!slot) {
        std::string name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
        const std::string paths[] = {AssetRoot() + "/fonts/" + name,
                                     "/usr/share/fonts/truetype/dejavu/" + name};
        for (const auto& p : paths)
            if (auto data = ReadFile(p); !data.empty()) {
                // A file that can be read but is not a font throws from the constructor; the next
                // path is not tried.
                slot = std::make_unique<Font>(std::move(data));
                break;
            }
        if (!slot) throw std::runtime_error("font " + name + " not found in " + paths[0] + " or " + paths[1]);
    }
    return *slot;
}

void Font::ResetDefaults() {
    g_fonts[0].reset();
    g_fonts[1].reset();
}

Font::Font(std::vector<std::uint8_t> ttf) : _ttf(std::move(ttf)), _impl(std::make_unique<Impl>()) {
    // stb_truetype keeps a pointer into these bytes instead of copying them, so _ttf must stay
    // unchanged for as long as the font lives.
    if (_ttf.empty() || !stbtt_InitFont(&_impl->info, _ttf.data(), stbtt_GetFontOffsetForIndex(_ttf.data(), 0)))
        throw std::runtime_error("not a TrueType font");
    _atlas = std::make_shared<Image2D>();
    _atlas->width = kAtlasWidth;
    _atlas->height = 512;
    _atlas->alphaOnly = true;  // glyphs are white; only their coverage is stored
    _atlas->rgba.assign(std::size_t(_atlas->width) * std::size_t(_atlas->height), 0);
    // Texel (0,0) stays opaque white: a solid quad can sample it (caret, underline).
    _atlas->rgba[0] = 255;
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
Font::~Font() = default;

float Font::Ascent(int px) const {
    int a, d, g;
    stbtt_GetFontVMetrics(&_impl->info, &a, &d, &g);
    // The scale makes ascent minus descent equal px. For a face with 1900 and -500 units at 24 px
    // it is 0.01, giving an ascent of 19 and a descent of -5.
    return float(a) * stbtt_ScaleForPixelHeight(&_impl->info, float(px));
}

float Font::Descent(int px) const {
    int a, d, g;
    stbtt_GetFontVMetrics(&_impl->info, &a, &d, &g);
    return float(d) * stbtt_ScaleForPixelHeight(&_impl->info, float(px));
}

float Font::LineHeight(int px) const {
    int a, d, g;
    stbtt_GetFontVMetrics(&_impl->info, &a, &d, &g);
    // d is negative, so subtracting it adds the depth below the baseline; g is the extra gap
    // between lines.
    return float(a - d + g) * stbtt_ScaleForPixelHeight(&_impl->info, float(px));
}

float Font::Kerning(char32_t a, char32_t b, int px) const {
    return float(stbtt_GetCodepointKernAdvance(&_impl->info, int(a), int(b))) *
           stbtt_ScaleForPixelHeight(&_impl->info, float(px));
}

// Fills shelves from left to right. A first glyph of 10×12 lands at (2,2) and moves the shelf to x
// = 13 with height 13; a new shelf would then start at y = 15. Starting at 1 keeps glyphs off the
// white texel. On false, pos is not set.
bool Font::Pack(glm::ivec2 size, glm::ivec2& pos) {
    if (size.x + 2 * kPad > _atlas->width) return false;
    if (_shelf.x + size.x + kPad > _atlas->width) {
        _shelf = {1, _shelf.y + _shelfHeight + kPad};
        _shelfHeight = 0;
    }
    while (_shelf.y + size.y + kPad > _atlas->height) {
        if (_atlas->height >= kMaxAtlasHeight) return false;
        Grow();
    }
    pos = {_shelf.x + kPad, _shelf.y + kPad};
    _shelf.x += size.x + 2 * kPad;
    _shelfHeight = std::max(_shelfHeight, size.y + kPad);
    return true;
}

void Font::Grow() {
    // Rows keep their place, so glyph positions stay valid; only the texture version changes.
    _atlas->height *= 2;
    _atlas->rgba.resize(std::size_t(_atlas->width) * std::size_t(_atlas->height), 0);
    ++_atlas->version;
}

const Glyph& Font::GetGlyph(char32_t cp, int px) {
    px = std::clamp(px, 1, 512);
    // The clamp keeps px within the low 16 bits, so size and code point cannot overlap.
    std::uint64_t key = (std::uint64_t(cp) << 16) | std::uint64_t(px);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;

    const stbtt_fontinfo* info = &_impl->info;
    int index = stbtt_FindGlyphIndex(info, int(cp));
    // Index 0 means the face lacks the character, so the replacement character is tried. If that
    // is absent too, index 0 stays and the face's own missing-glyph shape is used.
    if (index == 0 && cp != 0xFFFD && cp != ' ') index = stbtt_FindGlyphIndex(info, 0xFFFD);
    float scale = stbtt_ScaleForPixelHeight(info, float(px));
    int adv, lsb;
    stbtt_GetGlyphHMetrics(info, index, &adv, &lsb);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(info, index, scale, scale, &x0, &y0, &x1, &y1);
    Glyph g;
    g.advance = float(adv) * scale;
    g.size = {x1 - x0, y1 - y0};
    g.offset = {float(x0), float(y0)};
    // A space has an empty box: it keeps its advance but takes no atlas room.
    if (g.size.x > 0 && g.size.y > 0) {
        glm::ivec2 pos;
        if (!Pack(g.size, pos)) {
            // Atlas full (thousands of distinct glyph sizes): start over; callers re-fetch per frame.
            _glyphs.clear();
            ++_generation;
            _shelf = {1, 1};
            _shelfHeight = 0;
            std::fill(_atlas->rgba.begin() + 1, _atlas->rgba.end(), 0);
            ++_atlas->version;
            // Too large even for an empty atlas: the glyph is cached without a bitmap but still
            // advances the pen.
            if (!Pack(g.size, pos)) g.size = {0, 0};
        }
        if (g.size.x > 0) {
            // Coverage straight into the atlas, a row of the atlas apart.
            stbtt_MakeGlyphBitmap(info, _atlas->rgba.data() + std::size_t(pos.y) * std::size_t(_atlas->width) + std::size_t(pos.x),
                                  g.size.x, g.size.y, _atlas->width, scale, scale, index);
            g.atlasPos = pos;
            ++_atlas->version;
        }
    }
    // The returned reference survives later insertions, but not the clearing above, so it should
    // not be kept across calls.
    return _glyphs.emplace(key, g).first->second;
}

}  // namespace rs
