#include "game/track/BrightnesChanger.h"

namespace rs {
RS_REGISTER(BrightnesChanger)

void BrightnesChanger::Reflect(TypeBuilder<BrightnesChanger>& t) {
    t.Field("_material", &BrightnesChanger::_material)
        .Field("_minValue", &BrightnesChanger::_minValue)
        .Field("_maxValue", &BrightnesChanger::_maxValue)
        .Field("_step", &BrightnesChanger::_step)
        .Field("_waitTime", &BrightnesChanger::_waitTime);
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
