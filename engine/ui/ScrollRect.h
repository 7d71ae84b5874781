#pragma once
// ScrollRect: a list that scrolls its content inside a viewport by dragging, with inertia after
// the finger lifts. Content is anchored to the viewport's top and is usually a VerticalLayout
// with fitHeight, its rows made from a row prefab:
//   Instantiate(rowPrefab, &scroll->content->transform());
#include "engine/ui/EventSystem.h"
#include "engine/ui/Scrollbar.h"

namespace rs {

class ScrollRect : public Component, public IPointerDownHandler, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    RS_COMPONENT(ScrollRect)
public:
    Ref<RectLayout> content;
    Ref<RectLayout> viewport;  // empty: this object
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    Ref<Scrollbar> verticalScrollbar;

    static void Reflect(TypeBuilder<ScrollRect>& t);

    // 1 shows the top of the content, 0 its bottom.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    glm::vec2 velocity() const { return _velocity; }

    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    float ScrollRange() const;  // canvas units the content can move
    float CanvasScale() const;
    void Clamp();
    glm::vec2 _velocity{0};  // canvas units per second
    bool _dragging = false;
    float _dragTime = 0;
    ActionToken _barToken = 0;
    bool _settingBar = false;
};

}  // namespace rs
