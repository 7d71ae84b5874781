/*
 * Keeps one in-memory copy of the player's progress and settings and moves it to and from the
 * preference store and the save files. The copy sits in a single State behind S(); operations that
 * need it call Init() first, which fills it once and returns at once afterwards. Writing goes from
 * a SaveFormat writer through Save to an atomic replacement; reading goes through Load, which sets
 * a damaged file aside and throws, leaving the caller to choose the default. Caught failures
 * generally go to Report, which passes them to the handlers in exceptionAction.
 */
#include "game/data/Serializator.h"

#include "engine/core/Log.h"
#include "engine/render/RenderService.h"
#include "engine/services/DataDir.h"
#include "engine/services/FileIO.h"
#include "engine/services/Prefs.h"
#include "engine/services/RecordLog.h"
#include "game/data/SaveFormat.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <typeinfo>

namespace rs {
namespace {

constexpr std::size_t kMaxSaveBytes = 1u << 20;  // a save holds a few dozen records
// Hundreds of reports; a menu visit adds two, so an unbounded log grows for ever.
constexpr std::size_t kMaxErrorLogBytes = 256u << 10;

struct State {
    bool started = false;
    // Indexed by the numeric value of DataName, so the order of the texts assigned in Init() must
    // match that enumeration.
    std::array<std::string, 21> names;
    std::vector<HeroData> initData;
    Serializator::AchieveList achievements;
    Serializator::QuestList dailyQuests;
    std::vector<LevelData> levels;
    std::shared_ptr<SettingsData> settings;
    Serializator::ExceptionCallback exceptionAction;
    // Optional override for the quality level; while it is empty, DeSerializeSettings asks
    // Render::Quality() instead.
    std::function<int()> qualityLevel;
    // True only while Init() runs; Report uses it to decide what also goes into startReports.
    bool initializing = false;
    std::vector<std::pair<std::string, std::string>> startReports;  // (message, text)
};

// A function-local static is built on its first use, so the store can be called from other static
// initialisers without depending on their order.
State& S() {
    static State s;
    return s;
}

// The bounds-checked at() turns a DataName beyond the 21 texts into std::out_of_range instead of a
// stray read.
const std::string& Key(DataName name) { return S().names.at(std::size_t(name)); }

// The counters that start again from zero with each new set of daily quests. They live under
// separate "daily" keys, so clearing them leaves the running totals alone.
constexpr DataName kDailyKeys[] = {DataName::KillsCount,  DataName::ShieldUseCount, DataName::ContiuneCount,
                                   DataName::KegsBlowUp, DataName::MinesBlowUp,    DataName::DistanceSum};

// typeid on a reference to a polymorphic type gives the thrown type, not std::exception, so a
// std::runtime_error is logged under that name. The demangled buffer comes from malloc and must be
// freed here; if demangling fails, the mangled name is used.
std::string TypeName(const std::exception& e) {
    int status = 0;
    const char* mangled = typeid(e).name();
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : mangled;
    std::free(d);
    return out;
}

// A save file that exists but cannot be read: the message says where the player's copy went.
struct SaveFileDamaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads and parses a save file. A file that exists but does not parse is moved aside first, so
// the next save cannot silently overwrite the player's only copy.
template <typename F>
auto Load(const char* name, F parse) {
    // The parser runs inside the try block, so a file that reads well but has the wrong shape is
    // set aside just like one that cannot be read.
    const std::string path = Serializator::Path(name);
    try {
        auto bytes = ReadWholeFile(path, kMaxSaveBytes);
        return parse(std::span<const std::uint8_t>(bytes));
    } catch (const FileNotFoundError&) {
        // A missing file passes through unchanged and must be caught before the general handler;
        // otherwise a fresh install would be treated as damage. Callers rely on the difference
        // between this and SaveFileDamaged.
        throw;
    } catch (const std::exception& e) {
        std::string kept;
        try {
            kept = "kept as '" + MoveAside(path) + "'";
        } catch (const std::exception& m) {
            // If the file cannot be moved either, the reason takes the place of the new location,
            // and the caller still receives SaveFileDamaged with both facts in its message.
            kept = m.what();
        }
        Log::Warn("Save file '{}' is unreadable ({}); {}", path, e.what(), kept);
        throw SaveFileDamaged(fmt::format("'{}' is unreadable: {}; {}", path, e.what(), kept));
    }
}

// The preference store handles its own damage and write failures; they reach the error log here.
void ReportPrefsProblems() {
    // The text "Prefs" is also what Report tests for when it collects start-up problems, so the
    // two must stay the same.
    for (const std::string& p : Prefs::TakeProblems()) Serializator::Report(std::runtime_error(p), "Prefs");
}

void Save(const char* name, const std::vector<std::uint8_t>& bytes) { WriteFileAtomic(Serializator::Path(name), bytes); }

}  // namespace

// ---------------------------------------------------------------- start-up

void Serializator::Init() {
    State& s = S();
    if (s.started) return;
    // The flag is set before any work because the steps below call operations that call Init()
    // again; without it they would recurse without end.
    s.started = true;  // operations called from the start-up itself see the state built so far
    s.initializing = true;
    // These texts are the stored keys themselves. Changing one makes the value already saved under
    // it unreachable, and moving one makes a DataName read another entry's value. They come first
    // because the later steps look up keys.
    s.names = {"CurrentLevel", "Count cryst", "Count El Cyst", "MaxContLives", "Is first launching",
               "CurrentGuideIndex", "Count kills", "Shield Use", "Contiune Count", "Level music volume",
               "Sencetivity", "Quality", "Show FPS", "IsReview", "SoundValue", "GameMode", "MaxScore",
               "Kegs BlowUp", "MinesBlowUp", "DistanceSum", "DayQuestsGeneration"};
    s.initData = HeroData::InitialRoster(false);
    s.levels.clear();
    s.settings = std::make_shared<SettingsData>(0.7f, 1.0f, 0.7f, 1, false);
    // Attached before anything is loaded, so that failures during the rest of the start-up already
    // reach the error log.
    s.exceptionAction += [](const std::exception& e, const std::string& text) { FileLog(e, text); };
    // A failure in this part is reported and the start-up goes on, so the level records and the
    // quality level are still restored.
    try {
        SerializatorInitialization();
    } catch (const std::exception& e) {
        Report(e, "Serializator st.88");
    }
    // The level records are read here, whichever scene uses the store first: a level started
    // directly must not save a list that lacks every other record. A missing file is a fresh install.
    try {
        s.levels = Load(FILE_NAME_LEVELS, SaveFormat::ReadLevels);
    } catch (const FileNotFoundError&) {
    } catch (const std::exception& e) {
        Log::Message(std::string("Data NO deserialize") + e.what());
        Report(e, "DeSerializeLevelsData 307");
    }
    // Our engine keeps no settings of its own between runs: hand it back the saved quality level, so
    // the settings list and the first level show what the player chose rather than a default.
    try {
        // The key is tested first so that, where no quality was ever saved, the renderer keeps the
        // level it already has.
        if (Prefs::HasKey(Key(DataName::Quality))) Render::SetQuality(Prefs::GetInt(Key(DataName::Quality)));
    } catch (const std::exception& e) {
        Report(e, "SettingsData 133");
    }
    // Must run before initializing is cleared, or problems found up to now would miss the start-up
    // reports.
    ReportPrefsProblems();
    s.initializing = false;
}

// The order matters. The built-in catalogue goes in first because DeSerializeGetedAchieve returns
// the list in memory when it has no usable saved one. A saved list replaces the catalogue whole,
// so a changed row in BuiltInAchievements does not reach a player who already has that file.
void Serializator::SerializatorInitialization() {
    State& s = S();
    s.achievements = BuiltInAchievements();
    DailyQuestDayCheck();
    s.achievements = DeSerializeGetedAchieve();
    HeroData::AttachInitialTables(s.initData);
}

Serializator::AchieveList Serializator::BuiltInAchievements() {
    using T = AchieveType;
    // gift is the reward and count the target for the counter named by type: the first row pays
    // 100 for 2 enemy kills. The number in text is only wording, so a new target has to be changed
    // in both places.
    struct Row {
        const char* header;
        const char* text;
        int gift, count;
        T type;
    };
    // Entry 9 asks for 5 continues and entry 5 pays 50 for 50 mines, as designed.
    static const Row rows[] = {
        {"CRAZY KILLER", "Kill 2 enemies!", 100, 2, T::EnemyKills},
        {"CRAZY KILLER", "Kill 5 enemies!", 100, 5, T::EnemyKills},
        {"GOOD SAFETY", "Use the shield three times", 100, 3, T::ShieldUse},
        {"RESSURECTION", "Reborn two times", 100, 2, T::ContinueUse},
        {"BLOW UPER", "Blow up 50 mines!", 50, 50, T::MinesBlowUp},
        {"CRAZY KILLER", "Kill 20 enemies!", 200, 20, T::EnemyKills},
        {"STAYER", "Run throw 5000 m", 200, 5000, T::DistanceSum},
        {"GOOD SAFETY", "Use the shield 10 times", 200, 10, T::ShieldUse},
        {"RESSURECTION", "Reborn 6 times", 300, 5, T::ContinueUse},
        {"CRAZY KILLER", "KIll 50 enemies!", 500, 50, T::EnemyKills},
        {"BLOW UPER", "Blow up 100 mines!", 500, 100, T::MinesBlowUp},
        {"CRAZY KILLER", "KIll 100 enemies!", 1000, 100, T::EnemyKills},
        {"STAYER", "Run throw 10000 m", 1000, 10000, T::DistanceSum},
        {"CRAZY KILLER", "KIll 500 enemies!", 1000, 500, T::EnemyKills},
        {"BLOW UPER", "Blow up 500 kegs!", 500, 500, T::KegBlowUp},
        {"GOOD SAFETY", "Use the shield 50 times", 2000, 50, T::ShieldUse},
        {"CRAZY KILLER", "KIll 5000 enemies!", 3000, 5000, T::EnemyKills},
        {"STAYER", "Run throw 50000 m", 2000, 50000, T::DistanceSum},
        {"BLOW UPER", "Blow up 2000 kegs!", 1000, 2000, T::KegBlowUp},
        {"BLOW UPER", "Blow up 200 mines!", 1000, 200, T::MinesBlowUp},
        {"STAYER", "Run throw 100000 m", 5000, 100000, T::DistanceSum},
        {"BLOW UPER", "Blow up 5000 kegs!", 2000, 5000, T::KegBlowUp},
    };
    AchieveList out;
    for (const Row& r : rows) out.push_back(std::make_shared<AchieveItemData>(r.header, r.text, r.gift, r.count, r.type));
    return out;
}

// One batch spans the whole loop, so the six writes are grouped rather than made as separate
// updates.
void Serializator::ZeroDailyKeys() {
    Prefs::Batch batch;
    for (DataName n : kDailyKeys) SerializeDaily(n, 0);
}

// Decides whether the saved quests still belong to today by comparing the stored day of the month
// with the current one. A failed read gives -1, which matches no day and so leads to a new set. A
// new set is saved together with today's number and zeroed counters, so that a later start on the
// same day takes the first branch.
void Serializator::DailyQuestDayCheck() {
    State& s = S();
    const int today = DateTime::Now().Day();
    if (DeSerializeData(DataName::DayQuestsGeneration) == today) {
        s.dailyQuests = DeSerializeDailyAchieves();
        // An empty list stands for a missing or damaged file as well as a saved list without
        // entries; in each case a new set is made and its counters start from zero.
        if (s.dailyQuests.empty()) {
            Log::Message("Count = 0 (New Generation)");
            // Notes go straight to FileLog rather than through Report, so handlers that show
            // failures to the player are not called for routine events.
            FileLog(StoreNote(), "Count = 0 (New Generation)");
            s.dailyQuests = DailyQuestItemData::GetDaityQuestList();
            SerializeDailyAchieves(s.dailyQuests);
            ZeroDailyKeys();
        }
        FileLog(StoreNote(), "Old");
        Log::Message("Old");
        Serialize(DataName::DayQuestsGeneration, today);
    } else {
        Log::Message("New Generation");
        FileLog(StoreNote(), "New Generation");
        s.dailyQuests = DailyQuestItemData::GetDaityQuestList();
        SerializeDailyAchieves(s.dailyQuests);
        Serialize(DataName::DayQuestsGeneration, today);
        ZeroDailyKeys();
    }
}

// Replaces the contents of the one State object, which also drops added handlers and the quality
// source; a test that needs them must set them again.
void Serializator::ResetStatics() { S() = State{}; }

// ---------------------------------------------------------------- state

const std::array<std::string, 21>& Serializator::Names() {
    Init();
    return S().names;
}
// Returns the live list, not a copy. Changes are seen by later callers at once but reach the file
// only through SerializeAchievements.
Serializator::AchieveList& Serializator::AchievementItemsInitData() {
    Init();
    return S().achievements;
}
Serializator::QuestList& Serializator::DailyQuestItemsInitData() {
    Init();
    return S().dailyQuests;
}
std::vector<LevelData>& Serializator::LevelsData() {
    Init();
    return S().levels;
}
Serializator::ExceptionCallback& Serializator::ExceptionAction() {
    Init();
    return S().exceptionAction;
}

const std::vector<std::pair<std::string, std::string>>& Serializator::StartUpReports() {
    Init();
    return S().startReports;
}

std::string Serializator::Path(const char* name) { return DataDir::Get() + name; }

// ---------------------------------------------------------------- preference keys

void Serializator::Serialize(DataName name, int value) {
    Init();
    Prefs::SetInt(Key(name), value);
    ReportPrefsProblems();
}

void Serializator::SerializeDaily(DataName name, int value) {
    Init();
    // The suffix keeps today's count apart from the total: KillsCount is stored as "Count kills"
    // and its daily count as "Count killsdaily".
    Prefs::SetInt(Key(name) + "daily", value);
    ReportPrefsProblems();
}

// Returns -1 when the read throws, so callers must be ready for a value that is no real count or
// index.
int Serializator::DeSerializeData(DataName name) {
    Init();
    try {
        int v = Prefs::GetInt(Key(name));
        // Zero is not a playable level, so it is replaced by 1 and stored. This also covers the
        // state after ResetValues, which writes 0 to this key.
        if (name == DataName::CurrentLevel && v == 0) {
            Prefs::SetInt(Key(name), 1);  // the first level is build index 1
            ReportPrefsProblems();
            return 1;
        }
        return v;
    } catch (const std::exception& e) {
        Report(e, "DeSerializeData 112");
        return -1;
    }
}

int Serializator::DeSerializeDailyData(DataName name) {
    Init();
    try {
        int v = Prefs::GetInt(Key(name) + "daily");
        if (name == DataName::CurrentLevel && v == 0) {
            Prefs::SetInt(Key(name), 1);
            return 1;
        }
        return v;
    } catch (const std::exception& e) {
        Report(e, "DeSerializeData 112");
        return -1;
    }
}

// Asking changes the answer: the first call stores 1 and returns true, and later calls return
// false, also in later runs. ResetValues sets the key back to 0, so the next call returns true
// again.
bool Serializator::IsFirstLaunching() {
    Init();
    const std::string& key = Key(DataName::IsFirstLaunching);
    if (Prefs::GetInt(key) == 1) return false;
    Prefs::SetInt(key, 1);
    ReportPrefsProblems();
    return true;
}

// ---------------------------------------------------------------- settings

std::shared_ptr<SettingsData> Serializator::DeSerializeSettings() {
    Init();
    State& s = S();
    try {
        float sensitivity = Prefs::GetFloat(Key(DataName::Sencetivity));
        // A stored sensitivity of zero means that no settings were saved, and the cached record
        // stays, which is the Init() defaults at first.
        if (sensitivity != 0.0f) {
            int quality = s.qualityLevel ? s.qualityLevel() : Render::Quality();
            // This puts a new record in the cache. A pointer from an earlier call then refers to
            // the old one, and edits made through it are not what SerializeSettings writes, so
            // edit the record returned last.
            s.settings = std::make_shared<SettingsData>(Prefs::GetFloat(Key(DataName::LvMusicVolume)), sensitivity,
                                                        Prefs::GetFloat(Key(DataName::SoundValue)), quality,
                                                        Prefs::GetInt(Key(DataName::ShowFPS)) != 0);
        }
    } catch (const std::exception& e) {
        Report(e, "SettingsData 133");
    }
    return s.settings;
}

void Serializator::SerializeSettings() {
    Init();
    const SettingsData& st = *S().settings;
    try {
        // The batch ends with the try block, before ReportPrefsProblems runs, so a problem raised
        // on closing it can still be reported.
        Prefs::Batch batch;
        Prefs::SetFloat(Key(DataName::LvMusicVolume), st.LevelSoundValue);
        Prefs::SetInt(Key(DataName::Quality), st.Quality);
        Prefs::SetFloat(Key(DataName::Sencetivity), st.Sensitivity);
        Prefs::SetFloat(Key(DataName::SoundValue), st.SoundValue);
        Prefs::SetInt(Key(DataName::ShowFPS), st.ShowFPS ? 1 : 0);
    } catch (const std::exception& e) {
        Report(e, " SerializeSettings 148");
    }
    ReportPrefsProblems();
}

// Does not start the store, and Init() leaves the source untouched, so it may be set before first
// use.
void Serializator::SetQualityLevelSource(std::function<int()> source) { S().qualityLevel = std::move(source); }

// ---------------------------------------------------------------- files

void Serializator::Serialize(const DateTime& date) {
    Init();
    try {
        Save(FILE_DATE_NAME, SaveFormat::WriteDate(date));
    } catch (const std::exception& e) {
        Report(e, "Serialize 188");
        Log::Message(e.what());
    }
}

DateTime Serializator::DeSerializeDate() {
    Init();
    try {
        return Load(FILE_DATE_NAME, SaveFormat::ReadDate);
    } catch (const std::exception& e) {
        Log::Message(std::string("Data NO deserialize") + e.what());
        // A missing file is normal on a first run and only gets a message; a damaged one is also
        // reported.
        if (dynamic_cast<const SaveFileDamaged*>(&e)) Report(e, "DeSerializeDate");
        // The current time is saved for next time, while this call returns MinValue to say that no
        // earlier date was known.
        Serialize(DateTime::Now());
        return DateTime::MinValue();
    }
}

void Serializator::Serialize(const std::vector<HeroData>& heroes) {
    Init();
    try {
        Save(FILE_NAME_HERODATA, SaveFormat::WriteHeroes(heroes));
    } catch (const std::exception& e) {
        Log::Message(e.what());
        Report(e, "Serialize 254");
    }
}

std::vector<HeroData> Serializator::DeSerializeHeroes() {
    Init();
    try {
        auto heroes = Load(FILE_NAME_HERODATA, SaveFormat::ReadHeroes);
        if (!heroes.empty()) return heroes;
    } catch (const FileNotFoundError&) {
    } catch (const std::exception& e) {
        // The player's roster was lost: say so (the file was kept aside by Load).
        Report(e, "DeSerializeHeroes");
    }
    std::vector<HeroData> roster = S().initData;
    // The prepared roster is used only if it has its four heroes and the first has its ability
    // table, which is not so when start-up failed before attaching the tables. The size test comes
    // first and protects the roster[0] access.
    if (roster.size() != 4 || roster[0].GetLifesLevelsData().empty()) roster = HeroData::InitialRoster(true);
    return roster;
}

void Serializator::SerializeLevelsData() {
    Init();
    try {
        Save(FILE_NAME_LEVELS, SaveFormat::WriteLevels(S().levels));
    } catch (const std::exception& e) {
        Log::Message(e.what());
        Report(e, "SerializeLevelsData 351");
    }
}

void Serializator::DeSerializeLevelsData() {
    Init();
    try {
        // Load finishes before the assignment, so a failure leaves the records in memory as they
        // were.
        S().levels = Load(FILE_NAME_LEVELS, SaveFormat::ReadLevels);
    } catch (const std::exception& e) {
        Log::Message(std::string("Data NO deserialize") + e.what());
        Report(e, "DeSerializeLevelsData 307");
    }
}

// Keeps the best run for each level. With 2 stars stored, a run with 2 or fewer changes nothing
// and writes no file, while a run with 3 replaces the whole record, including values that were
// better in the old one.
void Serializator::SaveLevelData(const LevelData& record) {
    Init();
    auto& levels = S().levels;
    try {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            if (levels[i]._levelIndex != record._levelIndex) continue;
            // Only a run with more stars replaces the record, and then whole.
            if (record.CountStar() > levels[i].CountStar()) {
                levels.erase(levels.begin() + std::ptrdiff_t(i));
                levels.push_back(record);
                std::stable_sort(levels.begin(), levels.end(),
                                 [](const LevelData& a, const LevelData& b) { return a.CompareTo(b) < 0; });
                SerializeLevelsData();
            }
            return;
        }
        levels.push_back(record);
        SerializeLevelsData();
    } catch (const std::exception& e) {
        Report(e, "SaveLevelData 334");
    }
}

bool Serializator::ContainsLevelIndex(int index) {
    Init();
    for (const LevelData& l : S().levels)
        if (l._levelIndex == index) return true;
    return false;
}

void Serializator::SerializeAchievements() {
    Init();
    Save(FILE_NAME_ACHIEVES, SaveFormat::WriteAchieves(S().achievements));
}

void Serializator::SerializeDailyAchieves() {
    Init();
    SerializeDailyAchieves(S().dailyQuests);
}

void Serializator::SerializeDailyAchieves(const QuestList& list) {
    Init();
    try {
        Save(FILE_NAME_DAILY_ACHIEVES, SaveFormat::WriteDailyQuests(list));
    } catch (const std::exception& e) {
        Report(e, "SerializeAchievements 274");
    }
}

// Falls back to the list in memory if the file is missing, damaged or empty. The returned vector
// is a copy, but its entries are shared pointers to the same items.
Serializator::AchieveList Serializator::DeSerializeGetedAchieve() {
    Init();
    try {
        auto list = Load(FILE_NAME_ACHIEVES, SaveFormat::ReadAchieves);
        if (!list.empty()) return list;
    } catch (const std::exception& e) {
        Log::Message(std::string("Data NO deserialize") + e.what());
        Report(e, "De SerializeGetAchieve 368");
    }
    return S().achievements;
}

// Returns an empty list on failure instead of throwing, which DailyQuestDayCheck takes as the sign
// to generate quests. Only damage is reported.
Serializator::QuestList Serializator::DeSerializeDailyAchieves() {
    Init();
    try {
        return Load(FILE_NAME_DAILY_ACHIEVES, SaveFormat::ReadDailyQuests);
    } catch (const SaveFileDamaged& e) {
        Report(e, "DeSerializeDailyAchieves");
        return {};
    } catch (const std::exception&) {
        return {};
    }
}

// ---------------------------------------------------------------- reset

void Serializator::ResetValues() {
    Init();
    State& s = S();
    {
        Prefs::Batch batch;
        // The zeros have effects elsewhere: the level reads back as 1 and the game counts as not
        // yet launched.
        for (const std::string& key : s.names) Prefs::SetInt(key, 0);
    }
    ReportPrefsProblems();
    try {
        // A missing roster is not a failure.
        std::filesystem::remove(Path(FILE_NAME_HERODATA));
    } catch (const std::exception& e) {
        Report(e, "ResetValues File Delete() 226");
    }
    // SerializeAchievements can throw, and then the later steps of this block are skipped and the
    // failure is reported once. The other writers called here catch their own errors.
    try {
        for (auto& a : s.achievements) a->GiftGeted(false);
        SerializeAchievements();
        Serialize(DateTime::MinValue());
        s.levels.clear();
        SerializeLevelsData();
        s.dailyQuests = DailyQuestItemData::GetDaityQuestList();
        SerializeDailyAchieves(s.dailyQuests);
        // The loop above cleared this key, so today's number is written again; otherwise the next
        // start would discard the quests just generated.
        Serialize(DataName::DayQuestsGeneration, DateTime::Now().Day());
    } catch (const std::exception& e) {
        Report(e, "ResetValues 229");
    }
}

// ---------------------------------------------------------------- error log

void Serializator::Report(const std::exception& error, const std::string& text) {
    Init();
    // Lost or set-aside data found at start-up is kept for the menu's log label.
    if (S().initializing && (dynamic_cast<const SaveFileDamaged*>(&error) || text == "Prefs"))
        S().startReports.emplace_back(error.what(), text);
    auto& action = S().exceptionAction;
    if (!action.Empty()) action.Invoke(error, text);
}

std::string Serializator::FormatLogEntry(const std::exception& error, const std::string& text) {
    // A note was never raised, so it has no stack trace; for a raised error the best we have is its type.
    std::string trace = dynamic_cast<const StoreNote*>(&error) ? std::string() : "   at " + TypeName(error);
    return DateTime::Now().ToString() + " LOG:\n Message: " + error.what() + "\n StackTrace: " + trace +
           "\n TEXT: " + text + "\n";
}

// Needs only the data directory and not the State, so it also works as a handler while Init() is
// still running.
void Serializator::FileLog(const std::exception& error, const std::string& text) {
    try {
        RecordLog::Append(Path(FILE_NAME_ERROR_LOG), FormatLogEntry(error, text), kMaxErrorLogBytes);
    } catch (const std::exception& e) {
        // The error log is the last resort: never let it throw into a failure report.
        Log::Error("Cannot write the error log: {} (entry: {})", e.what(), text);
    }
}

}  // namespace rs
