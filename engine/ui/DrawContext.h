#pragma once
// What a graphic draws with: its laid-out node and the list its quads go to.
#include "engine/render/DrawList2D.h"
#include "engine/ui/RectLayout.h"

#include <memory>

namespace rs {

// One laid-out object of a canvas, in draw order.
struct UiNode {
    GameObject* go = nullptr;
    RectLayout* rect = nullptr;  // null for a plain object: it takes its parent's rectangle
    Rect local;                  // the rectangle in the object's local space
    glm::mat4 toCanvas{1};       // local space → canvas units
    Rect screen;                 // bounds in screen pixels, y down
    glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // screen scissor inherited from masks
    float alpha = 1;             // product of the CanvasGroups above
    bool blocksRaycasts = true;
    bool axisAligned = true;
};

// What a graphic draws with: converts its local coordinates to screen pixels.
class DrawContext {
public:
    DrawContext(DrawList2D& list, const UiNode& node, float scale, float canvasHeight)
        : _list(list), _node(node), _scale(scale), _canvasHeight(canvasHeight) {}

    glm::vec2 ToScreen(glm::vec2 local) const;
    // Screen pixels per local unit, for rasterising text at its drawn size.
    float pixelScale() const;
    float alpha() const { return _node.alpha; }
    const UiNode& node() const { return _node; }

    void Quad(const Rect& local, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
              const std::shared_ptr<const Image2D>& texture);
    // A quad already in screen pixels (text glyphs).
    void ScreenQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                    const std::shared_ptr<const Image2D>& texture);
    void Triangle(const glm::vec2 (&local)[3], const glm::vec2 (&uv)[3], const glm::vec4& color,
                  const std::shared_ptr<const Image2D>& texture);

private:
    DrawList2D& _list;
    const UiNode& _node;
    float _scale;
    float _canvasHeight;
};

}  // namespace rs
