#pragma once
// RectLayout: the rectangle of an interface object, placed in its parent's rectangle by anchors,
// a pivot, an offset and a size, in canvas units (the 1080×1920 reference, y up, origin at the
// canvas's lower-left corner).
//
// The object's Transform carries the result: its local position is the pivot's place in the
// parent, so world positions of interface objects are canvas positions and a tween of the
// Transform moves the widget. Moving the Transform from code is read back into anchoredPosition
// at the next layout pass.
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

#include <glm/glm.hpp>

namespace rs {

struct Rect {
    glm::vec2 min{0}, max{0};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct RectAnchors {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};  // fractions of the parent, (0,0) lower-left
    glm::vec2 pivot{0.5f};                        // fraction of the own rectangle
    glm::vec2 anchoredPosition{0};                // pivot offset from the anchors' reference point
    glm::vec2 sizeDelta{100, 100};                // size beyond the anchors' span
};

struct RectPlacement {
    glm::vec2 localPosition{0};  // the pivot in the parent's local space (origin at the parent's pivot)
    glm::vec2 size{0};
};

// parentRect: the parent's rectangle in its own local space.
RectPlacement PlaceRect(const RectAnchors& anchors, const Rect& parentRect);

class Canvas;

class RectLayout : public Component {
    RS_COMPONENT(RectLayout)
public:
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    glm::vec2 anchoredPosition{0};
    glm::vec2 sizeDelta{100, 100};

    static void Reflect(TypeBuilder<RectLayout>& t);

    RectAnchors anchors() const { return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}; }
    void SetAnchors(const RectAnchors& s);
    // Shorthands for the common placements.
    void Stretch(glm::vec4 insets = glm::vec4(0));  // fill the parent; insets left, bottom, right, top
    void Anchor(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivotAt = glm::vec2(0.5f));

    // Results of the last layout pass.
    glm::vec2 size() const { return _size; }
    Rect localRect() const { return {-pivot * _size, (glm::vec2(1) - pivot) * _size}; }
    const Rect& screenRect() const { return _screen; }  // axis-aligned bounds in screen pixels, y down
    const glm::mat4& toCanvas() const { return _toCanvas; }

    // Layout bookkeeping (used by Canvas).
    glm::vec2 _size{0};
    glm::vec2 _written{0};
    bool _hasWritten = false;
    Rect _screen;
    glm::mat4 _toCanvas{1};
};

}  // namespace rs
