#include "game/level/Trigger.h"

namespace rs {
RS_REGISTER(Trigger)

namespace {
// A receiver may destroy itself or others while we walk: work on a copy, skip the gone.
template <typename F>
void ForEach(const std::vector<Ref<Triggerable>>& list, F&& f) {
    auto copy = list;
    for (auto& r : copy)
        if (Triggerable* t = r.get(); t && !t->isDestroying()) f(*t);
}
}  // namespace

void Trigger::SetTriggerable(Triggerable* triggerable) { triggerables = {Ref<Triggerable>(triggerable)}; }

void Trigger::OnTriggerEnter(Collider& other) {
    ForEach(triggerables, [&](Triggerable& t) { t.OnTrigger(other, index); });
}
void Trigger::OnTriggerStay(Collider& other) {
    ForEach(triggerables, [&](Triggerable& t) { t.TriggerStay(other, index); });
}
void Trigger::OnTriggerExit(Collider& other) {
    ForEach(triggerables, [&](Triggerable& t) { t.TriggerExit(other, index); });
}

}  // namespace rs
