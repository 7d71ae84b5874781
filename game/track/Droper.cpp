#include "game/track/Droper.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <cmath>

namespace rs {
RS_REGISTER(Droper)

namespace {
// Chances written as decimals rarely add up to 1 exactly in floating point (0.7 + 0.2 + 0.1).
constexpr float SUM_TOLERANCE = 1e-4f;
}  // namespace

std::string Droper::Validate() const {
    float sum = 0;
    for (float c : _dropChanse) sum += c;
    if (std::abs(sum - 1.0f) > SUM_TOLERANCE) return "The sum of changes is not equal to 1";
    if (_dropItems.size() != _dropChanse.size()) return "The count of dropItems not equal a count items of dropChanse";
    if (_dropItemIndex < -1 || _dropItemIndex >= int(_dropItems.size())) return "The drop index is not variable";
    return {};
}

void Droper::Start() {
    std::string why = Validate();
    if (!why.empty()) Log::Error("{} ({})", why, gameObject().name());
}

int Droper::ChooseIndex(float r) const {
    int n = int(std::min(_dropItems.size(), _dropChanse.size()));
    if (n == 0) return -1;
    float sum = 0;
    for (int i = 0; i < n - 1; ++i) {
        sum += _dropChanse[std::size_t(i)];
        if (sum >= r) return i;
    }
    return n - 1;  // the last item takes whatever remains
}

void Droper::DropItem() {
    if (NotDrop) return;
    if (_dropItemIndex != -1) {
        Drop(_dropItemIndex);
        return;
    }
    Drop(ChooseIndex(Random::Value()));
}

void Droper::Drop(int index) {
    // Lists that failed the start-up check drop nothing rather than read past their end.
    if (index < 0 || index >= int(_dropItems.size())) return;
    GameObject* tpl = _dropItems[std::size_t(index)].get();
    if (!tpl) return;
    NotDrop = true;
    GameObject* item = Instantiate(*tpl, transform().position(), tpl->transform().rotation());
    if (!item->activeSelf()) item->SetActive(true);
    _dropped = item;
    rs::Destroy(item, ITEM_LIFETIME);
    _pauseRunning = true;
    StartRoutine(ClearNotDrop());
}

Routine Droper::ClearNotDrop() {
    co_await WaitSeconds{DROP_PAUSE};
    NotDrop = false;
    _pauseRunning = false;
}

void Droper::OnDisable() {
    // The pause belongs to this dropper's routine, which ends with it: if the dropper goes first
    // (its keg removed, its object hidden) the pause must not last for the rest of the level.
    if (_pauseRunning) NotDrop = false;
    _pauseRunning = false;
}

}  // namespace rs
