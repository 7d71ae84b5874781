#pragma once
// Canvas: the root of an interface tree. It scales the 1080×1920 reference to the screen so the
// whole reference area fits (ReferenceScale), lays out its objects, draws them in hierarchy order
// (parents before children, siblings in order) and finds the topmost pointer target.
#include "engine/ui/Graphic.h"

#include <vector>

namespace rs {

class Canvas : public Component {
    RS_COMPONENT(Canvas)
public:
    int sortingOrder = 0;  // higher draws later (on top)
    static void Reflect(TypeBuilder<Canvas>& t) { t.Field(RS_FIELD(sortingOrder)); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Every enabled root canvas, in draw order.
    static std::vector<Canvas*> Active();

    void Layout(glm::vec2 screenSize);
    void Draw(DrawList2D& out) const;
    // The topmost object with a raycast-target graphic under the point, or null.
    GameObject* Raycast(glm::vec2 screenPos) const;

    float scale() const { return _scale; }
    glm::vec2 size() const { return _size; }  // canvas units
    glm::vec2 ScreenToCanvas(glm::vec2 px) const { return {px.x / _scale, _size.y - px.y / _scale}; }
    glm::vec2 CanvasToScreen(glm::vec2 c) const { return {c.x * _scale, (_size.y - c.y) * _scale}; }
    const std::vector<UiNode>& nodes() const { return _nodes; }
    // The root canvas an object belongs to, or null.
    static Canvas* Of(const GameObject& go);

private:
    void Visit(Transform& t, const Rect& parentRect, const glm::mat4& canvasInv, glm::vec4 clip, float alpha, bool blocks);

    float _scale = 1;
    glm::vec2 _size{1080, 1920};
    glm::vec2 _screen{1080, 1920};
    std::vector<UiNode> _nodes;
};

}  // namespace rs
