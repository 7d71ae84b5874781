#pragma once
// Font: a TrueType face (stb_truetype) whose glyphs are rasterised on first use at the exact pixel
// size they are drawn at, so text stays crisp at any screen scale. Glyphs share one growing atlas.
#include "engine/render/DrawList2D.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rs {

struct Glyph {
    glm::ivec2 atlasPos{0};  // top-left texel in the atlas
    glm::ivec2 size{0};      // bitmap size in pixels
    glm::vec2 offset{0};     // bitmap top-left relative to the pen on the baseline, y down
    float advance = 0;
};

class Font {
public:
    // The interface fonts: DejaVu Sans (regular or bold) from assets/fonts or the system's
    // fonts-dejavu-core. Throws std::runtime_error naming the paths tried when neither exists.
    static Font& Default(bool bold = false);
    static void ResetDefaults();  // drops loaded faces and their atlases (tests)

    explicit Font(std::vector<std::uint8_t> ttf);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    float Kerning(char32_t a, char32_t b, int pixelSize) const;
    float Ascent(int pixelSize) const;
    float Descent(int pixelSize) const;  // negative: below the baseline
    float LineHeight(int pixelSize) const;

    const std::shared_ptr<Image2D>& atlas() const { return _atlas; }
    std::size_t glyphCount() const { return _glyphs.size(); }
    // Changes when the atlas is cleared and every glyph moves; cached layouts compare it.
    std::uint32_t generation() const { return _generation; }

private:
    struct Impl;
    bool Pack(glm::ivec2 size, glm::ivec2& pos);
    void Grow();

    std::vector<std::uint8_t> _ttf;
    std::unique_ptr<Impl> _impl;
    std::shared_ptr<Image2D> _atlas;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;
    glm::ivec2 _shelf{1, 1};  // next free x on the current shelf, its top y
    int _shelfHeight = 0;
    std::uint32_t _generation = 0;
};

}  // namespace rs
