/*
 * Keeps a value in 0..1 and turns it into the handle's span on the track, and a finger's place
 * back into a value. Pointer input goes through SetValue, which notifies listeners only when the
 * clamped value differs.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>

namespace rs {

void Scrollbar::Reflect(TypeBuilder<Scrollbar>& t) {
    t.Base<Selectable>()
        .Field(RS_FIELD(value))
        .Field(RS_FIELD(size))
        .Enum(RS_FIELD(direction), {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"})
        .Field(RS_FIELD(handleRect));
}

void Scrollbar::SetValue(float v) {
    v = std::clamp(v, 0.f, 1.f);
    if (v == value) return;
    value = v;
    UpdateVisuals();
    onValueChanged.Invoke(value);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value = std::clamp(v, 0.f, 1.f);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    if (RectLayout* h = handleRect.get()) {
        float s = std::clamp(size, 0.f, 1.f);
        // The handle travels only the part of the track it does not cover: value 0.5 with size 0.2
        // spans 0.4 to 0.6.
        float from = value * (1 - s);
        PlaceAlong(*h, direction, from, from + s);
    }
}

// Repeated every frame because size and value are public and ScrollRect writes size directly.
void Scrollbar::Update() {
    Selectable::Update();
    UpdateVisuals();
}

void Scrollbar::SetFromPointer(glm::vec2 p) {
    if (!IsInteractable()) return;
    RectLayout* r = gameObject().GetComponent<RectLayout>();
    if (!r) return;
    // Centre the handle on the finger.
    float s = std::clamp(size, 0.f, 0.999f);
    float t = FractionAlong(r->screenRect(), direction, p);
    SetValue((t - s / 2) / (1 - s));
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Scrollbar::OnDrag(PointerEventData& e) { SetFromPointer(e.position); }


}  // namespace rs
