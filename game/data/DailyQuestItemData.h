#pragma once
// A daily quest: two goals on today's counters and a crystal reward collected once.
#include "engine/core/Action.h"
#include "game/data/AchieveType.h"

#include <memory>
#include <string>
#include <vector>

namespace rs {

class DailyQuestItemData {
public:
    DailyQuestItemData(std::string header, int giftCrystals, std::string description, std::string description2,
                       int count, int count2, AchieveType type, AchieveType type2);

    rs::Action<> GetAction;  // after the reward is collected; not stored

    const std::string& Header() const { return _header; }
    int GiftCrystalsCount() const { return _giftCrystals; }
    bool GiftGeted() const { return _giftGeted; }
    void GiftGeted(bool v) { _giftGeted = v; }
    const std::string& Description() const { return _description; }
    int Count() const { return _count; }
    AchieveType Type() const { return _type; }
    const std::string& Description2() const { return _description2; }
    int Count2() const { return _count2; }
    AchieveType Type2() const { return _type2; }

    bool Done() const;   // today's counter of the first goal's type has reached its target
    bool Done2() const;  // likewise for the second goal
    void GetCrystals();

    // Three new quests: 1 on types A and B, 2 on A and C, 3 on C and D, all four distinct.
    static std::vector<std::shared_ptr<DailyQuestItemData>> GetDaityQuestList();
    static int GetRandomValue(AchieveType type, int level);
    static std::string Descrypt(AchieveType type, int value);

    // Stored fields, in stored order.
    std::string _header;
    int _giftCrystals = 0;
    bool _giftGeted = false;
    std::string _description;
    int _count = 0;
    AchieveType _type = AchieveType::EnemyKills;
    std::string _description2;
    int _count2 = 0;
    AchieveType _type2 = AchieveType::EnemyKills;
};

}  // namespace rs
