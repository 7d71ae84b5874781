#pragma once
// The integer and float keys of the preference store; Serializator::Names() gives each its key text.
#include <cstdint>

namespace rs {

enum class DataName : std::int32_t {
    CurrentLevel = 0,
    CountCrystals = 1,
    CountECrystals = 2,
    MaxCounLives = 3,
    IsFirstLaunching = 4,
    CurrentGuideIndex = 5,
    KillsCount = 6,
    ShieldUseCount = 7,
    ContiuneCount = 8,
    LvMusicVolume = 9,
    Sencetivity = 10,
    Quality = 11,
    ShowFPS = 12,
    IsReview = 13,
    SoundValue = 14,
    GameMode = 15,
    MaxScore = 16,
    KegsBlowUp = 17,
    MinesBlowUp = 18,
    DistanceSum = 19,
    DayQuestsGeneration = 20,
};

constexpr int DATA_NAME_COUNT = 21;

}  // namespace rs
