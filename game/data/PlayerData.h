#pragma once
// The player's purse and counted deeds: a process-wide singleton created from the preference store
// on first use and saved back by SaveData. It checks achievements and daily quests after every
// counted action and announces each that becomes done (the reward is collected separately).
#include "engine/core/Action.h"
#include "game/data/AchieveItemData.h"
#include "game/data/AchieveType.h"
#include "game/data/DailyQuestItemData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rs {

class PlayerData {
public:
    using AchieveList = std::vector<std::shared_ptr<AchieveItemData>>;
    using QuestList = std::vector<std::shared_ptr<DailyQuestItemData>>;

    static PlayerData& GetPlayerData();
    // Resets the whole saved state and returns the new singleton (the old one's listeners stay behind).
    static PlayerData& ResetValues();
    // Tests: drop every singleton so the next GetPlayerData starts from the store.
    static void ResetStatics();

    rs::Action<const std::string&, int> AchieveDoneAction;  // (text, gift crystals)
    rs::Action<> KillAction;

    // Add a purse listener, then raise the purse callback with the current total.
    ActionToken SetChangeCounUCystal(std::function<void(int)> callback);
    ActionToken SetChangeCounECrystal(std::function<void(int)> callback);
    void RemoveChangeCounUCystal(ActionToken t) { _changeCountUsualCrystalAction -= t; }
    void RemoveChangeCounECrystal(ActionToken t) { _changeCountElectroCrystalAction -= t; }

    void AddUsualCrystals(int n);
    void AddElectroCrystal(int n);
    bool SpendUsualCrystals(int n);
    bool SpendElectroCrystals(int n);

    void AddKill();
    void CountShieldUse();
    void CountContiuneUse();
    void AddAchieveValue(AchieveType type, int value);

    void SaveData();

    int CountUsualCrystals() const { return _countUsualCrystals; }
    int CountElectroCrystals() const { return _countElectroCrystals; }
    int KillsCount() const { return _killsCount; }
    int ShieldUseCount() const { return _shieldUseCount; }
    int ContinueCount() const { return _continueCount; }
    int KegsBlowUpCount() const { return _kegsBlowUpCount; }
    int MinesBlowUpCount() const { return _minesBlowUpCount; }
    int DistanceSum() const { return _distanceSum; }
    int KillsCountDaily() const { return _killsCountDaily; }
    int ShieldUseCountDaily() const { return _shieldUseCountDaily; }
    int ContinueCountDaily() const { return _continueCountDaily; }
    int KegsBlowUpCountDaily() const { return _kegsBlowUpCountDaily; }
    int MinesBlowUpCountDaily() const { return _minesBlowUpCountDaily; }
    int DistanceSumDaily() const { return _distanceSumDaily; }

    int TotalOf(AchieveType type) const;  // lifetime total of a counted action
    int DailyOf(AchieveType type) const;  // today's value of a counted action

    const AchieveList& AchieveItemDatas() const { return _achieveItemDatas; }
    const QuestList& DailyQuestsItemDatas() const { return _dailyQuestsItemDatas; }

private:
    struct Counters {
        int usual = 0, electro = 0;
        int totals[ACHIEVE_TYPE_COUNT] = {};
        int daily[ACHIEVE_TYPE_COUNT] = {};
    };
    PlayerData(const Counters& c, AchieveList achieves, QuestList quests);

    void AchievementsInit();
    void CheckAchieveIsDone();
    void Count(AchieveType type, int value);

    static PlayerData& Install(std::unique_ptr<PlayerData> p);

    rs::Action<int> _changeCountUsualCrystalAction;
    rs::Action<int> _changeCountElectroCrystalAction;
    int _countUsualCrystals = 0;
    int _countElectroCrystals = 0;
    int _killsCount = 0, _shieldUseCount = 0, _continueCount = 0, _kegsBlowUpCount = 0, _minesBlowUpCount = 0,
        _distanceSum = 0;
    int _killsCountDaily = 0, _shieldUseCountDaily = 0, _continueCountDaily = 0, _kegsBlowUpCountDaily = 0,
        _minesBlowUpCountDaily = 0, _distanceSumDaily = 0;
    AchieveList _achieveItemDatas;
    AchieveList _achieveItemsNotDone;
    QuestList _dailyQuestsItemDatas;
    QuestList _dailyQuestsItemsNotDone;
};

}  // namespace rs
