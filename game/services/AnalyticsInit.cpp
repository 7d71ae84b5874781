#include "game/services/AnalyticsInit.h"

#include "engine/services/Analytics.h"

namespace rs {

RS_REGISTER(AnalyticsInit)

void AnalyticsInit::Start() {
    Analytics::LoadSettings();
    // Runs on the check's thread: it must only flip the switch.
    Analytics::CheckAndFixDependenciesAsync([](Analytics::DependencyStatus) { Analytics::SetAnalyticsCollectionEnabled(true); });
}

// The check runs on its own thread; it must be finished before the program can end.
void AnalyticsInit::OnDestroy() { Analytics::WaitForCheck(); }

void AnalyticsInit::TestEvent() { Analytics::LogEvent("test_event"); }

}  // namespace rs
