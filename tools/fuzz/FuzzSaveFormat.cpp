// libFuzzer driver for the save-format mapping: any bytes must give the records a save file
// holds (roster, level records, achievements, daily quests, date) or fail with FormatError.
// RS_FUZZ_WRITE_SEEDS=DIR writes one file of each kind, as the game writes them, for a corpus.
#include "game/data/SaveFormat.h"
#include "engine/services/FileIO.h"
#include "engine/services/Nrbf.h"
#include "game/data/DailyQuestItemData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
template <typename F>
void Try(F read, std::span<const std::uint8_t> bytes) {
    try {
        read(bytes);
    } catch (const rs::nrbf::FormatError&) {
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* dir = std::getenv("RS_FUZZ_WRITE_SEEDS");
    if (!dir) return 0;
    using namespace rs;
    std::string d = dir;
    auto heroes = HeroData::InitialRoster(true);
    heroes[1].IsBuy = true;
    heroes[1].DamageLevel = 2;
    WriteFileAtomic(d + "/heroes", SaveFormat::WriteHeroes(heroes));
    WriteFileAtomic(d + "/levels", SaveFormat::WriteLevels({LevelData(9, 3, false, 7, 4, 1), LevelData(0, 3, true, 2, 1, 2)}));
    WriteFileAtomic(d + "/achieves", SaveFormat::WriteAchieves({std::make_shared<AchieveItemData>(
                                         "CRAZY KILLER", "Kill 2 enemies!", 100, 2, AchieveType::EnemyKills)}));
    WriteFileAtomic(d + "/quests", SaveFormat::WriteDailyQuests(DailyQuestItemData::GetDaityQuestList()));
    WriteFileAtomic(d + "/date", SaveFormat::WriteDate(DateTime::Now()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    Try(rs::SaveFormat::ReadHeroes, bytes);
    Try(rs::SaveFormat::ReadLevels, bytes);
    Try(rs::SaveFormat::ReadAchieves, bytes);
    Try(rs::SaveFormat::ReadDailyQuests, bytes);
    Try(rs::SaveFormat::ReadDate, bytes);
    return 0;
}
