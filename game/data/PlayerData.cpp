/*
 * Creates, changes and saves the one current PlayerData. GetPlayerData or ResetValues gathers the
 * Counters and the two item lists, and Install makes the result current before sorting out which
 * entries are still open. From then on counted deeds go through Count, which raises the lifetime
 * and daily value together, and then CheckAchieveIsDone, which announces entries that have just
 * become done. Purse changes take a separate path and raise only their own callbacks. These
 * changes stay in memory until SaveData writes them.
 */
#include "game/data/PlayerData.h"

#include "engine/services/Prefs.h"
#include "game/data/Serializator.h"

#include <algorithm>

namespace rs {
namespace {

std::unique_ptr<PlayerData> _playerData;
// Singletons replaced by ResetValues stay alive: components that still hold one (and remove their
// handlers from it when destroyed) must not touch freed memory.
std::vector<std::unique_ptr<PlayerData>> retired;

// The counters' keys, in AchieveType order.
constexpr DataName kTotalKeys[ACHIEVE_TYPE_COUNT] = {DataName::KillsCount, DataName::ShieldUseCount,
                                                     DataName::ContiuneCount, DataName::KegsBlowUp,
                                                     DataName::MinesBlowUp, DataName::DistanceSum};

constexpr int STARTING_USUAL_CRYSTALS = 1000;
constexpr int STARTING_ELECTRO_CRYSTALS = 1;

// A purse that was never stored is the starting one: older builds marked the launch before they
// stored it, and a stop in between left the key unwritten.
int StoredPurse(DataName name, int starting) {
    // HasKey tells a missing purse from one stored as 0: a player who spent all usual crystals
    // loads 0, not 1000.
    if (!Prefs::HasKey(Serializator::Names()[std::size_t(name)])) return starting;
    return Serializator::DeSerializeData(name);
}

}  // namespace

// The array positions follow AchieveType order, the same as kTotalKeys, so totals[2] is what was
// read under ContiuneCount. A new or moved type needs the same change in the key table, here, and
// in the switches of Count, TotalOf and DailyOf.
PlayerData::PlayerData(const Counters& c, AchieveList achieves, QuestList quests)
    : _countUsualCrystals(c.usual), _countElectroCrystals(c.electro), _killsCount(c.totals[0]),
      _shieldUseCount(c.totals[1]), _continueCount(c.totals[2]), _kegsBlowUpCount(c.totals[3]),
      _minesBlowUpCount(c.totals[4]), _distanceSum(c.totals[5]), _killsCountDaily(c.daily[0]),
      _shieldUseCountDaily(c.daily[1]), _continueCountDaily(c.daily[2]), _kegsBlowUpCountDaily(c.daily[3]),
      _minesBlowUpCountDaily(c.daily[4]), _distanceSumDaily(c.daily[5]), _achieveItemDatas(std::move(achieves)),
      _dailyQuestsItemDatas(std::move(quests)) {}

PlayerData& PlayerData::Install(std::unique_ptr<PlayerData> p) {
    // Only the owning pointer moves, so references handed out earlier stay valid but now lead to
    // an instance that is no longer current.
    if (_playerData) retired.push_back(std::move(_playerData));
    _playerData = std::move(p);
    // Done() of each entry asks the singleton, so it must be in place first.
    _playerData->AchievementsInit();
    return *_playerData;
}

PlayerData& PlayerData::GetPlayerData() {
    bool first = false;
    {
        // The launch mark and the starting purse land in one transaction: a stop between them left
        // a player who was no longer new and had no crystals.
        Prefs::Batch batch;
        first = Serializator::IsFirstLaunching();
        // With an instance already in memory the starting amounts are not written, since its own
        // purse is what SaveData will store.
        if (first && !_playerData) {
            Serializator::Serialize(DataName::CountCrystals, STARTING_USUAL_CRYSTALS);
            Serializator::Serialize(DataName::CountECrystals, STARTING_ELECTRO_CRYSTALS);
        }
    }
    if (_playerData) return *_playerData;
    Counters c;
    c.usual = StoredPurse(DataName::CountCrystals, STARTING_USUAL_CRYSTALS);
    c.electro = StoredPurse(DataName::CountECrystals, STARTING_ELECTRO_CRYSTALS);
    for (int i = 0; i < ACHIEVE_TYPE_COUNT; ++i) {
        c.totals[i] = Serializator::DeSerializeData(kTotalKeys[i]);
        c.daily[i] = Serializator::DeSerializeDailyData(kTotalKeys[i]);
    }
    return Install(std::unique_ptr<PlayerData>(
        new PlayerData(c, Serializator::AchievementItemsInitData(), Serializator::DailyQuestItemsInitData())));
}

PlayerData& PlayerData::ResetValues() {
    // The store is reset before the two lists are built from it, and the counters begin at zero
    // instead of being read back.
    Serializator::ResetValues();
    Counters c;
    c.usual = STARTING_USUAL_CRYSTALS;
    c.electro = STARTING_ELECTRO_CRYSTALS;
    PlayerData& p = Install(std::unique_ptr<PlayerData>(
        new PlayerData(c, Serializator::AchievementItemsInitData(), Serializator::DailyQuestItemsInitData())));
    p.SaveData();
    return p;
}

// Frees the retired instances too, so it must not run while a component still holds one or has a
// handler to remove from it.
void PlayerData::ResetStatics() {
    _playerData.reset();
    retired.clear();
}

// The whole action is raised, not just the new callback, so listeners added earlier receive the
// current total again. The new callback first runs before the caller has its token, so it can't
// unsubscribe itself in that call.
ActionToken PlayerData::SetChangeCounUCystal(std::function<void(int)> callback) {
    ActionToken t = _changeCountUsualCrystalAction += std::move(callback);
    _changeCountUsualCrystalAction.Invoke(_countUsualCrystals);
    return t;
}

ActionToken PlayerData::SetChangeCounECrystal(std::function<void(int)> callback) {
    ActionToken t = _changeCountElectroCrystalAction += std::move(callback);
    _changeCountElectroCrystalAction.Invoke(_countElectroCrystals);
    return t;
}

void PlayerData::AddUsualCrystals(int n) {
    _countUsualCrystals += n;
    _changeCountUsualCrystalAction.Invoke(_countUsualCrystals);
}

void PlayerData::AddElectroCrystal(int n) {
    _countElectroCrystals += n;
    _changeCountElectroCrystalAction.Invoke(_countElectroCrystals);
}

// Spending the exact balance is allowed: with 1000 crystals a price of 1000 leaves 0 and returns
// true, while 1001 returns false with the purse untouched and no callback raised.
bool PlayerData::SpendUsualCrystals(int n) {
    if (_countUsualCrystals < n) return false;
    _countUsualCrystals -= n;
    _changeCountUsualCrystalAction.Invoke(_countUsualCrystals);
    return true;
}

bool PlayerData::SpendElectroCrystals(int n) {
    if (_countElectroCrystals < n) return false;
    _countElectroCrystals -= n;
    _changeCountElectroCrystalAction.Invoke(_countElectroCrystals);
    return true;
}

// Kills, shields and continues go up by one per call whatever value says; kegs, mines and distance
// go up by value, so a call with value 3 counts 3 kegs.
void PlayerData::Count(AchieveType type, int value) {
    switch (type) {
        case AchieveType::EnemyKills: ++_killsCount; ++_killsCountDaily; break;
        case AchieveType::ShieldUse: ++_shieldUseCount; ++_shieldUseCountDaily; break;
        case AchieveType::ContinueUse: ++_continueCount; ++_continueCountDaily; break;
        case AchieveType::KegBlowUp: _kegsBlowUpCount += value; _kegsBlowUpCountDaily += value; break;
        case AchieveType::MinesBlowUp: _minesBlowUpCount += value; _minesBlowUpCountDaily += value; break;
        case AchieveType::DistanceSum: _distanceSum += value; _distanceSumDaily += value; break;
    }
}

void PlayerData::AddKill() {
    Count(AchieveType::EnemyKills, 1);
    // Handlers already see the raised count, and they run before this call's achievement check.
    KillAction.Invoke();
    CheckAchieveIsDone();
}

void PlayerData::CountShieldUse() {
    Count(AchieveType::ShieldUse, 1);
    CheckAchieveIsDone();
}

void PlayerData::CountContiuneUse() {
    Count(AchieveType::ContinueUse, 1);
    CheckAchieveIsDone();
}

void PlayerData::AddAchieveValue(AchieveType type, int value) {
    // Kills go through AddKill so that KillAction is raised for them too; value isn't passed on,
    // so one call is one kill.
    if (type == AchieveType::EnemyKills) {
        AddKill();
        return;
    }
    Count(type, value);
    CheckAchieveIsDone();
}

int PlayerData::TotalOf(AchieveType type) const {
    switch (type) {
        case AchieveType::EnemyKills: return _killsCount;
        case AchieveType::ShieldUse: return _shieldUseCount;
        case AchieveType::ContinueUse: return _continueCount;
        case AchieveType::KegBlowUp: return _kegsBlowUpCount;
        case AchieveType::MinesBlowUp: return _minesBlowUpCount;
        case AchieveType::DistanceSum: return _distanceSum;
    }
    // Reached when type matches no case, as a number cast from a stored record may; it counts as
    // zero.
    return 0;
}

int PlayerData::DailyOf(AchieveType type) const {
    switch (type) {
        case AchieveType::EnemyKills: return _killsCountDaily;
        case AchieveType::ShieldUse: return _shieldUseCountDaily;
        case AchieveType::ContinueUse: return _continueCountDaily;
        case AchieveType::KegBlowUp: return _kegsBlowUpCountDaily;
        case AchieveType::MinesBlowUp: return _minesBlowUpCountDaily;
        case AchieveType::DistanceSum: return _distanceSumDaily;
    }
    return 0;
}

// Entries already done at this point are left out, so this instance does not announce them. The
// open lists share their entries with the full lists, so dropping one later doesn't destroy it. A
// quest stays open until both of its conditions hold.
void PlayerData::AchievementsInit() {
    _achieveItemsNotDone.clear();
    for (auto& a : _achieveItemDatas)
        if (!a->Done()) _achieveItemsNotDone.push_back(a);
    _dailyQuestsItemsNotDone.clear();
    for (auto& q : _dailyQuestsItemDatas)
        if (!(q->Done() && q->Done2())) _dailyQuestsItemsNotDone.push_back(q);
}

void PlayerData::CheckAchieveIsDone() {
    // Take the done entries out first: a handler may count again and re-enter this check.
    AchieveList doneA;
    // Erasing while collecting makes each announcement happen once: a nested check started by a
    // handler no longer finds the entry.
    std::erase_if(_achieveItemsNotDone, [&](const auto& a) {
        if (!a->Done()) return false;
        doneA.push_back(a);
        return true;
    });
    QuestList doneQ;
    std::erase_if(_dailyQuestsItemsNotDone, [&](const auto& q) {
        if (!(q->Done() && q->Done2())) return false;
        doneQ.push_back(q);
        return true;
    });
    for (auto& a : doneA) AchieveDoneAction.Invoke(a->Subscription(), a->GiftCrystalsCount());
    for (auto& q : doneQ) AchieveDoneAction.Invoke(q->Header(), q->GiftCrystalsCount());
}

void PlayerData::SaveData() {
    {
        Prefs::Batch batch;  // fourteen keys, one transaction
        Serializator::Serialize(DataName::CountCrystals, _countUsualCrystals);
        Serializator::Serialize(DataName::CountECrystals, _countElectroCrystals);
        Serializator::Serialize(DataName::KillsCount, _killsCount);
        Serializator::Serialize(DataName::ContiuneCount, _continueCount);
        Serializator::Serialize(DataName::ShieldUseCount, _shieldUseCount);
        Serializator::Serialize(DataName::KegsBlowUp, _kegsBlowUpCount);
        Serializator::Serialize(DataName::MinesBlowUp, _minesBlowUpCount);
        Serializator::Serialize(DataName::DistanceSum, _distanceSum);
        Serializator::SerializeDaily(DataName::KillsCount, _killsCountDaily);
        Serializator::SerializeDaily(DataName::ContiuneCount, _continueCountDaily);
        Serializator::SerializeDaily(DataName::ShieldUseCount, _shieldUseCountDaily);
        Serializator::SerializeDaily(DataName::KegsBlowUp, _kegsBlowUpCountDaily);
        Serializator::SerializeDaily(DataName::MinesBlowUp, _minesBlowUpCountDaily);
        Serializator::SerializeDaily(DataName::DistanceSum, _distanceSumDaily);
    }
    // A failed achievements write ends the save here (the quests are not written either), but is
    // reported rather than thrown into the game loop.
    try {
        // The batch has closed by now, so the purse and counters don't depend on how this write
        // ends.
        Serializator::SerializeAchievements();
    } catch (const std::exception& e) {
        Serializator::Report(e, "PlayerData.SaveData");
        return;
    }
    Serializator::SerializeDailyAchieves();
}

}  // namespace rs
