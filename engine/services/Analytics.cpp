#include "engine/services/Analytics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/DataDir.h"
#include "engine/services/PlatformSettings.h"
#include "engine/services/FileIO.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace rs::Analytics {
namespace {

// The running engine's collection switch, settings and check thread. It waits for its check
// when it goes, so a check never outlives the engine that started it.
struct State {
    std::atomic<bool> enabled{false};
    AnalyticsSettings settings;
    std::mutex threadMutex;
    std::thread check;
    std::mutex writeMutex;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { Join(); }
    void Join() {
        std::lock_guard lock(threadMutex);
        if (check.joinable()) check.join();
    }
};

// The check's continuation runs on the worker thread and reaches the state it was started from
// through this, never through the engine's service table, which only the main thread touches.
thread_local State* t_state = nullptr;

State& S() { return t_state ? *t_state : Engine::Get().service<State>(); }

bool DataDirWritable() {
    try {
        const std::string& dir = DataDir::Get();
        std::error_code ec;
        auto st = std::filesystem::status(dir, ec);
        if (ec || !std::filesystem::is_directory(st)) return false;
        std::string probe = dir + "/.analytics-probe";
        {
            std::ofstream f(probe);
            if (!f) return false;
        }
        std::filesystem::remove(probe, ec);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

AnalyticsSettings& Settings() { return S().settings; }

void LoadSettings() {
    AnalyticsSettings d;
    bool ok = PlatformSettings::ReadSection("analytics", [&d](const nlohmann::json& a) {
        d.checkSeconds = a.value("check_seconds", d.checkSeconds);
        std::string dep = a.value("dependencies", std::string("available"));
        if (dep != "available" && dep != "unavailable")
            throw std::invalid_argument("\"dependencies\" must be \"available\" or \"unavailable\", got \"" + dep + "\"");
        d.dependenciesAvailable = dep == "available";
    });
    S().settings = ok ? d : AnalyticsSettings{};
}

void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    WaitForCheck();
    State& st = S();
    AnalyticsSettings cfg = st.settings;
#ifdef __EMSCRIPTEN__
    // The page has no threads: the check answers at once.
    bool ok = cfg.dependenciesAvailable && DataDirWritable();
    if (continuation) continuation(ok ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
    return;
#endif
    std::lock_guard lock(st.threadMutex);
    st.check = std::thread([&st, cfg, continuation = std::move(continuation)] {
        t_state = &st;
        if (cfg.checkSeconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<float>(std::min(cfg.checkSeconds, 30.0f)));
        bool ok = cfg.dependenciesAvailable && DataDirWritable();
        if (continuation) continuation(ok ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
    });
}

void WaitForCheck() { S().Join(); }

void SetAnalyticsCollectionEnabled(bool on) { S().enabled.store(on); }
bool CollectionEnabled() { return S().enabled.load(); }

std::string LogPath() { return DataDir::Get() + "/analytics.jsonl"; }

void LogEvent(const std::string& name, const std::string& parameterName, int value) {
    State& st = S();
    if (!st.enabled.load()) return;
    nlohmann::json line;
    line["time"] = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    line["event"] = name;
    line["params"] = nlohmann::json::object({{parameterName, value}});
    // Names come from game code, but dump() escapes anything, so a line is always one line.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard lock(st.writeMutex);
    try {
        AppendToFile(LogPath(), std::vector<std::uint8_t>(text.begin(), text.end()));
    } catch (const std::exception& e) {
        Log::Warn("analytics: event '{}' not written: {}", name, e.what());
    }
}

}  // namespace rs::Analytics
