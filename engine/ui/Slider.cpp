/*
 * Maps a value between minValue and maxValue to a fraction of the track and places the fill and
 * handle by anchors, so they follow the track's size without further work. Pointer positions go
 * the other way, through FractionAlong. That function and PlaceAlong serve Scrollbar as well, so a
 * change to either affects both widgets.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace rs {

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Base<Selectable>()
        .Field(RS_FIELD(minValue))
        .Field(RS_FIELD(maxValue))
        .Field(RS_FIELD(value))
        .Field(RS_FIELD(wholeNumbers))
        .Enum(RS_FIELD(direction), {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"})
        .Field(RS_FIELD(fillRect))
        .Field(RS_FIELD(handleRect));
}

// Takes a rectangle and point in screen pixels. On a track from x 100 to 300, a finger at 150
// gives 0.25 left to right and 0.75 right to left; points outside clamp to the ends. The minimum
// size avoids dividing by zero before the first layout.
float FractionAlong(const Rect& r, SlideDirection dir, glm::vec2 p) {
    glm::vec2 s = glm::max(r.size(), glm::vec2(1e-3f));
    float t = 0;
    switch (dir) {
        case SlideDirection::LeftToRight: t = (p.x - r.min.x) / s.x; break;
        case SlideDirection::RightToLeft: t = (r.max.x - p.x) / s.x; break;
        case SlideDirection::BottomToTop: t = (r.max.y - p.y) / s.y; break;  // screen y runs down
        case SlideDirection::TopToBottom: t = (p.y - r.min.y) / s.y; break;
    }
    return std::clamp(t, 0.f, 1.f);
}

void PlaceAlong(RectLayout& r, SlideDirection dir, float from, float to) {
    bool horizontal = dir == SlideDirection::LeftToRight || dir == SlideDirection::RightToLeft;
    bool reversed = dir == SlideDirection::RightToLeft || dir == SlideDirection::TopToBottom;
    // Reversed directions mirror the span and swap its ends, so a stays the smaller: 0 to 0.3
    // becomes 0.7 to 1.
    float a = reversed ? 1 - to : from, b = reversed ? 1 - from : to;
    int axis = horizontal ? 0 : 1;
    r.anchorMin[axis] = a;
    r.anchorMax[axis] = b;
    // Across the slide axis the anchors span the whole parent, while offset and sizeDelta there
    // keep their authored values as margins.
    r.anchorMin[1 - axis] = 0;
    r.anchorMax[1 - axis] = 1;
    r.anchoredPosition[axis] = 0;
    r.sizeDelta[axis] = 0;
    r._hasWritten = false;  // the slider owns this rectangle's place
}

float Slider::Clean(float v) const {
    // The limits may be given in either order, so they are sorted first; std::clamp needs lo <=
    // hi.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Swapped limits work here too, as both differences change sign: from 10 to 0, a value of 7.5
    // gives -2.5 / -10 = 0.25.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetValue(float v) {
    float c = Clean(v);
    // Compared after cleaning, so dragging within one whole step stays silent: with wholeNumbers,
    // 3.2 on a value of 3 fires nothing.
    if (c == value) return;
    value = c;
    UpdateVisuals();
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clean(v);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectLayout* f = fillRect.get()) PlaceAlong(*f, direction, 0, t);
    if (RectLayout* h = handleRect.get()) {
        // The handle keeps its authored size; only its anchor moves along the slide axis.
        bool horizontal = direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft;
        bool reversed = direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom;
        int axis = horizontal ? 0 : 1;
        h->anchorMin[axis] = h->anchorMax[axis] = reversed ? 1 - t : t;
        h->anchoredPosition[axis] = 0;
        h->_hasWritten = false;
    }
}

// Placing both parts every frame picks up direct writes to value, the limits or direction.
void Slider::Update() {
    Selectable::Update();
    UpdateVisuals();
}

void Slider::SetFromPointer(glm::vec2 p) {
    if (!IsInteractable()) return;
    RectLayout* r = gameObject().GetComponent<RectLayout>();
    if (!r) return;
    SetNormalizedValue(FractionAlong(r->screenRect(), direction, p));
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base runs first to record the press and select the widget, then the value jumps to the
    // finger without waiting for a drag.
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e.position); }


}  // namespace rs
