#pragma once
// Scrollbar: a handle of `size` (fraction of the track) at `value` (0..1) along the track; a
// ScrollRect drives it and dragging it scrolls the list.
#include "engine/core/Action.h"
#include "engine/ui/Slider.h"

namespace rs {

class Scrollbar : public Selectable, public IDragHandler {
    RS_COMPONENT(Scrollbar)
public:
    float value = 0;
    float size = 0.2f;
    SlideDirection direction = SlideDirection::BottomToTop;
    Ref<RectLayout> handleRect;
    Action<float> onValueChanged;

    static void Reflect(TypeBuilder<Scrollbar>& t);

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void Update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void UpdateVisuals();

private:
    void SetFromPointer(glm::vec2 p);
};

}  // namespace rs
