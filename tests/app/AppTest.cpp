#include "app/App.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {
int RunApp(const std::vector<std::string>& a, std::string* o, std::string* e) { return rs::app::Run(a, o, e); }
}  // namespace

namespace {
std::string DataDir() {
    const char* base = std::getenv("RS_TEST_TMP");
    auto dir = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / "app-data";
    std::filesystem::create_directories(dir);
    return dir.string();
}

struct ArgCase {
    std::vector<std::string> args;
    int exit;
    const char* message;
};
}  // namespace

TEST(App, BadArgumentsExitTwoWithAMessage) {
    const ArgCase cases[] = {
        {{"--bogus"}, 2, "--bogus"},
        {{"--frames", "-3"}, 2, "--frames"},
        {{"--frames", "abc"}, 2, "--frames"},
        {{"--frames", "5", "--seconds", "1"}, 2, "excludes"},
        {{"--size", "10x10"}, 2, "WxH"},
        {{"--size", "wide"}, 2, "WxH"},
        {{"--headless", "--scene", "99"}, 2, "no scene '99'"},
        {{"--headless", "--scene", "Nowhere"}, 2, "no scene 'Nowhere'"},
        {{"--input", "/no/such/file"}, 2, "--input"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"runstrike"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string out, err;
        EXPECT_EQ(RunApp(args, &out, &err), c.exit) << c.args[0];
        EXPECT_NE(err.find(c.message), std::string::npos) << "args " << c.args[0] << ": " << err;
    }
}

TEST(App, HelpListsTheFlags) {
    std::string out, err;
    EXPECT_EQ(RunApp({"runstrike", "--help"}, &out, &err), 0);
    for (const char* flag : {"--headless", "--data-dir", "--scene", "--frames", "--seconds", "--seed", "--input",
                             "--autoplay", "--screenshot", "--size", "--check-assets"})
        EXPECT_NE(out.find(flag), std::string::npos) << flag;
}

TEST(App, HeadlessRunPrintsOneSummaryLine) {
    std::string out, err;
    ASSERT_EQ(RunApp({"runstrike", "--headless", "--scene", "0", "--frames", "120", "--data-dir", DataDir()}, &out, &err), 0)
        << err;
    ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    auto j = nlohmann::json::parse(out);
    EXPECT_EQ(j["frames"], 120);
    EXPECT_EQ(j["scene"], "Menu");
    for (const char* k : {"scene", "frames", "result", "window", "level", "stars", "crystals", "kills", "lives",
                          "distance", "sim_ms_per_frame", "peak_rss_mb"})
        EXPECT_TRUE(j.contains(k)) << k;
}

TEST(App, SameSeedGivesTheSameSummary) {
    auto run = [](const std::string& seed) {
        std::string out, err;
        EXPECT_EQ(RunApp({"runstrike", "--headless", "--scene", "1", "--seconds", "3", "--seed", seed, "--autoplay",
                       "--data-dir", DataDir()},
                      &out, &err),
                  0)
            << err;
        auto j = nlohmann::json::parse(out);
        j.erase("sim_ms_per_frame");
        j.erase("peak_rss_mb");
        return j.dump();
    };
    EXPECT_EQ(run("7"), run("7"));
}

TEST(App, CheckAssetsPassesOnTheShippedAssets) {
    std::string out, err;
    EXPECT_EQ(RunApp({"runstrike", "--check-assets"}, &out, &err), 0) << err;
}

TEST(App, BadInputScriptLineExitsTwoWithItsLineNumber) {
    auto path = std::filesystem::path(DataDir()) / "bad-input.jsonl";
    {
        std::ofstream f(path);
        f << "{\"frame\":1,\"type\":\"down\",\"x\":10,\"y\":10}\n{\"frame\":2,\"type\":\"sideways\"}\n";
    }
    std::string out, err;
    EXPECT_EQ(RunApp({"runstrike", "--headless", "--frames", "3", "--input", path.string()}, &out, &err), 2);
    EXPECT_NE(err.find(":2"), std::string::npos) << err;
}

TEST(App, SaveViewerReportsAMalformedFile) {
    auto path = std::filesystem::path(DataDir()) / "not-a-save.dat";
    std::ofstream(path) << "garbage";
    std::string out, err;
    EXPECT_EQ(RunApp({"runstrike", "save", "dump", path.string()}, &out, &err), 3);
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(RunApp({"runstrike", "save", "log", "/no/such/log"}, &out, &err), 3);
    EXPECT_EQ(RunApp({"runstrike", "save"}, &out, &err), 2);  // a subcommand is required
}
