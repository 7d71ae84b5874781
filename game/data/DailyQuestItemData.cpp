/*
 * Draws the daily quests, tests their goals against today's counters and pays their rewards.
 * GetDaityQuestList picks the types, and Make draws a target for each with GetRandomValue and
 * passes the same number to Descrypt, so text and stored count agree. GetCrystals checks neither
 * the goals nor _giftGeted, so callers must do it before paying.
 */
#include "game/data/DailyQuestItemData.h"

#include "engine/core/Random.h"
#include "game/data/PlayerData.h"

#include <fmt/format.h>

namespace rs {
namespace {

// A number from lo to hi, both included.
int Between(int lo, int hi) { return Random::Range(lo, hi + 1); }

// The upper bound is excluded, giving 0 to 5. The cast relies on the AchieveType values running
// from 0 without gaps, so a new type must also raise ACHIEVE_TYPE_COUNT.
AchieveType RandomType() { return AchieveType(Random::Range(0, ACHIEVE_TYPE_COUNT)); }

std::shared_ptr<DailyQuestItemData> Make(const char* header, int gift, AchieveType a, int levelA, AchieveType b,
                                         int levelB) {
    // Each target is drawn once and kept in a local, because a second draw for the text could give
    // another number.
    int ca = DailyQuestItemData::GetRandomValue(a, levelA);
    int cb = DailyQuestItemData::GetRandomValue(b, levelB);
    return std::make_shared<DailyQuestItemData>(header, gift, DailyQuestItemData::Descrypt(a, ca),
                                                DailyQuestItemData::Descrypt(b, cb), ca, cb, a, b);
}

}  // namespace

DailyQuestItemData::DailyQuestItemData(std::string header, int giftCrystals, std::string description,
                                       std::string description2, int count, int count2, AchieveType type,
                                       AchieveType type2)
    : _header(std::move(header)), _giftCrystals(giftCrystals), _description(std::move(description)), _count(count),
      _type(type), _description2(std::move(description2)), _count2(count2), _type2(type2) {}

bool DailyQuestItemData::Done() const { return PlayerData::GetPlayerData().DailyOf(_type) >= _count; }
bool DailyQuestItemData::Done2() const { return PlayerData::GetPlayerData().DailyOf(_type2) >= _count2; }

void DailyQuestItemData::GetCrystals() {
    _giftGeted = true;
    PlayerData& p = PlayerData::GetPlayerData();
    p.AddUsualCrystals(_giftCrystals);
    // The reward and the save are complete before listeners run, so changes they make to the
    // player record need a save of their own.
    p.SaveData();
    GetAction.Invoke();
}

// Four distinct types out of six always leave one to find, so the redraw loops can end. Types a
// and c each serve two quests on the same daily counter, so progress counts towards both. If a is
// EnemyKills, quest 1 asks for 10 to 20 kills and quest 2 for 60 to 70.
std::vector<std::shared_ptr<DailyQuestItemData>> DailyQuestItemData::GetDaityQuestList() {
    AchieveType a = RandomType();
    AchieveType b = RandomType();
    while (b == a) b = RandomType();
    auto q1 = Make("Quest 1", 100, a, 1, b, 1);
    AchieveType c = RandomType();
    while (c == a || c == b) c = RandomType();
    auto q2 = Make("Quest 2", 400, a, 2, c, 2);
    AchieveType d = RandomType();
    while (d == a || d == b || d == c) d = RandomType();
    auto q3 = Make("Quest 3", 1000, c, 3, d, 3);
    return {q1, q2, q3};
}

// Within each type the ranges rise with the level and don't overlap, so a shared type is harder in
// the later quest. The factor outside Between sets the step: 5 * Between(2, 4) gives 10, 15 or 20.
int DailyQuestItemData::GetRandomValue(AchieveType type, int level) {
    switch (type) {
        case AchieveType::EnemyKills:
            if (level == 1) return 5 * Between(2, 4);
            if (level == 2) return 10 * Between(6, 7);
            if (level == 3) return 10 * Between(15, 19);
            break;
        case AchieveType::ShieldUse:
            if (level == 1) return Between(2, 4);
            if (level == 2) return Between(5, 9);
            if (level == 3) return 5 * Between(2, 4);
            break;
        case AchieveType::ContinueUse:
            if (level == 1) return 2;
            if (level == 2) return Between(3, 4);
            if (level == 3) return 5;
            break;
        case AchieveType::KegBlowUp:
            if (level == 1) return 10 * Between(5, 9);
            if (level == 2) return 10 * Between(17, 19);
            if (level == 3) return 10 * Between(25, 29);
            break;
        case AchieveType::MinesBlowUp:
            if (level == 1) return Between(7, 14);
            if (level == 2) return 20;
            if (level == 3) return 10 * Between(3, 5);
            break;
        case AchieveType::DistanceSum:
            if (level == 1) return 2500;
            if (level == 2) return 1000 * Between(4, 5);
            if (level == 3) return 1000 * Between(11, 14);
            break;
    }
    // Reached for an unknown type or a level outside 1 to 3. As a target, -1 would be met by a
    // counter of 0.
    return -1;
}

std::string DailyQuestItemData::Descrypt(AchieveType type, int value) {
    const std::string v = std::to_string(value);
    switch (type) {
        case AchieveType::EnemyKills: return "Kill " + v + " enemies!";
        case AchieveType::ShieldUse: return "Use shield " + v + " times";
        case AchieveType::ContinueUse: return "Reborn " + v + " times";
        case AchieveType::KegBlowUp: return "Blow up keg " + v + " times";
        case AchieveType::MinesBlowUp: return "Blow up mine " + v + " times";
        // The division is done in float to keep the fraction: 2500 becomes "2.5K m".
        case AchieveType::DistanceSum: {
            // Shortest form that reads back as the same float ("1.5", "0.25").
            return "Run throw " + fmt::format("{}", float(value) / 1000.0f) + "K m";
        }
    }
    return "NONE";
}

}  // namespace rs
