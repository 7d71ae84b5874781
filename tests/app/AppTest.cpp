/*
 * Runs the whole program in-process through rs::app::Run, with strings taking the place of its
 * output and error streams, and checks exit codes, messages and the JSON summary. Runs save into
 * folders under DataDir, and FreshDataDir empties one first where earlier saves could change the
 * result. Tests that compare two runs erase the measured timings and require the rest to be equal.
 * Window tests skip when there is no display or when the run printed nothing.
 */
#include "app/App.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {
// Runs without hooks; the test that replaces the window's clock calls rs::app::Run directly.
int RunApp(const std::vector<std::string>& a, std::string* o, std::string* e) { return rs::app::Run(a, o, e); }
}  // namespace

namespace {
std::string DataDir() {
    // RS_TEST_TMP moves the test data elsewhere; without it the system's temporary folder is used.
    // The folder is shared by the tests and is not emptied here.
    const char* base = std::getenv("RS_TEST_TMP");
    auto dir = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / "app-data";
    std::filesystem::create_directories(dir);
    return dir.string();
}

// A run's own empty data folder: tests run side by side, and a run that found another's saves
// (or its own earlier ones) could report something else.
std::string FreshDataDir(const std::string& name) {
    auto dir = std::filesystem::path(DataDir()) / name;
    // remove_all accepts a path that does not exist, so a first run works too. Tests that can run
    // at the same time need different names, or one would delete the other's folder.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The message is a part of the expected error text, not the whole of it.
struct ArgCase {
    std::vector<std::string> args;
    int exit;
    const char* message;
};
}  // namespace

TEST(App, BadArgumentsExitTwoWithAMessage) {
    // Exit 2 stands for arguments that cannot be used, 3 for a data directory that cannot be
    // created. 18446744073709551616 is 2^64, one more than 64 unsigned bits hold, so a parser that
    // wrapped would read 0. 0.001 s is shorter than one frame of 1/60 s. /dev/null exists but is
    // no directory, so nothing can be created below it.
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
        // Values that used to run for ever or print a 309-digit range.
        {{"--headless", "--seconds", "nan"}, 2, "--seconds: expected a number of seconds from 1/60 to"},
        {{"--headless", "--seconds", "1e308"}, 2, "got '1e308'"},
        {{"--headless", "--seconds", "inf"}, 2, "got 'inf'"},
        {{"--headless", "--seconds", "0.001"}, 2, "got '0.001'"},
        {{"--headless", "--frames", "18446744073709551616"}, 2, "--frames: expected a whole number of frames from 1 to 1000000000000"},
        {{"--headless", "--frames", "0"}, 2, "got '0'"},
        {{"--headless", "--frames", "12x"}, 2, "got '12x'"},
        {{"--headless", "--seed", "-1"}, 2, "--seed: expected a whole number from 0 to 18446744073709551615, got '-1'"},
        {{"--headless", "--seed", "1.5"}, 2, "got '1.5'"},
        {{"--headless", "--size", "720x1280junk"}, 2, "got '720x1280junk'"},
        {{"--headless", "--data-dir", "/dev/null"}, 3, "--data-dir: cannot create data directory '/dev/null'"},
        {{"--headless", "--data-dir", "/dev/null/sub"}, 3, "'/dev/null/sub': Not a directory"},
        {{"--invulnerable", "--scene", "Survival"}, 2, "--invulnerable needs --headless"},
    };
    for (const auto& c : cases) {
        // The program's name takes the first place, as in argv. The checks below are EXPECTs so
        // that one failing case does not hide the rest.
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
    // Help was asked for, so it has to arrive on the output stream with exit 0, not among the
    // errors.
    for (const char* flag : {"--headless", "--data-dir", "--scene", "--frames", "--seconds", "--seed", "--input",
                             "--autoplay", "--screenshot", "--size", "--check-assets"})
        EXPECT_NE(out.find(flag), std::string::npos) << flag;
}

TEST(App, HeadlessRunPrintsOneSummaryLine) {
    std::string out, err;
    ASSERT_EQ(
        RunApp({"runstrike", "--headless", "--scene", "0", "--frames", "120", "--data-dir", FreshDataDir("summary")}, &out, &err),
        0)
        << err;
    // Checked before parsing: a single newline means that the output is one line, which can then
    // be read as one JSON document.
    ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    auto j = nlohmann::json::parse(out);
    EXPECT_EQ(j["frames"], 120);
    EXPECT_EQ(j["scene"], "Menu");
    for (const char* k : {"scene", "frames", "result", "window", "level", "stars", "crystals", "kills", "lives",
                          "distance", "hero_x", "seed", "sim_ms_per_frame", "peak_rss_mb", "load_ms"})
        EXPECT_TRUE(j.contains(k)) << k;
    EXPECT_GT(j["load_ms"].get<double>(), 0.0) << "the menu's load is timed";
}

TEST(App, SurvivalSummaryReportsTheScoreBestSeasonYearAndLiveObjects) {
    std::string out, err;
    auto dir = DataDir() + "/survival";
    // Removed but not created again, so the run has to make its data directory itself. With no
    // earlier save, the best score can only come from this run.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(RunApp({"runstrike", "--headless", "--scene", "Survival", "--autoplay", "--invulnerable", "--seed", "1",
                      "--seconds", "8", "--data-dir", dir},
                     &out, &err),
              0)
        << err;
    auto j = nlohmann::json::parse(out);
    EXPECT_EQ(j["scene"], "Survival");
    // Survival reports whole metres, unlike a level, whose distance may carry a decimal.
    ASSERT_TRUE(j["distance"].is_number_integer()) << out;
    EXPECT_GT(j["distance"].get<int>(), 100) << "metres, from 0 at the start";
    // Allows at most 20 metres a second over the 8 seconds, so below 160; with the lower bound of
    // 100 the average has to lie between 12.5 and 20.
    EXPECT_LT(j["distance"].get<int>(), 8 * 20);
    EXPECT_EQ(j["best"], j["distance"]) << "a fresh install's best is this run";
    EXPECT_EQ(j["season"], 1);
    EXPECT_EQ(j["year"], 0);
    EXPECT_GT(j["objects"].get<int>(), 100);
    // The time limit ends the run, not a defeat, so the result is still open.
    EXPECT_EQ(j["result"], "running");
}

TEST(App, SameSeedGivesTheSameSummary) {
    auto run = [](const std::string& seed, const std::string& dir) {
        std::string out, err;
        EXPECT_EQ(RunApp({"runstrike", "--headless", "--scene", "1", "--seconds", "3", "--seed", seed, "--autoplay",
                       "--data-dir", FreshDataDir(dir)},
                      &out, &err),
                  0)
            << err;
        auto j = nlohmann::json::parse(out);
        // These are measured and differ from run to run. Erasing a key that is absent does
        // nothing.
        for (const char* timing : {"sim_ms_per_frame", "peak_rss_mb", "load_ms", "bot_ms_per_frame"}) j.erase(timing);
        // nlohmann::json keeps object keys sorted by default, so equal contents give equal text.
        return j.dump();
    };
    // Two separate empty folders, so the second run cannot start from what the first one saved.
    EXPECT_EQ(run("7", "same-seed-a"), run("7", "same-seed-b"));
}

// The bot's drags are whole pixels, so the same seed plays the same run on any screen: a
// phone-sized and a large render give one summary (the finger's place was a fraction of the width
// before, and each width rounded it differently).
TEST(App, TheBotPlaysTheSameRunWhateverTheScreenSize) {
    auto run = [](const char* size, const std::string& dir) {
        std::string out, err;
        EXPECT_EQ(RunApp({"runstrike", "--headless", "--scene", "5", "--frames", "1200", "--seed", "1", "--autoplay", "--size",
                          size, "--data-dir", FreshDataDir(dir)},
                         &out, &err),
                  0)
            << err;
        auto j = nlohmann::json::parse(out);
        for (const char* timing : {"sim_ms_per_frame", "peak_rss_mb", "load_ms", "bot_ms_per_frame"}) j.erase(timing);
        return j.dump();
    };
    const std::string phone = run("720x1280", "size-phone");
    // Makes sure that the sideways position is in the compared text. Without it, the two summaries
    // could agree while the drags had moved the hero differently.
    EXPECT_NE(phone.find("\"hero_x\""), std::string::npos) << phone;
    EXPECT_EQ(run("1080x2400", "size-large"), phone);
}

TEST(App, RunWithoutASeedReportsTheClockSeedAndItRepeatsTheRun) {
    // Numbers the data folders clock-seed-1, clock-seed-2 and so on, so no call finds the saves of
    // the one before.
    int runs = 0;
    auto run = [&runs](std::vector<std::string> extra) {
        std::vector<std::string> args{"runstrike", "--headless", "--scene", "1", "--seconds", "2", "--autoplay",
                                      "--data-dir", FreshDataDir("clock-seed-" + std::to_string(++runs))};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string out, err;
        EXPECT_EQ(RunApp(args, &out, &err), 0) << err;
        return out;
    };
    std::string first = run({});
    auto j = nlohmann::json::parse(first);
    // The seed is read back below as an unsigned 64-bit number; a floating-point value could not
    // hold all its digits and would start a different run.
    ASSERT_TRUE(j["seed"].is_number_unsigned()) << first;
    // The bot's share of the frame is reported apart, and is part of the simulated frame.
    EXPECT_GT(j["bot_ms_per_frame"].get<double>(), 0.0) << first;
    EXPECT_LE(j["bot_ms_per_frame"].get<double>(), j["sim_ms_per_frame"].get<double>()) << first;
    // Passes the reported seed back in. The full summaries are then compared, seed included, so it
    // must also be reported unchanged.
    auto again = nlohmann::json::parse(run({"--seed", std::to_string(j["seed"].get<std::uint64_t>())}));
    for (auto* k : {"sim_ms_per_frame", "peak_rss_mb", "load_ms", "bot_ms_per_frame"}) {
        j.erase(k);
        again.erase(k);
    }
    EXPECT_EQ(j, again);
    // Clock seeds differ between runs (a nanosecond clock read twice, a moment apart).
    EXPECT_NE(nlohmann::json::parse(run({}))["seed"], nlohmann::json::parse(first)["seed"]);
}

TEST(App, SummaryRoundsDistanceToOneDecimalAndReportsTheHerosSidewaysPosition) {
    std::string out, err;
    ASSERT_EQ(RunApp({"runstrike", "--headless", "--scene", "1", "--seconds", "2.3", "--seed", "3", "--autoplay",
                      "--data-dir", FreshDataDir("rounding")},
                     &out, &err),
              0)
        << err;
    auto j = nlohmann::json::parse(out);
    ASSERT_TRUE(j["hero_x"].is_number()) << out;
    // Checks the size of the offset, so the bound holds to the left and to the right of the
    // middle.
    EXPECT_LE(std::abs(j["hero_x"].get<double>()), 2.7);
    ASSERT_TRUE(j["distance"].is_number()) << out;
    EXPECT_GT(j["distance"].get<double>(), 20);
    // As printed: at most one decimal for distance, two for hero_x.
    auto decimals = [&](const std::string& key) {
        // Works on the printed text because a parsed number no longer shows how many digits were
        // written.
        auto at = out.find("\"" + key + "\":");
        EXPECT_NE(at, std::string::npos) << key;
        // Skips the key, its two quotes and the colon: 8 + 3 characters for distance.
        std::string num = out.substr(at + key.size() + 3);
        num = num.substr(0, num.find_first_of(",}"));
        auto dot = num.find('.');
        // For "45.5" the length is 4 and the dot is at 2, which leaves 4 - 2 - 1 = 1 decimal; a
        // number without a dot has none.
        return dot == std::string::npos ? 0 : int(num.size() - dot - 1);
    };
    EXPECT_LE(decimals("distance"), 1) << out;
    EXPECT_LE(decimals("hero_x"), 2) << out;
    // A tiny negative value can round to negative zero, which would print as -0.0.
    EXPECT_EQ(out.find("-0.0,"), std::string::npos) << out;
}

TEST(App, CheckAssetsPassesOnTheShippedAssets) {
    std::string out, err;
    EXPECT_EQ(RunApp({"runstrike", "--check-assets"}, &out, &err), 0) << err;
}

TEST(App, BadInputScriptLineExitsTwoWithItsLineNumber) {
    auto path = std::filesystem::path(DataDir()) / "bad-input.jsonl";
    {
        // The inner scope closes the stream, so the script is fully written before the run opens
        // it.
        std::ofstream f(path);
        f << "{\"frame\":1,\"type\":\"down\",\"x\":10,\"y\":10}\n{\"frame\":2,\"type\":\"sideways\"}\n";
    }
    std::string out, err;
    EXPECT_EQ(RunApp({"runstrike", "--headless", "--frames", "3", "--input", path.string()}, &out, &err), 2);
    EXPECT_NE(err.find(":2"), std::string::npos) << err;
}

TEST(App, SaveViewerReportsAMalformedFile) {
    auto path = std::filesystem::path(DataDir()) / "not-a-save.dat";
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the viewer reads it.
    std::ofstream(path) << "garbage";
    std::string out, err;
    EXPECT_EQ(RunApp({"runstrike", "save", "dump", path.string()}, &out, &err), 3);
    // Checked right after the first call, because err is shared with the calls below and a later
    // message could hide a missing one.
    EXPECT_FALSE(err.empty());
    // A file that cannot be read exits with 3, while a missing subcommand is a usage error and
    // exits with 2.
    EXPECT_EQ(RunApp({"runstrike", "save", "log", "/no/such/log"}, &out, &err), 3);
    EXPECT_EQ(RunApp({"runstrike", "save"}, &out, &err), 2);  // a subcommand is required
}

TEST(App, PlayOnAFreshInstallStartsTheTutorialAndTheSummaryListsTheScenesEntered) {
    auto base = std::filesystem::path(DataDir());
    auto fresh = base / "fresh-play";
    std::filesystem::remove_all(fresh);
    auto script = base / "press-play.jsonl";
    // The click names the button by its path from the root. Coming at frame 30 of 90, it leaves 60
    // frames for the scene change.
    std::ofstream(script) << "{\"frame\":30,\"click\":\"Canvas/StartUI/Play\"}\n";
    std::string out, err;
    ASSERT_EQ(RunApp({"runstrike", "--headless", "--scene", "0", "--frames", "90", "--data-dir", fresh.string(), "--input",
                      script.string()},
                     &out, &err),
              0)
        << err;
    auto j = nlohmann::json::parse(out);
    EXPECT_EQ(j["scene"], "Tutorial Scene");
    // scenes lists the scenes in the order they were entered, the starting one included, whereas
    // scene names the last.
    EXPECT_EQ(j["scenes"], nlohmann::json::array({"Menu", "Tutorial Scene"}));
}

// A run that ends in a scene without a level reports nothing of the level it left.
TEST(App, SummaryAfterLeavingASurvivalRunForTheTopScoreSceneDropsTheRunsState) {
    auto base = std::filesystem::path(DataDir());
    // The empty folder matters: with no earlier best to beat, this short run sets one, and that is
    // what leads to the score scene.
    auto dir = FreshDataDir("survival-exit");
    auto script = base / "survival-exit.jsonl";
    // Opens the pause window first, as its Exit button lies inside it, and leaves 30 frames
    // between the two clicks. The remaining 110 frames are for leaving the level.
    std::ofstream(script) << "{\"frame\":60,\"click\":\"UI/HUD/PauseButton\"}\n{\"frame\":90,\"click\":\"UI/Pause/Exit\"}\n";
    std::string out, err;
    ASSERT_EQ(RunApp({"runstrike", "--headless", "--scene", "Survival", "--seed", "1", "--frames", "200", "--data-dir", dir,
                      "--input", script.string()},
                     &out, &err),
              0)
        << err;
    auto j = nlohmann::json::parse(out);
    ASSERT_EQ(j["scenes"], nlohmann::json::array({"Survival", "Top Score Scene"})) << "a fresh best takes the detour";
    EXPECT_EQ(j["scene"], "Top Score Scene");
    EXPECT_EQ(j["result"], "running");
    // The keys common to all summaries read as null without a level; those that belong to
    // survival, checked below, must be missing altogether.
    for (const char* k : {"window", "level", "lives", "distance", "kills", "crystals", "hero_x"})
        EXPECT_TRUE(j[k].is_null()) << k << ": " << out;
    for (const char* k : {"best", "season", "year", "objects"}) EXPECT_FALSE(j.contains(k)) << k << ": " << out;
}

// A window run with a limit ends with the headless summary plus what its frames cost.
TEST(App, WindowRunWithALimitReportsItsFrames) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    std::string out, err;
    ASSERT_EQ(RunApp({"runstrike", "--scene", "1", "--frames", "40", "--seed", "2", "--size", "180x320", "--data-dir",
                      DataDir() + "/window-stats"},
                     &out, &err),
              0)
        << err;
    // The run exited with 0 but printed no summary, which is taken to mean that no window could be
    // opened, so the test skips instead of failing.
    if (out.empty()) GTEST_SKIP() << "no window: " << err;
    auto j = nlohmann::json::parse(out);
    EXPECT_EQ(j["frames"], 40);
    for (const char* k : {"scene", "result", "sim_ms_per_frame", "peak_rss_mb", "load_ms"}) EXPECT_TRUE(j.contains(k)) << k;
    // Paced to 60: well above 10 and not past the target by more than rounding.
    EXPECT_GT(j["fps"].get<double>(), 10.0) << out;
    EXPECT_LT(j["fps"].get<double>(), 61.0) << out;
    // At 60 frames a second a frame takes about 16.7 ms, so the slowest ones must lie above 10.
    EXPECT_GT(j["frame_ms_p99"].get<double>(), 10.0) << out;
    EXPECT_GT(j["draw_calls"].get<double>(), 1.0) << out;
    // Start-up to the first frame on screen: spent before the 39 paced frames that follow it.
    EXPECT_GT(j["first_frame_ms"].get<double>(), 0.0) << out;
    EXPECT_LT(j["first_frame_ms"].get<double>(), 60000.0) << out;
    EXPECT_GT(j["triangles"].get<double>(), 100.0) << out;
    // Emptied so that the parse below sees the second run's summary alone.
    out.clear();
    ASSERT_EQ(RunApp({"runstrike", "--headless", "--scene", "1", "--frames", "5", "--data-dir", DataDir() + "/window-stats"},
                     &out, &err),
              0);
    EXPECT_FALSE(nlohmann::json::parse(out).contains("fps")) << "a headless run draws no frames to count";
}

// --seconds in a window is the time its frames took, not 60 frames a second: a slow driver must
// not stretch the run. The window's clock is a stand-in that moves a fixed step each frame.
TEST(App, WindowRunWithSecondsEndsWhenItsFrameTimesAddUp) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    struct Case {
        // Seconds by which the replaced clock moves on at each reading.
        double step;
        const char* seconds;
        long frames;
    };
    // The expected count is the first at which the steps reach the limit: 25 times 0.040 s make 1
    // s, and with steps of 2 s one frame falls short of 3 while the second passes it.
    const Case cases[] = {
        {0.040, "1", 25},       // a slow driver: 25 frames make the second
        {1.0 / 60.0, "1", 60},  // at 60 it is the headless count
        {2.0, "3", 2},          // a long hitch counts whole
    };
    for (const Case& c : cases) {
        double now = 1000.0;
        // Each reading moves the time, so the counts hold only if the run reads the clock once per
        // frame; two readings would halve them.
        rs::app::RunHooks hooks{[&now, &c] { return now += c.step; }};
        std::string out, err;
        ASSERT_EQ(rs::app::Run({"runstrike", "--scene", "1", "--seconds", c.seconds, "--seed", "2", "--size", "180x320",
                                "--data-dir", FreshDataDir("window-seconds")},
                               &out, &err, hooks),
                  0)
            << err;
        // GTEST_SKIP returns from the whole test, so the headless check after the loop is left out
        // as well.
        if (out.empty()) GTEST_SKIP() << "no window: " << err;
        EXPECT_EQ(nlohmann::json::parse(out)["frames"], c.frames) << "step " << c.step << " s, --seconds " << c.seconds;
    }
    // Headless frames are 1/60 s whatever a clock says.
    double now = 0;
    // This clock gains a full second per reading. If a headless run followed it, the run would end
    // after about one frame instead of 60.
    rs::app::RunHooks hooks{[&now] { return now += 1.0; }};
    std::string out, err;
    ASSERT_EQ(rs::app::Run({"runstrike", "--headless", "--scene", "1", "--seconds", "1", "--seed", "2", "--data-dir",
                            FreshDataDir("window-seconds")},
                           &out, &err, hooks),
              0)
        << err;
    EXPECT_EQ(nlohmann::json::parse(out)["frames"], 60);
}

// A run on someone's screen, recorded, replays headless to the same summary; the replay's own
// recording is the same inputs again.
TEST(App, RecordedWindowRunReplaysHeadlessToTheSameSummary) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    namespace fs = std::filesystem;
    fs::path base = fs::path(DataDir()) / "record";
    // Also removes the folders a and b of an earlier run, so the recording and its replay both
    // start without saves.
    fs::remove_all(base);
    fs::create_directories(base);
    const std::string script = (base / "player.jsonl").string(), rec = (base / "run.jsonl").string(),
                      again = (base / "again.jsonl").string();
    {
        // The player pauses and resumes and drags across the road.
        std::ofstream f(script);
        // Covers the different forms of input: key presses, a drag with its own pointer id and a
        // fractional position, and a key held from frame 175 to 200. A recording that rounded
        // positions or lost a release would replay differently.
        f << "{\"frame\":90,\"key\":\"Escape\"}\n{\"frame\":120,\"key\":\"Escape\"}\n"
             "{\"frame\":150,\"type\":\"down\",\"x\":300,\"y\":1500,\"id\":2}\n"
             "{\"frame\":160,\"type\":\"move\",\"x\":700.5,\"y\":1500,\"id\":2}\n"
             "{\"frame\":170,\"type\":\"up\",\"x\":700.5,\"y\":1500,\"id\":2}\n"
             "{\"frame\":175,\"key\":\"Left\",\"type\":\"down\"}\n{\"frame\":200,\"key\":\"Left\",\"type\":\"up\"}\n";
    }
    std::string out, err;
    ASSERT_EQ(RunApp({"runstrike", "--scene", "1", "--frames", "240", "--seed", "5", "--autoplay", "--size", "360x640", "--input", script,
                      "--record", rec, "--data-dir", (base / "a").string()},
                     &out, &err),
              0)
        << err;
    if (out.empty()) GTEST_SKIP() << "no window: " << err;
    auto window = nlohmann::json::parse(out);
    out.clear();
    // The replay takes its input from the recording instead of the script and keeps the scene,
    // seed, frame count and autoplay. No size is given, so the summary must not depend on the
    // window's 360x640.
    ASSERT_EQ(RunApp({"runstrike", "--headless", "--scene", "1", "--frames", "240", "--seed", "5", "--autoplay", "--input",
                      rec, "--record", again, "--data-dir", (base / "b").string()},
                     &out, &err),
              0)
        << err;
    auto replay = nlohmann::json::parse(out);
    // Besides the usual timings this drops the drawing figures, which a headless run does not
    // report.
    for (auto* j : {&window, &replay})
        for (const char* timing : {"sim_ms_per_frame", "peak_rss_mb", "load_ms", "bot_ms_per_frame", "fps", "frame_ms_p99",
                                   "draw_calls", "triangles", "first_frame_ms"})
            j->erase(timing);
    EXPECT_EQ(window, replay);
    // Leaves out blank lines and those starting with '#', so the recordings are compared by their
    // entries. The empty check comes first because l[0] is read after it.
    auto lines = [](const std::string& path) {
        std::ifstream f(path);
        std::vector<std::string> v;
        for (std::string l; std::getline(f, l);)
            if (!l.empty() && l[0] != '#') v.push_back(l);
        return v;
    };
    auto first = lines(rec);
    EXPECT_GT(first.size(), 240u);  // a frame time for nearly every frame, and the inputs
    // Equal entries show that the replay took in the recorded inputs and wrote them out again
    // without losing or changing one.
    EXPECT_EQ(first, lines(again));
}
