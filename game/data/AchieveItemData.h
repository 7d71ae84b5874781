#pragma once
// An achievement: a goal on a lifetime total with a crystal reward collected once.
#include "engine/core/Action.h"
#include "game/data/AchieveType.h"

#include <string>

namespace rs {

class AchieveItemData {
public:
    AchieveItemData(std::string header, std::string subscription, int giftCrystals, int count, AchieveType type);

    rs::Action<> GetAction;  // after the reward is collected; not stored

    const std::string& Header() const { return _header; }
    const std::string& Subscription() const { return _subscription; }
    int GiftCrystalsCount() const { return _giftCrystals; }
    int Count() const { return _count; }
    AchieveType Type() const { return _type; }
    bool GiftGeted() const { return _giftGeted; }
    void GiftGeted(bool v) { _giftGeted = v; }
    void SetGIftGeted(bool v) { _giftGeted = v; }

    bool Done() const;    // the player's lifetime total for the type has reached the count
    void GetCrystals();   // pay the reward, mark it collected, announce, save

    // Stored fields, in stored order.
    std::string _header;
    std::string _subscription;
    int _giftCrystals = 0;
    int _count = 0;
    AchieveType _type = AchieveType::EnemyKills;
    bool _giftGeted = false;
};

}  // namespace rs
