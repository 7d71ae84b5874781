#pragma once
// Slider: a value between minValue and maxValue shown by a fill rectangle and a handle; dragging
// along it sets the value (settings), or code sets it (lives and progress bars).
#include "engine/core/Action.h"
#include "engine/ui/Selectable.h"

namespace rs {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
    RS_COMPONENT(Slider)
public:
    float minValue = 0, maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    SlideDirection direction = SlideDirection::LeftToRight;
    Ref<RectLayout> fillRect;
    Ref<RectLayout> handleRect;
    Action<float> onValueChanged;

    static void Reflect(TypeBuilder<Slider>& t);

    void SetValue(float v);             // clamps, rounds if wholeNumbers, notifies on change
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void Update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void UpdateVisuals();

private:
    float Clean(float v) const;
    void SetFromPointer(glm::vec2 screen);
};

// Shared by Slider and Scrollbar: fraction t along `dir` of a screen point within a rectangle.
float FractionAlong(const Rect& screenRect, SlideDirection dir, glm::vec2 screen);
void PlaceAlong(RectLayout& r, SlideDirection dir, float from, float to);

}  // namespace rs
