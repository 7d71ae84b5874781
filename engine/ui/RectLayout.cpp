#include "engine/ui/RectLayout.h"

namespace rs {

RectPlacement PlaceRect(const RectAnchors& s, const Rect& parent) {
    glm::vec2 psize = parent.size();
    glm::vec2 aMin = parent.min + s.anchorMin * psize;
    glm::vec2 aMax = parent.min + s.anchorMax * psize;
    RectPlacement r;
    r.size = glm::max(glm::vec2(0), aMax - aMin + s.sizeDelta);
    // The reference point moves with the pivot, so a stretched element with a zero offset fills
    // its anchors whatever its pivot.
    glm::vec2 ref = aMin + (aMax - aMin) * s.pivot;
    // The rectangle spans [position − pivot·size, position + (1 − pivot)·size].
    r.localPosition = ref + s.anchoredPosition;
    return r;
}

void RectLayout::Reflect(TypeBuilder<RectLayout>& t) {
    t.Field(RS_FIELD(anchorMin))
        .Field(RS_FIELD(anchorMax))
        .Field(RS_FIELD(pivot))
        .Field(RS_FIELD(anchoredPosition))
        .Field(RS_FIELD(sizeDelta));
}

void RectLayout::SetAnchors(const RectAnchors& s) {
    anchorMin = s.anchorMin;
    anchorMax = s.anchorMax;
    pivot = s.pivot;
    anchoredPosition = s.anchoredPosition;
    sizeDelta = s.sizeDelta;
}

void RectLayout::Stretch(glm::vec4 in) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(in.x + in.z), -(in.y + in.w)};
    anchoredPosition = {(in.x - in.z) / 2, (in.y - in.w) / 2};
}

void RectLayout::Anchor(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivotAt) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    anchoredPosition = position;
    sizeDelta = size;
}


}  // namespace rs
