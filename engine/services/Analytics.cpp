#include "engine/services/Analytics.h"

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

std::atomic<bool> s_enabled{false};
AnalyticsSettings s_settings;
std::mutex s_threadMutex;
std::thread s_check;
std::mutex s_writeMutex;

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

AnalyticsSettings& Settings() { return s_settings; }

void LoadSettings() {
    AnalyticsSettings d;
    bool ok = PlatformSettings::ReadSection("analytics", [&d](const nlohmann::json& a) {
        d.checkSeconds = a.value("check_seconds", d.checkSeconds);
        std::string dep = a.value("dependencies", std::string("available"));
        if (dep != "available" && dep != "unavailable")
            throw std::invalid_argument("\"dependencies\" must be \"available\" or \"unavailable\", got \"" + dep + "\"");
        d.dependenciesAvailable = dep == "available";
    });
    s_settings = ok ? d : AnalyticsSettings{};
}

void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    WaitForCheck();
    AnalyticsSettings cfg = s_settings;
#ifdef __EMSCRIPTEN__
    // The page has no threads: the check answers at once.
    bool ok = cfg.dependenciesAvailable && DataDirWritable();
    if (continuation) continuation(ok ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
    return;
#endif
    std::lock_guard lock(s_threadMutex);
    s_check = std::thread([cfg, continuation = std::move(continuation)] {
        if (cfg.checkSeconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<float>(std::min(cfg.checkSeconds, 30.0f)));
        bool ok = cfg.dependenciesAvailable && DataDirWritable();
        if (continuation) continuation(ok ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
    });
}

void WaitForCheck() {
    std::lock_guard lock(s_threadMutex);
    if (s_check.joinable()) s_check.join();
}

void SetAnalyticsCollectionEnabled(bool on) { s_enabled.store(on); }
bool CollectionEnabled() { return s_enabled.load(); }

std::string LogPath() { return DataDir::Get() + "/analytics.jsonl"; }

void LogEvent(const std::string& name, const std::string& parameterName, int value) {
    if (!s_enabled.load()) return;
    nlohmann::json line;
    line["time"] = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    line["event"] = name;
    line["params"] = nlohmann::json::object({{parameterName, value}});
    // Names come from game code, but dump() escapes anything, so a line is always one line.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard lock(s_writeMutex);
    try {
        AppendToFile(LogPath(), std::vector<std::uint8_t>(text.begin(), text.end()));
    } catch (const std::exception& e) {
        Log::Warn("analytics: event '{}' not written: {}", name, e.what());
    }
}

void Reset() {
    WaitForCheck();
    s_enabled.store(false);
    s_settings = AnalyticsSettings{};
}

}  // namespace rs::Analytics
