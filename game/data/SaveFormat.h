#pragma once
// The five save files as [MS-NRBF] object graphs, laid out as a general-purpose .NET serialiser
// writes them. These names are written into players' files: never change them.
//
//   library (id 2)  "Runstrike.Data, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
//   records         "HeroData", "LevelData", "AchieveItemData", "DailyQuestItemData"
//   enumeration     "AchieveType" (a value record with the one member "value__", int32)
//   ability step    "UpgradeLevel`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral,
//                   PublicKeyToken=b77a5c561934e089]]" and the same with System.Single
//   list root       "System.Collections.Generic.List`1[[<record>, <library>]]", a system class with
//                   _items (<record>[] of the library), _size, _version
//   date root       "System.DateTime", a system class with ticks (int64) and dateData (uint64)
//   HeroData's property storage: "<IsSelect>k__BackingField" … "<RateLevel>k__BackingField".
//
// Readers accept exactly these shapes: a wrong root type, a missing member, a value of the wrong
// type or a count beyond the array throws nrbf::FormatError.
#include "engine/services/DateTime.h"
#include "game/data/AchieveItemData.h"
#include "game/data/DailyQuestItemData.h"
#include "game/data/HeroData.h"
#include "game/data/LevelData.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace rs::SaveFormat {

extern const char* const LIBRARY_NAME;

std::vector<std::uint8_t> WriteHeroes(const std::vector<HeroData>& heroes);
std::vector<HeroData> ReadHeroes(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> WriteLevels(const std::vector<LevelData>& levels);
std::vector<LevelData> ReadLevels(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> WriteAchieves(const std::vector<std::shared_ptr<AchieveItemData>>& items);
std::vector<std::shared_ptr<AchieveItemData>> ReadAchieves(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> WriteDailyQuests(const std::vector<std::shared_ptr<DailyQuestItemData>>& items);
std::vector<std::shared_ptr<DailyQuestItemData>> ReadDailyQuests(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> WriteDate(const DateTime& date);
DateTime ReadDate(std::span<const std::uint8_t> bytes);

}  // namespace rs::SaveFormat
