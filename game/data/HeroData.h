#pragma once
// One hero of the roster: purchase state, ability levels and the four ability tables.
// The levels index the tables; callers only raise a level whose next step exists.
#include "game/data/UpgradeLevel.h"

#include <string>
#include <vector>

namespace rs {

class HeroData {
public:
    HeroData(bool isBuy, bool isSelect, int price, int lifesLevel, int damageLevel, int shieldLevel, int rateLevel);

    void SetUpgradeData(std::vector<UpgradeLevel<int>> lifes, std::vector<UpgradeLevel<int>> damage,
                        std::vector<UpgradeLevel<int>> shieldTime, std::vector<UpgradeLevel<float>> rate);

    // Stored properties.
    bool IsSelect = false;
    bool IsBuy = false;
    int Price = 0;
    int LifesLevel = 0;
    int DamageLevel = 0;
    int ShieldTimeLevel = 0;
    int RateLevel = 0;

    const std::vector<UpgradeLevel<int>>& GetLifesLevelsData() const { return _lifesLevelsData; }
    const std::vector<UpgradeLevel<int>>& GetDamageLevelsData() const { return _damageLevelsData; }
    const std::vector<UpgradeLevel<int>>& GetShieldTimeLevelsData() const { return _shieldTimeLevelsData; }
    const std::vector<UpgradeLevel<float>>& GetRateLevelsData() const { return _rateLevelsData; }

    int LifesCount() const { return _lifesLevelsData.at(std::size_t(LifesLevel)).GetValue(); }
    int DamageCount() const { return _damageLevelsData.at(std::size_t(DamageLevel)).GetValue(); }
    int ShieldTimeCount() const { return _shieldTimeLevelsData.at(std::size_t(ShieldTimeLevel)).GetValue(); }
    float RateCount() const { return _rateLevelsData.at(std::size_t(RateLevel)).GetValue(); }
    int MaxLifesCount() const { return Last(_lifesLevelsData).GetValue(); }
    int MaxDamageCount() const { return Last(_damageLevelsData).GetValue(); }
    int MaxShieldTime() const { return Last(_shieldTimeLevelsData).GetValue(); }
    float MaxRateValue() const { return Last(_rateLevelsData).GetValue(); }

    std::string ToString() const;

    // The roster a fresh install starts with; withTables attaches the built-in ability tables.
    static std::vector<HeroData> InitialRoster(bool withTables);
    static void AttachInitialTables(std::vector<HeroData>& roster);
    // The hero the player chose: the last one marked selected (a save may mark several), 0 when
    // none is.
    static int SelectedIndex(const std::vector<HeroData>& roster);

    friend bool operator==(const HeroData&, const HeroData&) = default;

private:
    template <typename T>
    static const T& Last(const std::vector<T>& v) { return v.at(v.size() - 1); }  // throws on an empty table

    std::vector<UpgradeLevel<int>> _lifesLevelsData;
    std::vector<UpgradeLevel<int>> _damageLevelsData;
    std::vector<UpgradeLevel<int>> _shieldTimeLevelsData;
    std::vector<UpgradeLevel<float>> _rateLevelsData;
};

}  // namespace rs
