/*
 * Drives Serializator through its three kinds of stored state: integer keys in Prefs, binary files
 * such as the roster and the levels, and the error log that LogCount searches. A typical test
 * changes something, saves it, calls Relaunch and reads it back, so the result has to come from
 * storage and not from memory. Several reads also write, filling in a default or marking the first
 * launch as used, so the order of checks inside a test matters. The closing tests call SaveFormat
 * directly on byte vectors, to pin the file layout and the behaviour on damaged bytes.
 */
#include "DataFixture.h"

#include "engine/services/Nrbf.h"
#include "game/data/SaveFormat.h"

#include <cstdlib>

namespace rs {
namespace {

using SerializatorTest = test::DataFixture;

// The texts are the keys under which values are stored, so they are pinned letter for letter, odd
// spellings included. Correcting a spelling, or moving an entry in Names(), would cut existing
// saves off from their values.
TEST_F(SerializatorTest, KeyTexts) {
    const char* want[21] = {"CurrentLevel", "Count cryst", "Count El Cyst", "MaxContLives", "Is first launching",
                            "CurrentGuideIndex", "Count kills", "Shield Use", "Contiune Count", "Level music volume",
                            "Sencetivity", "Quality", "Show FPS", "IsReview", "SoundValue", "GameMode", "MaxScore",
                            "Kegs BlowUp", "MinesBlowUp", "DistanceSum", "DayQuestsGeneration"};
    for (int i = 0; i < 21; ++i) EXPECT_EQ(Serializator::Names()[std::size_t(i)], want[i]) << i;
    // A daily value lives under the normal key with "daily" appended and no separator: "Count
    // kills" becomes "Count killsdaily". Reading Prefs directly checks that text, which a round
    // trip through Serializator alone would not show.
    Serializator::SerializeDaily(DataName::KillsCount, 5);
    Serializator::SerializeDaily(DataName::ContiuneCount, 6);
    EXPECT_EQ(Prefs::GetInt("Count killsdaily"), 5);
    EXPECT_EQ(Prefs::GetInt("Contiune Countdaily"), 6);
    EXPECT_EQ(Serializator::DeSerializeDailyData(DataName::KillsCount), 5);
}

TEST_F(SerializatorTest, FreshInstallKeys) {
    EXPECT_FALSE(Prefs::HasKey("CurrentLevel"));
    // Reading a missing key is not the same for each name. CurrentLevel gives 1 and stores it,
    // while MaxScore gives 0 and leaves the key absent, so the HasKey checks have to stand exactly
    // before or after their reads.
    EXPECT_EQ(Serializator::DeSerializeData(DataName::CurrentLevel), 1);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 1);  // stored
    EXPECT_EQ(Serializator::DeSerializeData(DataName::MaxScore), 0);
    EXPECT_FALSE(Prefs::HasKey("MaxScore"));  // read without writing
    // The question uses up its own answer: the first call returns true and records the launch, so
    // the second returns false. The call after Relaunch shows that the record is stored and not
    // just held in memory.
    EXPECT_TRUE(Serializator::IsFirstLaunching());
    EXPECT_FALSE(Serializator::IsFirstLaunching());
    Relaunch();
    EXPECT_FALSE(Serializator::IsFirstLaunching());
    Serializator::Serialize(DataName::CurrentLevel, 4);
    EXPECT_EQ(Serializator::DeSerializeData(DataName::CurrentLevel), 4);
}

// With nothing stored, start-up generates three quests, writes their file, notes today's day
// number and logs the generation. Missing achievements and levels files are logged too, yet they
// still end in usable data: the 22 catalogue entries and an empty level list.
TEST_F(SerializatorTest, FreshStartUpCreatesFilesAndLogEntries) {
    Serializator::Init();
    EXPECT_EQ(Serializator::AchievementItemsInitData().size(), 22u);
    EXPECT_EQ(Serializator::DailyQuestItemsInitData().size(), 3u);
    EXPECT_TRUE(Exists(Serializator::FILE_NAME_DAILY_ACHIEVES));
    EXPECT_EQ(Serializator::DeSerializeData(DataName::DayQuestsGeneration), DateTime::Now().Day());
    EXPECT_EQ(LogCount("New Generation"), 1);
    EXPECT_EQ(LogCount("De SerializeGetAchieve 368"), 1);  // no achievements file yet
    Serializator::DeSerializeLevelsData();
    EXPECT_EQ(LogCount("DeSerializeLevelsData 307"), 1);
    EXPECT_TRUE(Serializator::LevelsData().empty());

    auto log = ErrorLog();
    // Stops the test here when the log is empty, because front() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    // An informational entry: message None, empty stack trace.
    const std::string& note = log.front();
    EXPECT_NE(note.find(" LOG:\n Message: None\n StackTrace: \n TEXT: New Generation\n"), std::string::npos) << note;
    // A raised error carries its message and a trace part.
    std::string missing;
    // If no record matches, missing stays empty and the next check fails, so a lost log entry
    // cannot pass unnoticed.
    for (auto& r : log)
        if (r.find("De SerializeGetAchieve 368") != std::string::npos) missing = r;
    EXPECT_NE(missing.find("Could not find file"), std::string::npos) << missing;
    // The label followed directly by a line break is how an empty trace is written, as in the note
    // above. Not finding that form means some trace text follows the label.
    EXPECT_EQ(missing.find("StackTrace: \n"), std::string::npos) << missing;
}

// A process that stops right after the start-up (no engine end, so no flush left for later is
// waited for) leaves all it stored: the next launch finds today's quests, the purse and the log.
TEST_F(SerializatorTest, AStopRightAfterTheStartUpKeepsWhatItStored) {
    // std::_Exit ends the process without running static destructors or atexit handlers. Whatever
    // a later launch finds must therefore have been written by the two calls themselves.
    auto child = [] {
        Serializator::Init();
        PlayerData::GetPlayerData();
        std::_Exit(0);
    };
    // The statement runs in a separate process, so nothing it does in memory reaches this one. The
    // checks below can only see what the child left in storage.
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
    Relaunch();
    EXPECT_EQ(LogCount("New Generation"), 1);
    EXPECT_EQ(LogCount("De SerializeGetAchieve 368"), 1);
    EXPECT_EQ(Prefs::GetInt("Is first launching"), 1);
    EXPECT_EQ(Prefs::GetInt("Count cryst"), 1000);
    EXPECT_EQ(Prefs::GetInt("Count El Cyst"), 1);
    Serializator::Init();
    EXPECT_EQ(Serializator::DailyQuestItemsInitData().size(), 3u);
    // Init finds quests already generated for the current day and takes the path that logs "Old",
    // where a fresh start logs "New Generation".
    EXPECT_EQ(LogCount("Old"), 1);  // the same day's quests were read back whole
    EXPECT_EQ(LogCount("Count = 0 (New Generation)"), 0);
    EXPECT_EQ(PlayerData::GetPlayerData().CountUsualCrystals(), 1000);
}

// Handlers are called in the order they were added, and the file log comes first. A handler added
// later can therefore rely on the log entry being there already, which the lambda checks from
// inside the call.
TEST_F(SerializatorTest, ExceptionActionHandlersRunAfterTheFileLog) {
    std::vector<std::string> seen;
    auto token = Serializator::ExceptionAction() += [&](const std::exception&, const std::string& text) {
        seen.push_back(text);
        EXPECT_GE(LogCount(text), 1);  // FileLog, the first handler, already wrote it
    };
    // Three bytes are too few for a levels file, so the load fails and raises exactly one report.
    WriteRaw(Serializator::FILE_NAME_LEVELS, {1, 2, 3});
    Serializator::DeSerializeLevelsData();
    EXPECT_EQ(seen, std::vector<std::string>{"DeSerializeLevelsData 307"});
    // The lambda holds a reference to the local vector seen, so it has to be removed before the
    // test returns. A later report would otherwise write into a vector that no longer exists.
    Serializator::ExceptionAction() -= token;
}

TEST_F(SerializatorTest, UnwritableDataDirReportsSaveFailures) {
    Serializator::Init();
    // Init runs first so that start-up itself meets no obstacle. The directory is then emptied and
    // two directories are put where files have to go.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + Serializator::FILE_NAME_LEVELS);  // a directory where the file goes
    // The roster is blocked at its ".tmp" name, the file written before the real one is replaced.
    // The inner x keeps that directory from being empty, so a plain remove cannot clear it out of
    // the way.
    std::filesystem::create_directories(dir + std::string(Serializator::FILE_NAME_HERODATA) + ".tmp/x");
    Serializator::SaveLevelData(LevelData(1, 3, false, 1, 3, 1));
    Serializator::Serialize(HeroData::InitialRoster(true));
    Serializator::Serialize(DateTime::Now());
    EXPECT_EQ(LogCount("SerializeLevelsData 351"), 1);
    EXPECT_EQ(LogCount("Serialize 254"), 1);
    // The date is the one save of the three with nothing in its way, so its error text must not
    // appear.
    EXPECT_EQ(LogCount("Serialize 188"), 0);
}

// ---------------------------------------------------------------- roster

TEST_F(SerializatorTest, MissingRosterGivesInitialHeroes) {
    auto heroes = Serializator::DeSerializeHeroes();
    ASSERT_EQ(heroes.size(), 4u);
    EXPECT_TRUE(heroes[0].IsBuy && heroes[0].IsSelect);
    // Only hero 0 starts bought and selected; the other three must have neither flag.
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(heroes[std::size_t(i)].IsBuy || heroes[std::size_t(i)].IsSelect);
    EXPECT_EQ(heroes[1].Price, 10000);
    EXPECT_EQ(heroes[2].Price, 20000);
    EXPECT_EQ(heroes[3].Price, 10000);
    // These are the values at upgrade level 0, and the Max getters below give the end of the same
    // tables. Lives run from 3 at level 0 to 6, which the next test reaches at level 3.
    EXPECT_EQ(heroes[0].LifesCount(), 3);
    EXPECT_EQ(heroes[0].DamageCount(), 1);
    EXPECT_EQ(heroes[0].ShieldTimeCount(), 4);
    EXPECT_EQ(heroes[0].RateCount(), 1.0f);
    EXPECT_EQ(heroes[0].MaxLifesCount(), 6);
    EXPECT_EQ(heroes[0].MaxDamageCount(), 2);
    EXPECT_EQ(heroes[0].MaxShieldTime(), 5);
    EXPECT_EQ(heroes[0].MaxRateValue(), 1.8f);
    EXPECT_EQ(heroes[0].ToString(), "Lifes:3 Damage:1");
    EXPECT_EQ(LogCount("DeSerializeHeroes"), 0);  // a missing roster is normal
}

TEST_F(SerializatorTest, UpgradedRosterRoundTrips) {
    auto heroes = Serializator::DeSerializeHeroes();
    heroes[1].IsBuy = true;
    heroes[1].ShieldTimeLevel = 2;
    // Level 3 is the last lives step, so the reloaded hero must report 6 lives, the maximum. That
    // checks the level and the table together, beyond the plain equality of the two rosters.
    heroes[0].LifesLevel = 3;
    Serializator::Serialize(heroes);
    Relaunch();
    auto back = Serializator::DeSerializeHeroes();
    EXPECT_EQ(back, heroes);
    EXPECT_EQ(back[0].LifesCount(), 6);
    EXPECT_EQ(back[1].GetShieldTimeLevelsData()[3].GetPrice(), 1300);
}

TEST_F(SerializatorTest, RosterFileCarriesItsOwnTables) {
    auto heroes = Serializator::DeSerializeHeroes();
    // Each table is cut to one entry, which level 0 selects. The reloaded hero gives 9 lives where
    // the built-in table gives 3, so the tables stored in the file win over the built-in ones.
    heroes[0].SetUpgradeData({UpgradeLevel<int>(9, 0)}, {UpgradeLevel<int>(8, 0)}, {UpgradeLevel<int>(7, 0)},
                             {UpgradeLevel<float>(0.5f, 0)});
    Serializator::Serialize(heroes);
    Relaunch();
    EXPECT_EQ(Serializator::DeSerializeHeroes()[0].LifesCount(), 9);
}

TEST_F(SerializatorTest, CorruptRosterIsKeptAsideAndReported) {
    auto heroes = Serializator::DeSerializeHeroes();
    // Marks the saved roster so that it can be told from the initial one, where hero 2 is not
    // bought. Without this change the fallback would look the same as a successful read.
    heroes[2].IsBuy = true;
    Serializator::Serialize(heroes);
    auto bytes = ReadWholeFile(File(Serializator::FILE_NAME_HERODATA));
    bytes.resize(bytes.size() / 2);  // torn by an old, non-atomic writer or a bad disk
    WriteRaw(Serializator::FILE_NAME_HERODATA, bytes);
    Relaunch();
    auto fallback = Serializator::DeSerializeHeroes();
    EXPECT_FALSE(fallback[2].IsBuy);
    EXPECT_EQ(LogCount("DeSerializeHeroes"), 1);
    // The unreadable file is renamed, not deleted, so its bytes remain available. The normal name
    // is free afterwards, and a missing roster counts as a normal first start.
    EXPECT_TRUE(std::filesystem::exists(File(Serializator::FILE_NAME_HERODATA) + ".corrupt"));
    EXPECT_FALSE(Exists(Serializator::FILE_NAME_HERODATA));
}

TEST_F(SerializatorTest, RosterWithLevelOutsideItsTableIsRefused) {
    auto heroes = HeroData::InitialRoster(true);
    // Two steps allow levels 0 and 1, so 2 is one past the end.
    heroes[3].RateLevel = 2;  // hero 3 has two rate steps
    // The bytes are well formed and written straight to disk, which leaves the range check as the
    // only reason to refuse them. Accepting the level would let a later getter index past its
    // table.
    WriteRaw(Serializator::FILE_NAME_HERODATA, SaveFormat::WriteHeroes(heroes));
    EXPECT_EQ(Serializator::DeSerializeHeroes()[3].RateLevel, 0);
    EXPECT_EQ(LogCount("DeSerializeHeroes"), 1);
}

// ---------------------------------------------------------------- levels

TEST_F(SerializatorTest, UnreadableLevelsFileKeepsTheListInMemory) {
    // Puts one level in memory before the file is spoiled. The failed load must report the error
    // and leave that entry in place, not clear the list first.
    Serializator::SaveLevelData(LevelData(5, 3, false, 5, 3, 1));
    WriteRaw(Serializator::FILE_NAME_LEVELS, {0, 1, 2});
    Serializator::DeSerializeLevelsData();
    ASSERT_EQ(Serializator::LevelsData().size(), 1u);
    EXPECT_EQ(LogCount("DeSerializeLevelsData 307"), 1);
}

TEST_F(SerializatorTest, LevelsRoundTrip) {
    Serializator::SaveLevelData(LevelData(9, 3, false, 9, 4, 1));
    Serializator::SaveLevelData(LevelData(0, 3, true, 2, 1, 2));
    // Takes a copy by value, so the comparison after Relaunch is made with the old contents and
    // not with the reloaded list itself.
    auto before = Serializator::LevelsData();
    Relaunch();
    Serializator::DeSerializeLevelsData();
    EXPECT_EQ(Serializator::LevelsData(), before);
    EXPECT_TRUE(Serializator::ContainsLevelIndex(2));
    // Both entries have 3 as their second argument, so this also shows that the lookup does not
    // match on that field.
    EXPECT_FALSE(Serializator::ContainsLevelIndex(3));
}

// ---------------------------------------------------------------- achievements

TEST_F(SerializatorTest, EmptyAchievementsFileGivesCatalogue) {
    // The file exists but holds an empty list. That gives the built-in catalogue just as a missing
    // file does, but without the error entry.
    WriteRaw(Serializator::FILE_NAME_ACHIEVES, SaveFormat::WriteAchieves({}));
    auto& list = Serializator::AchievementItemsInitData();
    ASSERT_EQ(list.size(), 22u);
    EXPECT_EQ(list[0]->Subscription(), "Kill 2 enemies!");
    EXPECT_EQ(list[4]->GiftCrystalsCount(), 50);
    EXPECT_EQ(list[8]->Subscription(), "Reborn 6 times");
    // The text says 6 while the count is 5. They are separate fields, so neither can be worked out
    // from the other.
    EXPECT_EQ(list[8]->Count(), 5);
    EXPECT_EQ(list[21]->Type(), AchieveType::KegBlowUp);
    EXPECT_EQ(LogCount("De SerializeGetAchieve 368"), 0);
}

TEST_F(SerializatorTest, SavedAchievementsKeepTheirFlagsAndTexts) {
    auto& list = Serializator::AchievementItemsInitData();
    list[3]->GiftGeted(true);
    // Changes a text the catalogue also supplies. Getting "edited" back shows that a non-empty
    // file is used as it stands, with its texts not replaced from the catalogue.
    list[5]->_subscription = "edited";
    Serializator::SerializeAchievements();
    Relaunch();
    auto& back = Serializator::AchievementItemsInitData();
    EXPECT_TRUE(back[3]->GiftGeted());
    EXPECT_FALSE(back[4]->GiftGeted());
    EXPECT_EQ(back[5]->Subscription(), "edited");
}

// ---------------------------------------------------------------- date

TEST_F(SerializatorTest, MissingDateReadsYearOneThenTheWrittenTime) {
    // The first read finds no file, returns year 1 and writes the current time. The same call made
    // again therefore gives a different answer, which is why both results are kept.
    DateTime first = Serializator::DeSerializeDate();
    EXPECT_EQ(first.Year(), 1);
    EXPECT_TRUE(Exists(Serializator::FILE_DATE_NAME));
    DateTime second = Serializator::DeSerializeDate();
    EXPECT_EQ(second.kind, DateTime::Kind::Local);
    EXPECT_LT(std::abs(DateTime::Now().SecondsSince(second)), 5.0);
    // Ticks are counted from year 1, so this is the Unix epoch plus 123 seconds, 00:02:03 on 1
    // January 1970. A fixed value can be compared exactly, unlike the current time above.
    DateTime fixed{DateTime::UnixEpochTicks + 123 * DateTime::TicksPerSecond, DateTime::Kind::Local};
    Serializator::Serialize(fixed);
    EXPECT_EQ(Serializator::DeSerializeDate(), fixed);
}

// ---------------------------------------------------------------- reset

TEST_F(SerializatorTest, ResetValuesClearsTheSavedState) {
    Serializator::Serialize(DataName::CountCrystals, 500);
    Prefs::SetFloat("Sencetivity", 1.5f);
    // Called for its side effect: it uses up the first launch, so that the true expected after the
    // reset means something.
    Serializator::IsFirstLaunching();
    Serializator::Serialize(HeroData::InitialRoster(true));
    Serializator::SaveLevelData(LevelData(1, 3, false, 1, 3, 1));
    Serializator::AchievementItemsInitData()[0]->GiftGeted(true);
    Serializator::Serialize(DateTime::Now());
    // A copy, not a reference, so the later comparison sets the old quests against the new ones
    // and not one list against itself.
    auto oldQuests = Serializator::DailyQuestItemsInitData();

    Serializator::ResetValues();

    // Reads Prefs directly and before the Serializator calls below, since some of those store
    // values again. The day key is the exception to 0 because the reset generates new quests and
    // records today's day.
    for (auto& key : Serializator::Names()) EXPECT_EQ(Prefs::GetInt(key), key == "DayQuestsGeneration" ? DateTime::Now().Day() : 0) << key;
    EXPECT_EQ(Prefs::GetFloat("Sencetivity"), 0.0f);
    EXPECT_FALSE(Exists(Serializator::FILE_NAME_HERODATA));
    EXPECT_TRUE(Serializator::LevelsData().empty());
    EXPECT_FALSE(Serializator::AchievementItemsInitData()[0]->GiftGeted());
    EXPECT_EQ(Serializator::DeSerializeDate().Year(), 1);
    EXPECT_NE(Serializator::DailyQuestItemsInitData(), oldQuests);
    EXPECT_TRUE(Serializator::IsFirstLaunching());
    EXPECT_EQ(Serializator::DeSerializeHeroes().size(), 4u);
    // Repeats the main checks from storage, since a reset that cleared only the lists in memory
    // would pass until this point.
    Relaunch();
    Serializator::DeSerializeLevelsData();
    EXPECT_TRUE(Serializator::LevelsData().empty());
    EXPECT_FALSE(Serializator::AchievementItemsInitData()[0]->GiftGeted());
    EXPECT_EQ(LogCount("ResetValues 229"), 0);
    EXPECT_EQ(LogCount("ResetValues File Delete() 226"), 0);
}

// ---------------------------------------------------------------- file formats

TEST_F(SerializatorTest, EveryFileRoundTrips) {
    auto heroes = HeroData::InitialRoster(true);
    heroes[2].DamageLevel = 3;
    EXPECT_EQ(SaveFormat::ReadHeroes(SaveFormat::WriteHeroes(heroes)), heroes);

    std::vector<LevelData> levels{LevelData(3, 3, false, 2, 1, 1), LevelData(0, 3, true, 0, 7, 2)};
    // Covers the empty list, a single record and several records, where the counts and array slots
    // in the file differ.
    for (std::size_t n : {0, 1, 2}) {
        std::vector<LevelData> part(levels.begin(), levels.begin() + std::ptrdiff_t(n));
        EXPECT_EQ(SaveFormat::ReadLevels(SaveFormat::WriteLevels(part)), part) << n;
    }

    auto achieves = Serializator::AchievementItemsInitData();
    // One flag differs from the rest, so a writer that dropped the flag or stored the same one for
    // each entry would be caught.
    achieves[7]->GiftGeted(true);
    auto a2 = SaveFormat::ReadAchieves(SaveFormat::WriteAchieves(achieves));
    ASSERT_EQ(a2.size(), achieves.size());
    // The reader builds new objects, so the entries are compared field by field through their
    // pointers. The size check above has to stop the test first, or the index could run past the
    // shorter list.
    for (std::size_t i = 0; i < a2.size(); ++i) {
        EXPECT_EQ(a2[i]->Header(), achieves[i]->Header());
        EXPECT_EQ(a2[i]->Subscription(), achieves[i]->Subscription());
        EXPECT_EQ(a2[i]->GiftCrystalsCount(), achieves[i]->GiftCrystalsCount());
        EXPECT_EQ(a2[i]->Count(), achieves[i]->Count());
        EXPECT_EQ(a2[i]->Type(), achieves[i]->Type());
        EXPECT_EQ(a2[i]->GiftGeted(), achieves[i]->GiftGeted());
    }

    auto quests = DailyQuestItemData::GetDaityQuestList();
    quests[1]->GiftGeted(true);
    auto q2 = SaveFormat::ReadDailyQuests(SaveFormat::WriteDailyQuests(quests));
    ASSERT_EQ(q2.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(q2[i]->Header(), quests[i]->Header());
        EXPECT_EQ(q2[i]->Description(), quests[i]->Description());
        EXPECT_EQ(q2[i]->Description2(), quests[i]->Description2());
        EXPECT_EQ(q2[i]->Count(), quests[i]->Count());
        EXPECT_EQ(q2[i]->Count2(), quests[i]->Count2());
        EXPECT_EQ(q2[i]->Type(), quests[i]->Type());
        EXPECT_EQ(q2[i]->Type2(), quests[i]->Type2());
        EXPECT_EQ(q2[i]->GiftGeted(), quests[i]->GiftGeted());
        EXPECT_EQ(q2[i]->GiftCrystalsCount(), quests[i]->GiftCrystalsCount());
    }

    // The two dates cover the lowest value and an ordinary one.
    for (DateTime d : {DateTime::MinValue(), DateTime::Now()}) EXPECT_EQ(SaveFormat::ReadDate(SaveFormat::WriteDate(d)), d);
}

TEST_F(SerializatorTest, ListRootCarriesCapacitySizeAndVersion) {
    std::vector<LevelData> five;
    for (int i = 1; i <= 5; ++i) five.push_back(LevelData(1, 3, false, 1, 3, i));
    nrbf::Document d = nrbf::Read(SaveFormat::WriteLevels(five));
    const auto& root = d.GetClass(d.rootId);
    EXPECT_EQ(root.name, std::string("System.Collections.Generic.List`1[[LevelData, ") + SaveFormat::LIBRARY_NAME + "]]");
    EXPECT_EQ(root.memberNames, (std::vector<std::string>{"_items", "_size", "_version"}));
    EXPECT_EQ(std::get<std::int32_t>(nrbf::Member(root, "_size")), 5);
    const auto& items = d.GetArray(std::get<nrbf::Ref>(nrbf::Member(root, "_items")).id);
    // A .NET List grows from 0 to 4 and then doubles, so the fifth add takes it to 8. Only _size
    // tells how many slots are in use, and slot 5, the first unused one, is written as null.
    EXPECT_EQ(items.items.size(), 8u);  // capacity after five adds
    EXPECT_TRUE(std::holds_alternative<std::monostate>(items.items[5]));
}

// Flipped bytes in a real save give a record or a clean failure, never a crash or a wild value.
TEST_F(SerializatorTest, ByteFlipsInARosterFailCleanly) {
    const auto good = SaveFormat::WriteHeroes(HeroData::InitialRoster(true));
    for (std::size_t i = 0; i < good.size(); ++i) {
        {
            // Starts again from the intact bytes, so each pass has exactly one damaged byte and
            // failures do not pile up.
            auto bad = good;
            // 0x41 flips bits 0 and 6. A byte of 3, for example, becomes 0x42, which is 66.
            bad[i] ^= 0x41;  // low bit (counts, ids, levels) and a high one (types, lengths) together
            // Only FormatError counts as a refusal; any other exception leaves the test body and
            // fails it. A damaged roster may also be accepted, and then its level getters must
            // still work.
            try {
                for (const HeroData& h : SaveFormat::ReadHeroes(bad)) {
                    (void)h.LifesCount();  // levels were checked against the tables
                    (void)h.MaxRateValue();
                }
            } catch (const nrbf::FormatError&) {
            }
        }
    }
}

}  // namespace
}  // namespace rs
