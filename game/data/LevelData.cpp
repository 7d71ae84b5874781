/*
 * Builds a level's record, either with its results or as an empty placeholder.
 */
#include "game/data/LevelData.h"

namespace rs {

LevelData::LevelData(int importantCountKills, int importantRemainingLifes, bool isBonusLevel, int countKills,
                     int remaningLifes, int levelIndex)
    : _levelIndex(levelIndex), _isBonusLevel(isBonusLevel), _importantCountKills(importantCountKills),
      _importantRemainingLifes(importantRemainingLifes), _countKills(countKills), _remaningLifes(remaningLifes) {}

// The counts keep their zero defaults, so CountStar gives 3 here; check NoData first.
LevelData::LevelData(int levelIndex) : _levelIndex(levelIndex), _noData(true) {}

}  // namespace rs
