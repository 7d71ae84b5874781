// libFuzzer driver for the save-format mapping: any bytes must give the records a save file
// holds (roster, level records, achievements, daily quests, date) or fail with FormatError.
#include "game/data/SaveFormat.h"
#include "engine/services/Nrbf.h"

#include <cstddef>
#include <cstdint>

namespace {
template <typename F>
void Try(F read, std::span<const std::uint8_t> bytes) {
    try {
        read(bytes);
    } catch (const rs::nrbf::FormatError&) {
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    Try(rs::SaveFormat::ReadHeroes, bytes);
    Try(rs::SaveFormat::ReadLevels, bytes);
    Try(rs::SaveFormat::ReadAchieves, bytes);
    Try(rs::SaveFormat::ReadDailyQuests, bytes);
    Try(rs::SaveFormat::ReadDate, bytes);
    return 0;
}
