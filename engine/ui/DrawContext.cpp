/*
 * Converts shapes from a node's local units to screen pixels and adds them to the draw list. Quad
 * takes the cheaper Quad2D route for axis-aligned nodes and otherwise splits the rectangle into
 * two calls of Triangle; ScreenQuad takes pixels directly.
 */
#include "engine/ui/DrawContext.h"

namespace rs {

glm::vec2 DrawContext::ToScreen(glm::vec2 local) const {
    glm::vec2 c{_node.toCanvas * glm::vec4(local, 0, 1)};
    return {c.x * _scale, (_canvasHeight - c.y) * _scale};
}

// Screen pixels per local unit along the node's y axis: a node scaled by 2 on a canvas of scale
// 0.5 gives 1.
float DrawContext::pixelScale() const { return glm::length(glm::vec3(_node.toCanvas[1])) * _scale; }

void DrawContext::Quad(const Rect& r, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                       const std::shared_ptr<const Image2D>& tex) {
    if (r.max.x <= r.min.x || r.max.y <= r.min.y) return;
    if (_node.axisAligned) {
        glm::vec2 a = ToScreen(r.min), b = ToScreen(r.max);
        Quad2D q;
        // Local y runs up, screen y down; uv v runs down the texture.
        q.min = glm::min(a, b);
        q.max = glm::max(a, b);
        // Normally the local minimum lands lower on the screen, so a.y > b.y and nothing flips. A
        // mirrored node reverses this, and swapping the texture coordinates keeps the image
        // mirrored after min and max have sorted the corners.
        bool flipX = a.x > b.x, flipY = a.y < b.y;
        q.uvMin = {flipX ? uvMax.x : uvMin.x, flipY ? uvMax.y : uvMin.y};
        q.uvMax = {flipX ? uvMin.x : uvMax.x, flipY ? uvMin.y : uvMax.y};
        q.color = color;
        q.texture = tex;
        q.clip = _node.clip;
        _list.Add(q);
        return;
    }
    // The two triangles share the diagonal from top left to bottom right; uvMin belongs to the top
    // left corner.
    const glm::vec2 tl[3] = {{r.min.x, r.max.y}, {r.max.x, r.max.y}, {r.max.x, r.min.y}};
    const glm::vec2 tu[3] = {uvMin, {uvMax.x, uvMin.y}, uvMax};
    const glm::vec2 bl[3] = {{r.min.x, r.max.y}, {r.max.x, r.min.y}, {r.min.x, r.min.y}};
    const glm::vec2 bu[3] = {uvMin, uvMax, {uvMin.x, uvMax.y}};
    Triangle(tl, tu, color, tex);
    Triangle(bl, bu, color, tex);
}

void DrawContext::ScreenQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                             const std::shared_ptr<const Image2D>& tex) {
    Quad2D q;
    q.min = min;
    q.max = max;
    q.uvMin = uvMin;
    q.uvMax = uvMax;
    q.color = color;
    q.texture = tex;
    q.clip = _node.clip;
    _list.Add(q);
}

void DrawContext::Triangle(const glm::vec2 (&local)[3], const glm::vec2 (&uv)[3], const glm::vec4& color,
                           const std::shared_ptr<const Image2D>& tex) {
    Tri2D t;
    for (int i = 0; i < 3; ++i) {
        t.pos[i] = ToScreen(local[i]);
        t.uv[i] = uv[i];
    }
    t.color = color;
    t.texture = tex;
    _list.Add(t);
}

}  // namespace rs
