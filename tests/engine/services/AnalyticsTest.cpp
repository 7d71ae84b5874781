/*
 * Checks what the analytics service writes to its log and how it reacts to the dependency check
 * and to platform.json. Events reach the log once collection is enabled, which the first test does
 * from the check's continuation, as a caller would at start-up. WaitForCheck must come before
 * anything the continuation sets is read. The log is then read back from disk, one JSON object a
 * line.
 */
#include "engine/services/Analytics.h"

#include "TempDataDir.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace rs {
namespace {

class AnalyticsTest : public test::TempDataDir {
protected:
    // The parse is strict and throws on a malformed line, so an event that broke the line format
    // fails the test instead of being skipped.
    std::vector<nlohmann::json> Lines() {
        std::vector<nlohmann::json> out;
        std::ifstream f(Analytics::LogPath());
        for (std::string l; std::getline(f, l);) out.push_back(nlohmann::json::parse(l));
        return out;
    }
};

TEST_F(AnalyticsTest, EventsBeforeTheCheckAreDroppedAfterItAppended) {
    Analytics::LogEvent("show_ad");
    Analytics::DependencyStatus seen{};
    Analytics::CheckAndFixDependenciesAsync([&](Analytics::DependencyStatus s) {
        seen = s;
        Analytics::SetAnalyticsCollectionEnabled(true);
    });
    Analytics::WaitForCheck();
    EXPECT_EQ(seen, Analytics::DependencyStatus::Available);
    Analytics::LogEvent("shield_use");
    Analytics::LogEvent("Guide Complete:3", "Guide Complete:3", 0);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "shield_use");
    // With a name alone, the event gets one parameter, named after itself, with the value 0.
    EXPECT_EQ(lines[0]["params"], nlohmann::json({{"shield_use", 0}}));
    EXPECT_EQ(lines[1]["event"], "Guide Complete:3");
}

TEST_F(AnalyticsTest, UnavailableDependenciesAreReportedToTheContinuation) {
    std::ofstream(dir + "/platform.json") << R"({"analytics": {"dependencies": "unavailable"}})";
    Analytics::LoadSettings();
    // Starts at the opposite answer, so the later comparison passes only if the continuation ran.
    // That continuation does not enable collection, which therefore stays off.
    Analytics::DependencyStatus seen = Analytics::DependencyStatus::Available;
    Analytics::CheckAndFixDependenciesAsync([&](Analytics::DependencyStatus s) { seen = s; });
    Analytics::WaitForCheck();
    EXPECT_EQ(seen, Analytics::DependencyStatus::UnavailableOther);
    EXPECT_FALSE(Analytics::CollectionEnabled());
}

TEST_F(AnalyticsTest, NamesWithQuotesAndNewlinesStayOneLine) {
    Analytics::SetAnalyticsCollectionEnabled(true);
    Analytics::LogEvent("a\"b\nc", "p", 7);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "a\"b\nc");
    EXPECT_EQ(lines[0]["params"]["p"], 7);
}

TEST_F(AnalyticsTest, BadSettingsFallBackToDefaults) {
    std::ofstream(dir + "/platform.json") << R"({"analytics": {"dependencies": "maybe"}})";
    // Set to the non-default value first, so true can only come from LoadSettings rejecting the
    // unknown word.
    Analytics::Settings().dependenciesAvailable = false;
    Analytics::LoadSettings();
    EXPECT_TRUE(Analytics::Settings().dependenciesAvailable);
}

}  // namespace
}  // namespace rs
