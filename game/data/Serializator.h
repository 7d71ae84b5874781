#pragma once
// The game's only persistence layer, all static. Small values live in the preference store under
// the key texts of DataName; the roster, level records, achievements, daily quests and one date
// live in [MS-NRBF] files in the data directory (layout in SaveFormat.h); failures go to
// ExceptionAction, whose first handler appends them to the error log "/ErrorLoger.txt".
//
// The store starts on its first use in a process (every operation makes sure of that), in this
// order: key names, initial roster, empty level records, default settings, the error-log handler,
// then the achievement catalogue, the daily-quest day check, the saved achievements and the
// roster's ability tables. Init() runs it explicitly (the menu's start).
//
// The level records are read at the end of that start-up, so a level started directly keeps every
// other record when it saves its own.
//
// Files are replaced atomically (temp file, fsync, rename). A file that exists but cannot be read
// is moved aside to "<name>.corrupt" before the defaults are used, so the next save cannot
// silently overwrite the player's only copy, and the error log says so. The preference database
// recovers the same way (Prefs); its problems are reported here under "Prefs".
#include "engine/core/Action.h"
#include "engine/services/DateTime.h"
#include "game/data/AchieveItemData.h"
#include "game/data/DailyQuestItemData.h"
#include "game/data/DataName.h"
#include "game/data/HeroData.h"
#include "game/data/LevelData.h"
#include "game/data/SettingsData.h"

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rs {

// An informational error-log entry: its message is "None" and, never raised, it has no stack trace.
struct StoreNote : std::exception {
    const char* what() const noexcept override { return "None"; }
};

class Serializator {
public:
    using AchieveList = std::vector<std::shared_ptr<AchieveItemData>>;
    using QuestList = std::vector<std::shared_ptr<DailyQuestItemData>>;
    using ExceptionCallback = rs::Action<const std::exception&, const std::string&>;

    static constexpr const char* FILE_NAME_HERODATA = "/gamedata.dat";
    static constexpr const char* FILE_NAME_LEVELS = "/levels gamedata.dat";
    static constexpr const char* FILE_NAME_ACHIEVES = "/gamedata Achieves.dat";
    static constexpr const char* FILE_NAME_DAILY_ACHIEVES = "/gamedata Daily Achieves.dat";
    static constexpr const char* FILE_DATE_NAME = "/gamedata Date.dat";
    static constexpr const char* FILE_NAME_ERROR_LOG = "/ErrorLoger.txt";

    static void Init();

    // State.
    static const std::array<std::string, 21>& Names();
    static AchieveList& AchievementItemsInitData();
    static QuestList& DailyQuestItemsInitData();
    static std::vector<LevelData>& LevelsData();
    static ExceptionCallback& ExceptionAction();
    // Damaged files and preference problems the store reported while it started (message, text):
    // the menu shows these on its log label, since they come before it can add its handler.
    static const std::vector<std::pair<std::string, std::string>>& StartUpReports();

    // Preference keys.
    static void Serialize(DataName name, int value);
    static void SerializeDaily(DataName name, int value);
    static int DeSerializeData(DataName name);
    static int DeSerializeDailyData(DataName name);
    static bool IsFirstLaunching();

    // Settings: callers edit the returned (cached) record and then call SerializeSettings.
    static std::shared_ptr<SettingsData> DeSerializeSettings();
    static void SerializeSettings();
    // Where DeSerializeSettings reads the engine's quality level; unset, it keeps the cached one.
    static void SetQualityLevelSource(std::function<int()> source);

    // Files.
    static void Serialize(const DateTime& date);
    static DateTime DeSerializeDate();
    static void Serialize(const std::vector<HeroData>& heroes);
    static std::vector<HeroData> DeSerializeHeroes();
    static void SerializeLevelsData();
    static void DeSerializeLevelsData();
    static void SaveLevelData(const LevelData& record);
    static bool ContainsLevelIndex(int index);
    static void SerializeAchievements();  // throws on failure: the caller's save ends there
    static void SerializeDailyAchieves();
    static void SerializeDailyAchieves(const QuestList& list);
    static AchieveList DeSerializeGetedAchieve();
    static QuestList DeSerializeDailyAchieves();

    static void ResetValues();

    // Error reporting.
    static void Report(const std::exception& error, const std::string& text);  // to ExceptionAction
    static void FileLog(const std::exception& error, const std::string& text);
    // The error log's text for one entry (without the length prefix).
    static std::string FormatLogEntry(const std::exception& error, const std::string& text);

    static std::string Path(const char* name);  // data dir + name

    // Tests: forget every static so the next use starts the store afresh.
    static void ResetStatics();

private:
    static void SerializatorInitialization();
    static void DailyQuestDayCheck();
    static AchieveList BuiltInAchievements();
    static void ZeroDailyKeys();
};

}  // namespace rs
