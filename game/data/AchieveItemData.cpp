/*
 * Measures an achievement against the shared player record and pays its reward there. GetCrystals
 * checks neither Done nor _giftGeted, so callers must test both first.
 */
#include "game/data/AchieveItemData.h"

#include "game/data/PlayerData.h"

namespace rs {

AchieveItemData::AchieveItemData(std::string header, std::string subscription, int giftCrystals, int count,
                                 AchieveType type)
    : _header(std::move(header)), _subscription(std::move(subscription)), _giftCrystals(giftCrystals), _count(count),
      _type(type) {}

bool AchieveItemData::Done() const { return PlayerData::GetPlayerData().TotalOf(_type) >= _count; }

void AchieveItemData::GetCrystals() {
    _giftGeted = true;
    PlayerData& p = PlayerData::GetPlayerData();
    p.AddUsualCrystals(_giftCrystals);
    // Listeners run before the save here, while a daily quest saves first.
    GetAction.Invoke();
    p.SaveData();
}

}  // namespace rs
