#include "game/ui/level/DoubleClickController.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace rs {
RS_REGISTER(DoubleClickController)

void DoubleClickController::Reflect(TypeBuilder<DoubleClickController>& t) {
    t.Required(RS_FIELD(_guideButton)).Field(RS_FIELD(_avaliable));
}

void DoubleClickController::Start() {
    if (_guideHooked) return;
    _guideHooked = true;
    Ref<Button> guide = _guideButton;
    DoubleClickAction += [guide] {
        if (Button* b = guide.get()) b->Press();
    };
}

void DoubleClickController::OnPointerClick(PointerEventData&) { Tap(Time::unscaledTime); }

void DoubleClickController::Tap(double now) {
    if (!_avaliable) return;
    _timeFirstClick = _timeSecondClick;
    _timeSecondClick = now;
    // A hair of slack so that exactly 300 ms still counts despite float clocks.
    if (_timeSecondClick - _timeFirstClick <= DOUBLE_CLICK_SECONDS + 1e-6) {
        _timeSecondClick = -1e9;  // used up: the next tap starts a new pair
        DoubleClickAction.Invoke();
    }
}

}  // namespace rs
