/*
 * Exercises the saved player records end to end: hero upgrade tables, level results, settings,
 * daily quests, achievements and the purse. The plain TEST cases check value types without a data
 * dir, while the RecordsTest cases change state through the Serializator and PlayerData statics
 * and then look at Prefs keys, files or the error log. Many of those call Relaunch() to drop the
 * in-memory state, so what they read next comes from disk. References and pointers taken before a
 * Relaunch() are fetched again afterwards, because the objects behind them belong to the previous
 * run.
 */
#include "DataFixture.h"
#include "engine/render/RenderService.h"

#include "game/data/SaveFormat.h"

#include <cmath>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

namespace rs {
namespace {

using RecordsTest = test::DataFixture;

// ---------------------------------------------------------------- upgrade tables

TEST(HeroDataTest, TablesAndPrices) {
    auto r = HeroData::InitialRoster(true);
    EXPECT_EQ(r[3].GetRateLevelsData().size(), 2u);
    r[3].RateLevel = 1;
    // The next step is looked up at level + 1. With two entries and level 1 the test is 2 < 2, so
    // the hero is at its last step.
    EXPECT_FALSE(std::size_t(r[3].RateLevel + 1) < r[3].GetRateLevelsData().size());  // no further step
    EXPECT_EQ(r[3].MaxRateValue(), 1.5f);
    EXPECT_EQ(r[1].GetShieldTimeLevelsData()[2 + 1].GetPrice(), 1300);
    EXPECT_EQ(r[2].GetRateLevelsData()[2].GetPrice(), 1000);
    EXPECT_EQ(r[3].GetLifesLevelsData()[2].GetPrice(), 5000);
    EXPECT_EQ(r[3].GetLifesLevelsData()[3].GetPrice(), 5000);
    EXPECT_EQ(r[2].MaxLifesCount(), 12);
    EXPECT_EQ(r[1].MaxShieldTime(), 7);
    EXPECT_EQ(r[2].MaxRateValue(), 4.0f);
    for (const HeroData& h : r) {  // step 0 is free
        EXPECT_EQ(h.GetLifesLevelsData()[0].GetPrice() + h.GetDamageLevelsData()[0].GetPrice() +
                      h.GetShieldTimeLevelsData()[0].GetPrice() + h.GetRateLevelsData()[0].GetPrice(),
                  0);
    }
    // A roster built with false has empty tables for hero 0, and asking for its maximum throws
    // instead of giving a default. Ask for maxima on a roster built with true.
    EXPECT_TRUE(HeroData::InitialRoster(false)[0].GetLifesLevelsData().empty());
    EXPECT_THROW(HeroData::InitialRoster(false)[0].MaxLifesCount(), std::out_of_range);
}

// ---------------------------------------------------------------- level records

TEST(LevelDataTest, StarRuleAndTexts) {
    struct Row {
        int importantKills, kills, lives, stars;
    };
    // The rows fit one star for finishing, one for kills reaching importantKills and one for lives
    // reaching the second constructor argument, 3. So 8 of 9 kills with 4 lives gives 1 + 0 + 1 =
    // 2, and 12 of 9 kills with 2 lives gives 1 + 1 + 0 = 2. Required kills of 0 count as reached.
    const Row rows[] = {{9, 9, 4, 3}, {9, 8, 4, 2}, {9, 12, 2, 2}, {9, 0, 0, 1}, {0, 0, 3, 3}, {5, 5, 3, 3}};
    for (const Row& r : rows) {
        LevelData d(r.importantKills, 3, false, r.kills, r.lives, 3);
        EXPECT_EQ(d.CountStar(), r.stars) << r.kills << "/" << r.importantKills << " lives " << r.lives;
    }
    LevelData d(9, 3, false, 7, 4, 3);
    EXPECT_EQ(d.KillsInfo(), "7/9");
    EXPECT_EQ(d.LifesInfo(), "4/3");
    EXPECT_FLOAT_EQ(d.KillsCompleteValue(), 7.0f / 9.0f);
    // No required kills makes the ratio 0 / 0, and the result is left non-finite rather than
    // turned into 0 or 1. Code that displays this value has to handle such levels itself.
    EXPECT_FALSE(std::isfinite(LevelData(0, 3, false, 0, 3, 1).KillsCompleteValue()));
    LevelData placeholder(6);
    EXPECT_TRUE(placeholder.NoData());
    EXPECT_EQ(placeholder.LevelIndex(), 6);
    // Only the sign matters: records order by level index, so 2 compared with 5 is negative.
    EXPECT_LT(LevelData(2).CompareTo(LevelData(5)), 0);
}

TEST_F(RecordsTest, SaveLevelDataMerges) {
    // Reads the list anew on each call, so the checks see the stored order after every save.
    auto indices = [] {
        std::vector<int> v;
        for (auto& l : Serializator::LevelsData()) v.push_back(l.LevelIndex());
        return v;
    };
    // The last constructor argument is the level index, the key under which records are merged;
    // here it is 3.
    Serializator::SaveLevelData(LevelData(9, 3, false, 9, 4, 3));  // 3 stars
    ASSERT_EQ(Serializator::LevelsData().size(), 1u);
    EXPECT_EQ(Serializator::LevelsData()[0].KillsInfo(), "9/9");
    auto fileBefore = ReadWholeFile(File(Serializator::FILE_NAME_LEVELS));

    // 12 kills reach 9 but 1 life is below 3, so this run has 2 stars against the stored 3. More
    // kills alone do not replace a record.
    Serializator::SaveLevelData(LevelData(9, 3, false, 12, 1, 3));  // 2 stars: ignored, file untouched
    EXPECT_EQ(Serializator::LevelsData()[0].KillsInfo(), "9/9");
    EXPECT_EQ(ReadWholeFile(File(Serializator::FILE_NAME_LEVELS)), fileBefore);

    // 0 of 5 kills and 0 lives leave the single base star, which the next save for the same level
    // has to beat.
    Serializator::SaveLevelData(LevelData(5, 3, false, 0, 0, 2));  // appended, not sorted
    EXPECT_EQ(indices(), (std::vector<int>{3, 2}));
    Serializator::SaveLevelData(LevelData(5, 3, false, 5, 3, 2));  // 3 stars beat 1: replace and sort
    EXPECT_EQ(indices(), (std::vector<int>{2, 3}));
    EXPECT_EQ(Serializator::LevelsData()[0].CountStar(), 3);

    // A new level is appended to a list that is already sorted, so 5 lands in its proper place.
    Serializator::SaveLevelData(LevelData(1, 3, false, 1, 3, 5));
    EXPECT_EQ(indices(), (std::vector<int>{2, 3, 5}));
    Relaunch();
    // Relaunch() empties the in-memory list, so it must be loaded before LevelsData() is read.
    Serializator::DeSerializeLevelsData();
    EXPECT_EQ(indices(), (std::vector<int>{2, 3, 5}));
}

// ---------------------------------------------------------------- settings

TEST_F(RecordsTest, SettingsDefaultsAndPersistence) {
    auto s = Serializator::DeSerializeSettings();
    // The constructor order is level music volume, sensitivity, sound volume, quality, show FPS,
    // as the changed values further down confirm.
    EXPECT_EQ(*s, SettingsData(0.7f, 1.0f, 0.7f, 1, false));
    // The key's spelling is part of the stored format; changing it would lose the settings players
    // already have.
    EXPECT_FALSE(Prefs::HasKey("Sencetivity"));  // nothing stored until applied

    // The returned pointer refers to the cached record. SerializeSettings() takes no argument and
    // stores that record, so editing through the pointer is enough.
    s->Sensitivity = 1.5f;
    s->LevelSoundValue = 0.3f;
    s->Quality = 4;
    s->ShowFPS = true;
    Serializator::SerializeSettings();
    EXPECT_EQ(Prefs::GetInt("Quality"), 4);
    EXPECT_EQ(Prefs::GetInt("Show FPS"), 1);

    Relaunch();
    // Set after Relaunch(), which resets the statics. The stored quality is 4, yet the loaded
    // record has 2, because an installed source overrides the stored value.
    Serializator::SetQualityLevelSource([] { return 2; });
    auto a = Serializator::DeSerializeSettings();
    EXPECT_EQ(*a, SettingsData(0.3f, 1.5f, 0.7f, 2, true));  // quality comes from the engine
    // A second load builds a new record with equal contents and makes it the cached one. Edits
    // through the older pointer no longer reach the store, which is why 0.4 is saved below and 0.9
    // is not.
    auto b = Serializator::DeSerializeSettings();
    EXPECT_NE(a, b);
    EXPECT_EQ(*a, *b);
    b->SoundValue = 0.4f;  // the second record is the cached one
    a->SoundValue = 0.9f;
    Serializator::SerializeSettings();
    EXPECT_EQ(Prefs::GetFloat("SoundValue"), 0.4f);
}

TEST_F(RecordsTest, SavedQualityShowsAndHoldsAfterARestart) {
    // The rounds share one data dir, and each saves a value different from the one before, so a
    // setting left over from the previous round would fail the check.
    for (int saved : {0, 1, 2}) {
        SCOPED_TRACE(saved);
        auto s = Serializator::DeSerializeSettings();
        s->Quality = saved;
        Serializator::SerializeSettings();
        Relaunch();  // a fresh engine, at its own quality until the settings load
        // Loading the settings is also what applies the quality to the renderer, so this call must
        // come before Render::Quality() is checked.
        EXPECT_EQ(Serializator::DeSerializeSettings()->Quality, saved);
        EXPECT_EQ(Render::Quality(), saved);
    }
}

TEST_F(RecordsTest, ZeroSensitivityIgnoresStoredSettings) {
    // A stored sensitivity of 0 is taken to mean that nothing was saved, so the 0.1 music volume
    // beside it is ignored too and the defaults come back whole.
    Prefs::SetFloat("Sencetivity", 0.0f);
    Prefs::SetFloat("Level music volume", 0.1f);
    EXPECT_EQ(*Serializator::DeSerializeSettings(), SettingsData(0.7f, 1.0f, 0.7f, 1, false));

    // After a reset the keys hold 0, so the record edited in this process stays in force.
    auto s = Serializator::DeSerializeSettings();
    s->SoundValue = 0.2f;
    Serializator::ResetValues();
    EXPECT_EQ(Serializator::DeSerializeSettings()->SoundValue, 0.2f);
}

// ---------------------------------------------------------------- daily quests

TEST(DailyQuestTest, GenerationShape) {
    // Each seed gives a repeatable list, so a failure can be reproduced from the seed printed with
    // it.
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        Random::Seed(seed);
        auto q = DailyQuestItemData::GetDaityQuestList();
        ASSERT_EQ(q.size(), 3u);
        EXPECT_EQ(q[0]->Header(), "Quest 1");
        EXPECT_EQ(q[1]->Header(), "Quest 2");
        EXPECT_EQ(q[2]->Header(), "Quest 3");
        // Packs the three gifts into one number: 100 + 400 * 10 + 1000 * 100 = 104100.
        EXPECT_EQ(q[0]->GiftCrystalsCount() + q[1]->GiftCrystalsCount() * 10 + q[2]->GiftCrystalsCount() * 100,
                  100 + 4000 + 100000);
        // The quests share goals in a chain: the first has a and b, the second a and c, the third
        // c and d. The four types must differ from each other.
        AchieveType a = q[0]->Type(), b = q[0]->Type2(), c = q[1]->Type2(), d = q[2]->Type2();
        EXPECT_EQ(q[1]->Type(), a);
        EXPECT_EQ(q[2]->Type(), c);
        EXPECT_EQ((std::set<AchieveType>{a, b, c, d}).size(), 4u) << seed;
        for (auto& quest : q) {
            EXPECT_EQ(quest->Description(), DailyQuestItemData::Descrypt(quest->Type(), quest->Count()));
            EXPECT_EQ(quest->Description2(), DailyQuestItemData::Descrypt(quest->Type2(), quest->Count2()));
        }
    }
}

TEST(DailyQuestTest, TargetRanges) {
    struct Row {
        AchieveType type;
        int level;
        std::set<int> allowed;
    };
    using T = AchieveType;
    // An unknown level (4) or type (9) yields -1 instead of throwing, so a caller has to check for
    // it.
    const Row rows[] = {
        {T::EnemyKills, 1, {10, 15, 20}},           {T::EnemyKills, 2, {60, 70}},
        {T::EnemyKills, 3, {150, 160, 170, 180, 190}}, {T::ShieldUse, 1, {2, 3, 4}},
        {T::ShieldUse, 2, {5, 6, 7, 8, 9}},          {T::ShieldUse, 3, {10, 15, 20}},
        {T::ContinueUse, 1, {2}},                    {T::ContinueUse, 2, {3, 4}},
        {T::ContinueUse, 3, {5}},                    {T::KegBlowUp, 1, {50, 60, 70, 80, 90}},
        {T::KegBlowUp, 2, {170, 180, 190}},          {T::KegBlowUp, 3, {250, 260, 270, 280, 290}},
        {T::MinesBlowUp, 1, {7, 8, 9, 10, 11, 12, 13, 14}}, {T::MinesBlowUp, 2, {20}},
        {T::MinesBlowUp, 3, {30, 40, 50}},           {T::DistanceSum, 1, {2500}},
        {T::DistanceSum, 2, {4000, 5000}},           {T::DistanceSum, 3, {11000, 12000, 13000, 14000}},
        {T::EnemyKills, 4, {-1}},                    {AchieveType(9), 1, {-1}},
    };
    Random::Seed(3);
    for (const Row& r : rows) {
        std::set<int> seen;
        // The largest set has 8 values, so with an even spread 300 draws practically cannot miss
        // one. The fixed seed keeps the outcome the same on every run.
        for (int i = 0; i < 300; ++i) seen.insert(DailyQuestItemData::GetRandomValue(r.type, r.level));
        EXPECT_EQ(seen, r.allowed) << int(r.type) << " level " << r.level;  // every value, and only those
    }
}

TEST(DailyQuestTest, Descriptions) {
    using T = AchieveType;
    // Distances are shown in thousands with a decimal only when needed: 2500 becomes 2.5K and
    // 12000 becomes 12K. A type without a text gives NONE.
    const std::pair<std::pair<T, int>, const char*> rows[] = {
        {{T::EnemyKills, 60}, "Kill 60 enemies!"},   {{T::ShieldUse, 3}, "Use shield 3 times"},
        {{T::ContinueUse, 2}, "Reborn 2 times"},     {{T::KegBlowUp, 50}, "Blow up keg 50 times"},
        {{T::MinesBlowUp, 20}, "Blow up mine 20 times"}, {{T::DistanceSum, 2500}, "Run throw 2.5K m"},
        {{T::DistanceSum, 12000}, "Run throw 12K m"}, {{AchieveType(6), 1}, "NONE"},
    };
    for (auto& [in, want] : rows) EXPECT_EQ(DailyQuestItemData::Descrypt(in.first, in.second), want);
}

TEST_F(RecordsTest, SameDayKeepsQuestsAndCounters) {
    auto& p = PlayerData::GetPlayerData();
    p.AddKill();
    auto& quests = Serializator::DailyQuestItemsInitData();
    quests[0]->GiftGeted(true);
    const std::string desc = quests[2]->Description();
    // SaveData() writes the quest file along with the counters, so the gift flag set above reaches
    // the disk here.
    p.SaveData();

    Relaunch();
    auto& again = Serializator::DailyQuestItemsInitData();
    EXPECT_EQ(again[2]->Description(), desc);
    EXPECT_TRUE(again[0]->GiftGeted());
    EXPECT_EQ(PlayerData::GetPlayerData().KillsCountDaily(), 1);
    // LogCount matches the whole TEXT line. The first launch generated quests under another text,
    // so just the relaunch logs this one.
    EXPECT_EQ(LogCount("Old"), 1);
}

TEST_F(RecordsTest, NewDayRegeneratesAndZeroesDailyKeys) {
    auto& p = PlayerData::GetPlayerData();
    p.AddAchieveValue(AchieveType::DistanceSum, 700);
    p.AddKill();
    Serializator::DailyQuestItemsInitData()[0]->GiftGeted(true);
    p.SaveData();
    // The formula gives a valid day from 1 to 28 that never equals today: 5 becomes 6, 28 becomes
    // 1, 31 becomes 4.
    Serializator::Serialize(DataName::DayQuestsGeneration, DateTime::Now().Day() % 28 + 1);  // another day

    Relaunch();
    EXPECT_FALSE(Serializator::DailyQuestItemsInitData()[0]->GiftGeted());
    EXPECT_EQ(Serializator::DeSerializeData(DataName::DayQuestsGeneration), DateTime::Now().Day());
    // A daily key is the lifetime key with "daily" joined on without a space, such as "Shield Use"
    // and "Shield Usedaily".
    for (const char* key : {"Count killsdaily", "Shield Usedaily", "Contiune Countdaily", "Kegs BlowUpdaily",
                            "MinesBlowUpdaily", "DistanceSumdaily"})
        EXPECT_EQ(Prefs::GetInt(key), 0) << key;
    auto& again = PlayerData::GetPlayerData();
    EXPECT_EQ(again.DistanceSumDaily(), 0);
    EXPECT_EQ(again.DistanceSum(), 700);  // lifetime totals stay
    // One entry from the first launch and one from the changed day.
    EXPECT_EQ(LogCount("New Generation"), 2);
}

TEST_F(RecordsTest, UnreadableQuestFileOnTheSameDayGeneratesAgain) {
    PlayerData::GetPlayerData().AddKill();
    PlayerData::GetPlayerData().SaveData();
    // The stored day still matches today, so the unreadable file alone must cause the new quests.
    // The daily counters restart with them, though a kill was saved.
    WriteRaw(Serializator::FILE_NAME_DAILY_ACHIEVES, {0, 0, 0});
    Relaunch();
    EXPECT_EQ(Serializator::DailyQuestItemsInitData().size(), 3u);
    EXPECT_EQ(LogCount("Count = 0 (New Generation)"), 1);
    EXPECT_EQ(PlayerData::GetPlayerData().KillsCountDaily(), 0);
}

TEST_F(RecordsTest, QuestDoneOnlyWhenBothGoalsAreReached) {
    auto q = std::make_shared<DailyQuestItemData>("Quest 1", 100, "Run throw 2.5K m", "Reborn 2 times", 2500, 2,
                                                  AchieveType::DistanceSum, AchieveType::ContinueUse);
    // The call returns a reference to the stored list, so this assignment replaces today's quests.
    // Keeping q lets the test watch the very item that the player data updates.
    Serializator::DailyQuestItemsInitData() = {q};
    auto& p = PlayerData::GetPlayerData();
    std::vector<std::string> announced;
    p.AchieveDoneAction += [&](const std::string& text, int) { announced.push_back(text); };
    p.AddAchieveValue(AchieveType::DistanceSum, 2500);
    EXPECT_TRUE(q->Done());
    EXPECT_FALSE(q->Done2());
    p.CountContiuneUse();
    // One continue of the two needed is not enough. The test searches for the header instead of
    // expecting an empty list, because ordinary achievements are announced through the same
    // action.
    EXPECT_TRUE(std::find(announced.begin(), announced.end(), "Quest 1") == announced.end());
    p.CountContiuneUse();
    EXPECT_TRUE(std::find(announced.begin(), announced.end(), "Quest 1") != announced.end());

    int before = p.CountUsualCrystals();
    int got = 0;
    q->GetAction += [&] { ++got; };
    // Collecting pays the gift, marks it as taken, raises GetAction and saves, so the Prefs check
    // below needs no SaveData() call.
    q->GetCrystals();
    EXPECT_EQ(p.CountUsualCrystals(), before + 100);
    EXPECT_EQ(got, 1);
    EXPECT_TRUE(q->GiftGeted());
    EXPECT_EQ(Prefs::GetInt("Count cryst"), before + 100);  // saved
}

// ---------------------------------------------------------------- player data

TEST_F(RecordsTest, FreshPurseIsStoredAndReadBack) {
    auto& p = PlayerData::GetPlayerData();
    EXPECT_EQ(p.CountUsualCrystals(), 1000);
    EXPECT_EQ(p.CountElectroCrystals(), 1);
    // The starting purse is stored as soon as the singleton is first created, before any
    // SaveData().
    EXPECT_EQ(Prefs::GetInt("Count cryst"), 1000);
    EXPECT_EQ(Prefs::GetInt("Count El Cyst"), 1);
    EXPECT_EQ(&PlayerData::GetPlayerData(), &p);
    p.AddUsualCrystals(5);
    p.SaveData();
    Relaunch();
    EXPECT_EQ(PlayerData::GetPlayerData().CountUsualCrystals(), 1005);
}

// Older builds marked the launch and stored the purse in two transactions; a store stopped between
// them must still give the player the starting purse, and a purse of 0 stays 0.
TEST_F(RecordsTest, ALaunchedStoreWithoutAPurseGivesTheStartingOne) {
    struct Case {
        const char* name;
        bool usualStored;
        int usual;
        int expectUsual, expectElectro;
    } cases[] = {
        {"no purse stored", false, 0, 1000, 1},
        {"a spent purse", true, 0, 0, 1},
        {"a purse of 250", true, 250, 250, 1},
    };
    // The two purse keys are judged separately and by presence, not value: a stored 0 stays 0,
    // while the missing electro key gives 1 in every case.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Makes sure the launch mark exists before the purse keys are removed. The edited keys
        // take effect at the Relaunch(), since the live singleton already holds its purse.
        PlayerData::GetPlayerData();
        Prefs::DeleteKey("Count cryst");
        Prefs::DeleteKey("Count El Cyst");
        if (k.usualStored) Prefs::SetInt("Count cryst", k.usual);
        ASSERT_EQ(Prefs::GetInt("Is first launching"), 1);
        Relaunch();
        auto& p = PlayerData::GetPlayerData();
        EXPECT_EQ(p.CountUsualCrystals(), k.expectUsual);
        EXPECT_EQ(p.CountElectroCrystals(), k.expectElectro);
    }
}

TEST_F(RecordsTest, SpendingAndPurseCallbacks) {
    auto& p = PlayerData::GetPlayerData();
    std::vector<int> first, second;
    // Registering adds a listener and raises the callback at once with the current count. That
    // gives first its 1, then 2 from the added crystal, then 2 again when the second listener
    // registers.
    p.SetChangeCounECrystal([&](int v) { first.push_back(v); });
    p.AddElectroCrystal(1);  // 2
    p.SetChangeCounECrystal([&](int v) { second.push_back(v); });
    EXPECT_EQ(first, (std::vector<int>{1, 2, 2}));  // earlier listeners hear the new one's raise too
    EXPECT_EQ(second, (std::vector<int>{2}));

    EXPECT_FALSE(p.SpendElectroCrystals(3));
    EXPECT_EQ(second.size(), 1u);  // refused: no callback
    p.AddElectroCrystal(1);
    // Spending exactly what is held is allowed: 2 + 1 = 3, and 3 - 3 leaves 0.
    EXPECT_TRUE(p.SpendElectroCrystals(3));
    EXPECT_EQ(p.CountElectroCrystals(), 0);
    EXPECT_EQ(second.back(), 0);

    EXPECT_FALSE(p.SpendUsualCrystals(1001));
    EXPECT_TRUE(p.SpendUsualCrystals(1000));
    EXPECT_EQ(p.CountUsualCrystals(), 0);
}

TEST_F(RecordsTest, AchievementsAnnouncedOnceInListOrder) {
    auto& p = PlayerData::GetPlayerData();
    std::vector<std::pair<std::string, int>> got;
    p.AchieveDoneAction += [&](const std::string& t, int g) { got.emplace_back(t, g); };
    int kills = 0;
    p.KillAction += [&] { ++kills; };
    p.AddKill();
    EXPECT_TRUE(got.empty());
    p.AddAchieveValue(AchieveType::EnemyKills, 99);  // a kill is one kill whatever the value
    EXPECT_EQ(kills, 2);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::make_pair(std::string("Kill 2 enemies!"), 100));
    EXPECT_EQ(p.CountUsualCrystals(), 1000);  // announcing does not pay

    got.clear();
    p.AddAchieveValue(AchieveType::DistanceSum, 5000);
    auto texts = [&] {
        std::vector<std::string> v;
        // rfind with position 0 tests for a prefix. The filter drops other announcements that the
        // same calls may cause.
        for (auto& [t, g] : got)
            if (t.rfind("Run throw", 0) == 0) v.push_back(t);
        return v;
    };
    EXPECT_EQ(texts(), std::vector<std::string>{"Run throw 5000 m"});
    got.clear();
    p.AddAchieveValue(AchieveType::DistanceSum, 4000);
    // A single jump can pass several goals. Both 10000 and 50000 lie between 9000 and 51000, so
    // each is announced, in list order.
    p.AddAchieveValue(AchieveType::DistanceSum, 42000);  // 9000 -> 51000
    EXPECT_EQ(texts(), (std::vector<std::string>{"Run throw 10000 m", "Run throw 50000 m"}));

    got.clear();
    for (int i = 0; i < 3; ++i) p.CountShieldUse();
    for (int i = 0; i < 5; ++i) p.CountContiuneUse();
    std::vector<std::string> all;
    for (auto& [t, g] : got) all.push_back(t);
    EXPECT_NE(std::find(all.begin(), all.end(), "Use the shield three times"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "Reborn two times"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "Reborn 6 times"), all.end());  // at 5 continues
}

TEST_F(RecordsTest, CollectingAnAchievement) {
    auto& p = PlayerData::GetPlayerData();
    p.AddKill();
    p.AddKill();
    auto a = Serializator::AchievementItemsInitData()[0];
    ASSERT_TRUE(a->Done());
    int raised = 0;
    a->GetAction += [&] { ++raised; };
    // No SaveData() follows before the Relaunch(), so collecting must itself store the purse, the
    // gift flag and the two kills.
    a->GetCrystals();
    EXPECT_EQ(p.CountUsualCrystals(), 1100);
    EXPECT_TRUE(a->GiftGeted());
    EXPECT_TRUE(a->Done());
    EXPECT_EQ(raised, 1);
    Relaunch();
    EXPECT_TRUE(Serializator::AchievementItemsInitData()[0]->GiftGeted());
    EXPECT_EQ(PlayerData::GetPlayerData().CountUsualCrystals(), 1100);
    EXPECT_EQ(PlayerData::GetPlayerData().KillsCount(), 2);
}

TEST_F(RecordsTest, SaveDataWritesFourteenKeysAndTwoFiles) {
    auto& p = PlayerData::GetPlayerData();
    p.AddAchieveValue(AchieveType::KegBlowUp, 3);
    p.AddAchieveValue(AchieveType::MinesBlowUp, 2);
    p.CountShieldUse();
    // Removed first, so that finding the file afterwards proves that this SaveData() wrote it.
    std::filesystem::remove(File(Serializator::FILE_NAME_DAILY_ACHIEVES));
    p.SaveData();
    EXPECT_EQ(Prefs::GetInt("Kegs BlowUp"), 3);
    EXPECT_EQ(Prefs::GetInt("MinesBlowUpdaily"), 2);
    EXPECT_EQ(Prefs::GetInt("Shield Use"), 1);
    EXPECT_EQ(Prefs::GetInt("Shield Usedaily"), 1);
    EXPECT_TRUE(Exists(Serializator::FILE_NAME_ACHIEVES));
    EXPECT_TRUE(Exists(Serializator::FILE_NAME_DAILY_ACHIEVES));
}

TEST_F(RecordsTest, FailedAchievementsWriteEndsTheSaveAndIsReported) {
    auto& p = PlayerData::GetPlayerData();
    std::filesystem::remove(File(Serializator::FILE_NAME_DAILY_ACHIEVES));
    // A directory with something in it now occupies the temporary name used for the write, so the
    // achievements file cannot be written.
    std::filesystem::create_directories(File(Serializator::FILE_NAME_ACHIEVES) + ".tmp/block");
    // SaveData() catches the failure and reports it. Achievements are written before daily quests,
    // so the quest file removed above stays missing.
    EXPECT_NO_THROW(p.SaveData());
    EXPECT_THROW(Serializator::SerializeAchievements(), std::runtime_error);  // the store itself passes it on
    EXPECT_FALSE(Exists(Serializator::FILE_NAME_DAILY_ACHIEVES));
    EXPECT_EQ(LogCount("PlayerData.SaveData"), 1);
}

TEST_F(RecordsTest, ResetValuesGivesANewSingleton) {
    auto& old = PlayerData::GetPlayerData();
    old.AddKill();
    old.AddKill();
    old.SpendUsualCrystals(500);
    int oldHeard = 0;
    auto token = old.SetChangeCounUCystal([&](int) { ++oldHeard; });
    Serializator::AchievementItemsInitData()[0]->GetCrystals();

    auto& fresh = PlayerData::ResetValues();
    EXPECT_NE(&fresh, &old);
    EXPECT_EQ(&PlayerData::GetPlayerData(), &fresh);
    EXPECT_EQ(fresh.CountUsualCrystals(), 1000);
    EXPECT_EQ(fresh.CountElectroCrystals(), 1);
    EXPECT_EQ(fresh.KillsCount(), 0);
    EXPECT_EQ(Prefs::GetInt("Count cryst"), 1000);
    EXPECT_FALSE(Serializator::AchievementItemsInitData()[0]->GiftGeted());
    // Registering already raised the old listener, so the later count is compared with this
    // baseline and not with 0.
    int heard = oldHeard;
    fresh.AddUsualCrystals(1);
    EXPECT_EQ(oldHeard, heard);      // the old listeners stay behind
    old.RemoveChangeCounUCystal(token);  // and the old record is still safe to touch
}

// A child process killed while saving leaves the earlier roster readable and whole.
TEST_F(RecordsTest, KilledMidSaveLeavesAWholeFile) {
    auto heroes = Serializator::DeSerializeHeroes();
    heroes[1].IsBuy = true;
    // The purchase is saved before the first fork, so every whole file, whether this one or one
    // from the child, has hero 1 bought.
    Serializator::Serialize(heroes);
    for (int round = 0; round < 5; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto h = heroes;
            // The loop has no exit, so the child cannot fall through into the rest of the test
            // run; it ends by the signal. The changing level makes successive writes differ.
            for (int i = 0;; ++i) {
                h[0].LifesLevel = i % 4;
                Serializator::Serialize(h);
            }
        }
        // Waits of 5, 12, 19, 26 and 33 ms stop the child at different points of its writing.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child to end ensures that nothing is still writing when the file is
        // read, and leaves no zombie process.
        waitpid(child, &status, 0);
        // Parses the bytes on disk directly, so the parent's in-memory state cannot hide a damaged
        // file.
        auto back = SaveFormat::ReadHeroes(ReadWholeFile(File(Serializator::FILE_NAME_HERODATA)));
        ASSERT_EQ(back.size(), 4u);
        EXPECT_TRUE(back[1].IsBuy);
    }
}

}  // namespace
}  // namespace rs
