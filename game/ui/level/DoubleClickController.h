#pragma once
// DoubleClickController: turns taps on a screen element into double taps. Two taps at most
// DOUBLE_CLICK_SECONDS apart raise DoubleClickAction, and the pair is used up, so a third quick tap
// starts a new pair instead of making a second double tap. Taps are timed in real time, so a
// slowed or paused game still sees them.
#include "engine/core/Action.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/EventSystem.h"

namespace rs {

class Button;

class DoubleClickController : public Component, public IPointerClickHandler {
    RS_COMPONENT(DoubleClickController)
public:
    static constexpr double DOUBLE_CLICK_SECONDS = 0.3;

    Action<> DoubleClickAction;

    static void Reflect(TypeBuilder<DoubleClickController>& t);

    void Start() override;
    void OnPointerClick(PointerEventData& e) override;
    // One tap at `now` seconds (real time); the pointer handler passes the unscaled clock.
    void Tap(double now);

private:
    Ref<Button> _guideButton;  // optional: a double tap presses it
    bool _avaliable = true;
    double _timeFirstClick = -1e9;
    double _timeSecondClick = -1e9;
    bool _guideHooked = false;
};

}  // namespace rs
