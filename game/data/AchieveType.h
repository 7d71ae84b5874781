#pragma once
// The six counted actions; stored in saves as their 32-bit value.
#include <cstdint>

namespace rs {

enum class AchieveType : std::int32_t {
    EnemyKills = 0,
    ShieldUse = 1,
    ContinueUse = 2,
    KegBlowUp = 3,
    MinesBlowUp = 4,
    DistanceSum = 5,
};

constexpr int ACHIEVE_TYPE_COUNT = 6;

}  // namespace rs
