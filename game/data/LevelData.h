#pragma once
// The record of a finished level and its star rule.
#include <string>

namespace rs {

class LevelData {
public:
    LevelData(int importantCountKills, int importantRemainingLifes, bool isBonusLevel, int countKills,
              int remaningLifes, int levelIndex);
    explicit LevelData(int levelIndex);  // placeholder for a level not yet finished

    // One star for finishing, one for the kills, one for the lives.
    int CountStar() const {
        return 1 + (_countKills >= _importantCountKills ? 1 : 0) + (_remaningLifes >= _importantRemainingLifes ? 1 : 0);
    }
    std::string KillsInfo() const { return std::to_string(_countKills) + "/" + std::to_string(_importantCountKills); }
    std::string LifesInfo() const {
        return std::to_string(_remaningLifes) + "/" + std::to_string(_importantRemainingLifes);
    }
    int KillsInfoInt() const { return _countKills; }
    // Not guarded: a level without enemies gives a non-finite ratio while still earning the kills star.
    float KillsCompleteValue() const { return float(_countKills) / float(_importantCountKills); }
    float LifesCompleteValue() const { return float(_remaningLifes) / float(_importantRemainingLifes); }
    int LevelIndex() const { return _levelIndex; }
    bool IsBonusLevel() const { return _isBonusLevel; }
    bool NoData() const { return _noData; }
    int CompareTo(const LevelData& other) const { return _levelIndex - other._levelIndex; }

    friend bool operator==(const LevelData&, const LevelData&) = default;

    // Stored fields, in stored order.
    int _levelIndex = 0;
    bool _isBonusLevel = false;
    int _importantCountKills = 0;
    int _importantRemainingLifes = 0;
    int _countKills = 0;
    int _remaningLifes = 0;
    bool _noData = false;
};

}  // namespace rs
