// Progress survives damaged files and scenes entered in any order.
#include "DataFixture.h"

#include "game/data/SaveFormat.h"

#include <fstream>

namespace rs {
namespace {

using RecoveryTest = test::DataFixture;

TEST_F(RecoveryTest, LevelStartedDirectlyKeepsTheOtherRecords) {
    Serializator::SaveLevelData(LevelData(5, 3, false, 5, 3, 1));
    Serializator::SaveLevelData(LevelData(4, 3, false, 1, 3, 2));
    Relaunch();
    // `--scene 3`: the store's first use is the level's own save; the menu never read the file.
    Serializator::SaveLevelData(LevelData(6, 3, false, 6, 3, 3));
    Relaunch();
    Serializator::DeSerializeLevelsData();
    ASSERT_EQ(Serializator::LevelsData().size(), 3u);
    EXPECT_EQ(Serializator::LevelsData()[0]._levelIndex, 1);
    EXPECT_EQ(Serializator::LevelsData()[1]._levelIndex, 2);
    EXPECT_EQ(Serializator::LevelsData()[2]._levelIndex, 3);
    EXPECT_EQ(LogCount("DeSerializeLevelsData 307"), 0);
}

TEST_F(RecoveryTest, CorruptLevelsFileIsKeptAndReportedBeforeAnySave) {
    const std::vector<std::uint8_t> garbage = {0, 1, 2, 3, 4};
    WriteRaw(Serializator::FILE_NAME_LEVELS, garbage);
    Serializator::SaveLevelData(LevelData(6, 3, false, 6, 3, 3));
    EXPECT_EQ(ReadWholeFile(File(Serializator::FILE_NAME_LEVELS) + ".corrupt"), garbage);
    ASSERT_EQ(LogCount("DeSerializeLevelsData 307"), 1);
    bool named = false;
    for (auto& r : ErrorLog()) named |= r.find("kept as '" + File(Serializator::FILE_NAME_LEVELS) + ".corrupt'") != std::string::npos;
    EXPECT_TRUE(named);
    ASSERT_EQ(Serializator::StartUpReports().size(), 1u);  // for the menu's label
    EXPECT_EQ(Serializator::StartUpReports()[0].second, "DeSerializeLevelsData 307");
}

TEST_F(RecoveryTest, DamagedPrefsDatabaseIsRecoveredAndReportedOnce) {
    Serializator::Serialize(DataName::CountCrystals, 750);
    Serializator::Serialize(DataName::CurrentGuideIndex, 9);
    Relaunch();
    {
        std::fstream f(dir + "/prefs.db", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096);  // the first table page's header
        f.put('\x55');
    }
    Serializator::Init();
    // Playing on: the writes go to a fresh database and nothing more is reported.
    for (int i = 0; i < 60; ++i) Serializator::Serialize(DataName::CountCrystals, i);
    EXPECT_EQ(LogCount("Prefs"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir + "/prefs.db.corrupt"));
    ASSERT_FALSE(Serializator::StartUpReports().empty());
    EXPECT_EQ(Serializator::StartUpReports()[0].second, "Prefs");
    Relaunch();
    EXPECT_EQ(Serializator::DeSerializeData(DataName::CountCrystals), 59);
    EXPECT_EQ(LogCount("Prefs"), 1);
}

TEST_F(RecoveryTest, DamagedDateAndDailyQuestFilesReachTheErrorLog) {
    Serializator::Init();
    Relaunch();
    WriteRaw(Serializator::FILE_NAME_DAILY_ACHIEVES, {9, 9, 9});
    Serializator::Init();  // today's quests are read back at start-up
    EXPECT_EQ(LogCount("DeSerializeDailyAchieves"), 1);
    EXPECT_EQ(Serializator::DailyQuestItemsInitData().size(), 3u);  // regenerated

    WriteRaw(Serializator::FILE_DATE_NAME, {7, 7});
    EXPECT_EQ(Serializator::DeSerializeDate().Year(), 1);
    EXPECT_EQ(LogCount("DeSerializeDate"), 1);
    EXPECT_TRUE(std::filesystem::exists(File(Serializator::FILE_DATE_NAME) + ".corrupt"));
    // A missing file is a fresh install, not damage.
    std::filesystem::remove(File(Serializator::FILE_DATE_NAME));
    Serializator::DeSerializeDate();
    EXPECT_EQ(LogCount("DeSerializeDate"), 1);
}

TEST_F(RecoveryTest, AmbiguousLocalDateIsAValidLocalTime) {
    // 2026-10-25 02:30 local, in the hour clocks repeat: a .NET writer marks it with kind bits 3.
    const std::int64_t ticks = 639'000'000'000'000'000 + 18'000'000'000LL;
    WriteRaw(Serializator::FILE_DATE_NAME, SaveFormat::WriteDate(DateTime{ticks, DateTime::Kind(3)}));
    DateTime d = Serializator::DeSerializeDate();
    EXPECT_EQ(d.ticks, ticks);
    EXPECT_EQ(d.kind, DateTime::Kind::Local);
    EXPECT_FALSE(std::filesystem::exists(File(Serializator::FILE_DATE_NAME) + ".corrupt"));
    EXPECT_EQ(LogCount("DeSerializeDate"), 0);
}

TEST_F(RecoveryTest, ErrorLogStaysBoundedAndWhole) {
    const std::string message = "Could not find file '" + std::string(900, 'x') + "'";
    for (int i = 0; i < 400; ++i) Serializator::Report(std::runtime_error(message), "visit " + std::to_string(i));
    auto bytes = ReadWholeFile(File(Serializator::FILE_NAME_ERROR_LOG));
    EXPECT_LE(bytes.size(), 256u << 10);
    auto log = ErrorLog();
    ASSERT_GT(log.size(), 150u);
    EXPECT_NE(log.back().find("TEXT: visit 399\n"), std::string::npos);
}

}  // namespace
}  // namespace rs
