/*
 * Holds each hero's purchase state and upgrade levels, and builds the starting roster with its
 * ability tables. The constructor leaves the tables empty, so SetUpgradeData or
 * AttachInitialTables must run before the value getters or ToString, whose at() calls throw on a
 * missing entry.
 */
#include "game/data/HeroData.h"

namespace rs {

HeroData::HeroData(bool isBuy, bool isSelect, int price, int lifesLevel, int damageLevel, int shieldLevel,
                   int rateLevel)
    : IsSelect(isSelect), IsBuy(isBuy), Price(price), LifesLevel(lifesLevel), DamageLevel(damageLevel),
      ShieldTimeLevel(shieldLevel), RateLevel(rateLevel) {}

// Replaces all four tables but leaves the levels alone, so each level must stay below the size of
// its new table.
void HeroData::SetUpgradeData(std::vector<UpgradeLevel<int>> lifes, std::vector<UpgradeLevel<int>> damage,
                              std::vector<UpgradeLevel<int>> shieldTime, std::vector<UpgradeLevel<float>> rate) {
    _lifesLevelsData = std::move(lifes);
    _damageLevelsData = std::move(damage);
    _shieldTimeLevelsData = std::move(shieldTime);
    _rateLevelsData = std::move(rate);
}

std::string HeroData::ToString() const {
    return "Lifes:" + std::to_string(LifesCount()) + " Damage:" + std::to_string(DamageCount());
}

// The first hero starts bought and selected at price 0, so a new roster has a playable choice; the
// others start locked.
std::vector<HeroData> HeroData::InitialRoster(bool withTables) {
    std::vector<HeroData> r{
        HeroData(true, true, 0, 0, 0, 0, 0),
        HeroData(false, false, 10000, 0, 0, 0, 0),
        HeroData(false, false, 20000, 0, 0, 0, 0),
        HeroData(false, false, 10000, 0, 0, 0, 0),
    };
    if (withTables) AttachInitialTables(r);
    return r;
}

// Tables go by position, so the roster order must not change; the size checks allow a shorter
// roster, and entries past the fourth are left alone. Each pair is a value and its price, with the
// starting level at 0. For the first hero, LifesLevel 2 selects I(5, 600), so LifesCount gives 5.
void HeroData::AttachInitialTables(std::vector<HeroData>& r) {
    using I = UpgradeLevel<int>;
    using F = UpgradeLevel<float>;
    // Prices are as designed, including the three steps that cost no more than the one before.
    if (r.size() > 0)
        r[0].SetUpgradeData({I(3, 0), I(4, 350), I(5, 600), I(6, 850)}, {I(1, 0), I(2, 550)}, {I(4, 0), I(5, 300)},
                            {F(1.0f, 0), F(1.5f, 750), F(1.8f, 1000)});
    if (r.size() > 1)
        r[1].SetUpgradeData({I(6, 0), I(7, 950), I(8, 1300), I(10, 1500)}, {I(1, 0), I(2, 1200), I(3, 2500)},
                            {I(4, 0), I(5, 800), I(6, 2000), I(7, 1300)}, {F(1.5f, 0), F(2.0f, 1500), F(2.3f, 2500)});
    if (r.size() > 2)
        r[2].SetUpgradeData({I(9, 0), I(10, 2200), I(11, 3500), I(12, 5000)},
                            {I(3, 0), I(4, 2500), I(5, 5000), I(6, 8000)}, {I(5, 0), I(6, 2450), I(7, 3100)},
                            {F(2.0f, 0), F(3.5f, 5500), F(4.0f, 1000)});
    if (r.size() > 3)
        r[3].SetUpgradeData({I(4, 0), I(5, 3000), I(6, 5000), I(7, 5000)},
                            {I(3, 0), I(4, 4000), I(5, 7000), I(6, 10000)}, {I(4, 0), I(5, 1200), I(6, 2300)},
                            {F(1.0f, 0), F(1.5f, 10000)});
}

int HeroData::SelectedIndex(const std::vector<HeroData>& roster) {
    // An empty roster also gives 0, so check its size before using the index.
    int index = 0;
    for (std::size_t i = 0; i < roster.size(); ++i)
        if (roster[i].IsSelect) index = int(i);
    return index;
}

}  // namespace rs
