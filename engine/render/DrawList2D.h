#pragma once
// Screen-space drawing handed from the interface layer to the renderer: textured, tinted quads in
// screen pixels (origin top-left, y down), drawn in order after the 3D scene. Built without GL so
// layout and widgets can be tested headless; the renderer uploads textures on first use.
#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rs {

// CPU-side RGBA8 image. `version` changes when pixels change so the renderer re-uploads.
// An alpha-only image (glyph coverage) keeps one byte a texel in `rgba` and draws as white with
// that alpha: a quarter of the memory, here and in the driver's copy.
// An image too costly to hold twice leaves `rgba` empty and gives `pixels`, which the renderer
// calls each time it uploads the texture; it keeps no copy.
struct Image2D {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::function<std::vector<std::uint8_t>()> pixels;
    std::uint32_t version = 1;
    bool linearFilter = true;
    bool alphaOnly = false;
    std::size_t bytesPerTexel() const { return alphaOnly ? 1u : 4u; }
};

struct Quad2D {
    glm::vec2 min{0}, max{0};          // screen pixels
    glm::vec2 uvMin{0}, uvMax{1};
    glm::vec4 color{1};                // multiplied with the texel
    std::shared_ptr<const Image2D> texture;  // null draws a flat colour
    glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f}; // minx, miny, maxx, maxy scissor in pixels
};

// Quads that do not fit a rectangle (radial fill wedges): a textured, tinted triangle list.
struct Tri2D {
    glm::vec2 pos[3];
    glm::vec2 uv[3];
    glm::vec4 color{1};
    std::shared_ptr<const Image2D> texture;
};

struct DrawList2D {
    struct Cmd {
        bool isTri = false;
        Quad2D quad;
        Tri2D tri;
    };
    std::vector<Cmd> cmds;
    void Clear() { cmds.clear(); }
    void Add(const Quad2D& q) { cmds.push_back({false, q, {}}); }
    void Add(const Tri2D& t) { cmds.push_back({true, {}, t}); }
};

}  // namespace rs
