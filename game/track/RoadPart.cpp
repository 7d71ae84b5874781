/*
 * Start adjusts a segment's children once, in three independent passes: hard obstacles, removed
 * platforms, then one random alternative. It reads the levels left by SetPeriodicity and
 * SetLevelHard, so both must be called before it runs.
 */
#include "game/track/RoadPart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <numeric>

namespace rs {
RS_REGISTER(RoadPart)

void RoadPart::Reflect(TypeBuilder<RoadPart>& t) {
    t.Field(RS_FIELD(IsCopy))
        .Field(RS_FIELD(_platformObjects))
        .Field(RS_FIELD(_randomObjects))
        .Field(RS_FIELD(_hardPlatformObjects))
        .Field(RS_FIELD(_levelsPeriodicity))
        .Field(RS_FIELD(_canPeriodicity))
        .Field(RS_FIELD(_periodicityLevel))
        .Field(RS_FIELD(_levelHard));
}

// A refused level leaves the old one in place, and Start still uses that one.
void RoadPart::SetPeriodicity(int periodicityLevel) {
    if (periodicityLevel >= 0 && _canPeriodicity) _periodicityLevel = periodicityLevel;
}

namespace {
void Show(const Ref<GameObject>& r, bool on) {
    if (GameObject* g = r.get()) g->SetActive(on);
}
}  // namespace

void RoadPart::Start() {
    // A copy already carries the children its original chose.
    if (IsCopy) return;
    IsCopy = true;

    // Hiding all first makes the result independent of what the template had switched on.
    for (auto& h : _hardPlatformObjects) Show(h, false);
    // Clamped at both ends: level 3 with two obstacles shows both, a negative level none.
    std::size_t hard = std::min(_hardPlatformObjects.size(), std::size_t(std::max(_levelHard, 0)));
    for (std::size_t i = 0; i < hard; ++i) Show(_hardPlatformObjects[i], true);

    // A level past the end of the list removes no platforms.
    if (_periodicityLevel >= 0 && _periodicityLevel < int(_levelsPeriodicity.size())) {
        // Distinct platforms: a partial shuffle of the indices. A count past the list removes all.
        std::vector<std::size_t> order(_platformObjects.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::size_t n = std::min(order.size(), std::size_t(std::max(_levelsPeriodicity[std::size_t(_periodicityLevel)], 0)));
        for (std::size_t i = 0; i < n; ++i) {
            // Draws from the unused tail: with 5 platforms and i = 2, j is 2 to 4, so no platform
            // is picked twice.
            std::size_t j = i + std::size_t(Random::Range(0, int(order.size() - i)));
            std::swap(order[i], order[j]);
            Show(_platformObjects[order[i]], false);
        }
    }

    if (!_randomObjects.empty()) {
        for (auto& r : _randomObjects) Show(r, false);
        Show(_randomObjects[std::size_t(Random::Range(0, int(_randomObjects.size())))], true);
    }
}

}  // namespace rs
