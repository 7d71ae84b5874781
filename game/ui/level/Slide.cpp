/*
 * Reads and writes widget places and builds slides and timers on top of tweens. To goes through
 * PlaceOf and SetPlace, so a slide works the same with or without a RectLayout.
 */
#include "game/ui/level/Slide.h"

#include "engine/ui/RectLayout.h"

namespace rs::slide {

glm::vec3 PlaceOf(const GameObject& go) {
    if (auto* r = go.GetComponent<RectLayout>()) return {r->anchoredPosition, 0};
    return go.transform().localPosition();
}

void SetPlace(GameObject& go, glm::vec3 place) {
    if (auto* r = go.GetComponent<RectLayout>()) r->anchoredPosition = glm::vec2(place);
    else go.transform().setLocalPosition(place);
}

TweenHandle To(GameObject& go, glm::vec3 place, float seconds, bool unscaled) {
    // Killed before PlaceOf is read, so a replaced slide continues from where it had got to and
    // two tweens do not pull at one widget.
    Tween::Kill(&go);
    Ref<GameObject> ref(&go);
    TweenHandle h = Tween::Value(PlaceOf(go), place, seconds, [ref](glm::vec3 p) {
        if (GameObject* g = ref.get()) SetPlace(*g, p);
    });
    h.SetEase(Ease::OutCubic).SetTarget(&go).SetLink([ref] { return bool(ref.get()); }).SetIgnoreTimeScale(unscaled);
    return h;
}

TweenHandle After(float seconds, bool unscaled, std::function<bool()> alive, std::function<void()> fn) {
    // The tweened value is ignored; the tween serves purely as a clock for OnComplete.
    TweenHandle h = Tween::Value(0.f, 1.f, seconds, [](float) {});
    h.SetEase(Ease::Linear).SetIgnoreTimeScale(unscaled).SetLink(std::move(alive)).OnComplete(std::move(fn));
    return h;
}

void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get(); g && g->activeSelf() != on) g->SetActive(on);
}

}  // namespace rs::slide
