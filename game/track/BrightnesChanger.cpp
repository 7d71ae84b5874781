#include "game/track/BrightnesChanger.h"

namespace rs {
RS_REGISTER(BrightnesChanger)

void BrightnesChanger::Reflect(TypeBuilder<BrightnesChanger>& t) {
    t.Field(RS_FIELD(_material))
        .Field(RS_FIELD(_minValue))
        .Field(RS_FIELD(_maxValue))
        .Field(RS_FIELD(_step))
        .Field(RS_FIELD(_waitTime));
}

void BrightnesChanger::Start() {
    if (!_material.empty()) _materialPtr = Materials::Get(_material);
    _currentValue = _maxValue;
    StartRoutine(Pulse());
}

// One routine walks the downward and upward steps in turn (a fresh routine per step would only
// churn the scheduler).
Routine BrightnesChanger::Pulse() {
    bool down = true;
    while (true) {
        co_await WaitSeconds{_waitTime};
        if (down) {
            _currentValue -= _step;
            if (_currentValue < _minValue) {
                down = false;
                continue;
            }
        } else {
            _currentValue += _step;
            if (_currentValue > _maxValue) {
                down = true;
                continue;
            }
        }
        if (_materialPtr) _materialPtr->SetFloat(GLOW_POWER, _currentValue);
    }
}

}  // namespace rs
