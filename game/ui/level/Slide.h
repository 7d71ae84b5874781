#pragma once
// Small helpers of the level interface: where a widget sits, slides between places, timers.
// A widget's place is its anchored position (its RectLayout's), so places survive any screen
// shape; an object without a RectLayout uses its local position.
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"

#include <functional>

namespace rs::slide {

glm::vec3 PlaceOf(const GameObject& go);
void SetPlace(GameObject& go, glm::vec3 place);
// Moves the widget to `place` over `seconds`, in real time when `unscaled`. Replaces a slide
// already running on the same widget.
TweenHandle To(GameObject& go, glm::vec3 place, float seconds, bool unscaled);
// Runs `fn` after `seconds` unless `alive` has turned false by then.
TweenHandle After(float seconds, bool unscaled, std::function<bool()> alive, std::function<void()> fn);
// Shows or hides the object a reference points at, if it is still there.
void Show(const Ref<GameObject>& go, bool on);

}  // namespace rs::slide
