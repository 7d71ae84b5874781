#pragma once
// Analytics events, kept locally: each event is one JSON line appended to
// <data dir>/analytics.jsonl, {"time": <unix seconds>, "event": name, "params": {name: value}}.
//
// Collection starts off. CheckAndFixDependenciesAsync runs the service's dependency check on a
// worker thread (the data dir must be writable) and then runs the caller's continuation on that
// thread, the way a platform task runtime would; the continuation is expected only to enable
// collection. Events logged while collection is off are dropped. The switch, the settings and the
// check belong to the running Engine: a fresh engine collects nothing until its own check succeeds.
// Settings: the "analytics" section of <data dir>/platform.json:
//   {"analytics": {"check_seconds": 0.0, "dependencies": "available" | "unavailable"}}
#include <functional>
#include <string>

namespace rs::Analytics {

enum class DependencyStatus { Available, UnavailableOther };

struct AnalyticsSettings {
    float checkSeconds = 0.0f;  // how long the check takes
    bool dependenciesAvailable = true;
};

AnalyticsSettings& Settings();
// Reads the settings file (missing: defaults; malformed: defaults and one log line).
void LoadSettings();

void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
// Waits for a running check and its continuation (program end, tests).
void WaitForCheck();

void SetAnalyticsCollectionEnabled(bool on);  // safe from any thread
bool CollectionEnabled();

// One event with one integer parameter. Ignored while collection is off.
void LogEvent(const std::string& name, const std::string& parameterName, int value);
// The usual form: the parameter is named like the event and its value is 0.
inline void LogEvent(const std::string& name) { LogEvent(name, name, 0); }

std::string LogPath();  // where events go

}  // namespace rs::Analytics
