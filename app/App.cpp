#include "app/App.h"

#include "app/BuildInfo.h"
#ifdef __EMSCRIPTEN__
#include "app/WebPlatform.h"
#endif
#include "engine/core/AssetRoot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/AssetChecks.h"
#include "engine/io/Assets.h"
#include "engine/io/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderHook.h"
#include "engine/render/RenderService.h"
#include "engine/render/Window.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiAtlas.h"

#include <SDL2/SDL.h>
#include "engine/services/Analytics.h"
#include "engine/services/DataDir.h"
#include "engine/services/Prefs.h"
#include "engine/services/SaveViewer.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <tuple>
#include <utility>
#include <unistd.h>
#include <malloc.h>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

namespace rs::app {
namespace {

struct Options {
    bool headless = false;
    std::string dataDir;
    std::string scene;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<std::uint64_t> seed;  // none: seeded from the clock, and the seed used is reported
    std::string input;
    bool autoplay = false;
    std::string screenshot;
    std::string size = "720x1280";
    int width = 720, height = 1280;
    bool checkAssets = false;
    bool invulnerable = false;
};

double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

// Every engine system plugs its phase into the loop here; the order of hooks within a phase
// is the order they are added.
void InstallSystems(Engine& engine) {
    ui::Install(engine);  // input and events at frame start, tweens after routines
    PhysicsSystem::Get();  // fixed-step hook
    AnimationSystem::Install(engine);
    Audio::Install(engine);
    engine.AddHook(Hook::Render, [] {
        if (!Render::IsOpen()) return;
        glm::ivec2 size = Render::ScreenSize();
        Input::SetScreenSize(glm::vec2(size));
        DrawList2D ui;
        ui::BuildDrawList(ui, glm::vec2(size));
        Render::SubmitUI(std::move(ui));
    });
    Render::Install(engine);
}

// Sound recipes and animation files are checked by loading each one.
void RegisterAssetChecks() {
    auto each = [](std::vector<std::string> names, auto load, std::vector<std::string>& errors) {
        for (auto& n : names) {
            try {
                load(n);
            } catch (const AssetError& e) {
                errors.push_back(e.what());
            }
        }
    };
    AssetChecks::Register("sounds", [each](std::vector<std::string>& errors) {
        each(AudioClips::Names(), [](const std::string& n) { AudioClips::Load(n); }, errors);
    });
    AssetChecks::Register("physics", [](std::vector<std::string>& errors) {
        std::string why;
        if (!phys::PhysicsLayers::Load(Assets::Path("physics.json"), &why)) errors.push_back(why);
    });
    AssetChecks::Register("animations", [each](std::vector<std::string>& errors) {
        each(AnimAssets::Names("clip"), [](const std::string& n) { AnimAssets::Clip(n); }, errors);
        each(AnimAssets::Names("controller"), [](const std::string& n) { AnimAssets::Controller(n); }, errors);
        each(AnimAssets::Names("timeline"), [](const std::string& n) { AnimAssets::Timeline(n); }, errors);
    });
}

// Run lengths beyond this are typing mistakes (a million frames is a soak; this is 500 years).
constexpr std::uint64_t kMaxFrames = 1'000'000'000'000;

// A whole decimal number, all of the text, within [lo, hi].
std::optional<std::uint64_t> ParseWhole(const std::string& s, std::uint64_t lo, std::uint64_t hi) {
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

// Seconds of game time, as frames of 1/60 s: finite, at least one frame, at most kMaxFrames.
std::optional<std::uint64_t> ParseSeconds(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    double frames = std::round(v * 60.0);
    if (frames < 1 || frames > double(kMaxFrames)) return std::nullopt;
    return std::uint64_t(frames);
}

// WxH, all of the text, each side 64..8192.
std::optional<std::pair<int, int>> ParseSize(const std::string& s) {
    int w = 0, h = 0, used = 0;
    if (std::sscanf(s.c_str(), "%5dx%5d%n", &w, &h, &used) != 2 || std::size_t(used) != s.size() || s[0] == '-' ||
        s[0] == '+' || w < 64 || h < 64 || w > 8192 || h > 8192)
        return std::nullopt;
    return std::pair{w, h};
}

// The data directory must exist (or be made) and take a new file; the reason when not.
std::string DataDirProblem() {
    try {
        const std::string& dir = DataDir::Get();
        std::string probe = dir + "/.write-test-XXXXXX";
        int fd = ::mkstemp(probe.data());
        if (fd < 0) return fmt::format("cannot write to data directory '{}': {}", dir, std::strerror(errno));
        ::close(fd);
        ::unlink(probe.c_str());
        return "";
    } catch (const std::exception& e) {
        return e.what();
    }
}

void Emit(std::string* sink, std::FILE* f, const std::string& text) {
    if (sink)
        *sink += text;
    else
        std::fputs(text.c_str(), f);
}

}  // namespace

int Run(const std::vector<std::string>& args, std::string* out, std::string* err, const RunHooks& hooks) {
    // A window run reports how long it took from here to its first frame on screen.
    const auto runStart = std::chrono::steady_clock::now();
    Options o;
    CLI::App cli{"Runstrike: a 3D runner-shooter", "runstrike"};
    cli.add_flag("--headless", o.headless, "Run without a window or sound device, 1/60 s a frame");
    cli.add_option("--data-dir", o.dataDir, "Folder for saves and preferences");
    cli.add_option("--scene", o.scene, "Scene to start in: a build index or a scene name");
    std::string framesText, secondsText, seedText;
    auto* framesOpt = cli.add_option("--frames", framesText, "Frames to run, then stop")->check([](const std::string& s) {
        return ParseWhole(s, 1, kMaxFrames) ? std::string()
                                            : fmt::format("expected a whole number of frames from 1 to {}, got '{}'", kMaxFrames, s);
    });
    auto* secondsOpt = cli.add_option("--seconds", secondsText,
                                      "Seconds to run, then stop (headless: 60 frames a second; in a window: "
                                      "until the frames' times add up to it)")
                           ->check([](const std::string& s) {
                               return ParseSeconds(s) ? std::string()
                                                      : fmt::format("expected a number of seconds from 1/60 to {}, got '{}'",
                                                                    kMaxFrames / 60, s);
                           });
    framesOpt->excludes(secondsOpt);
    cli.add_option("--seed", seedText, "Seed of the run's random source")->check([](const std::string& s) {
        return ParseWhole(s, 0, UINT64_MAX) ? std::string()
                                            : fmt::format("expected a whole number from 0 to {}, got '{}'", UINT64_MAX, s);
    });
    cli.add_option("--input", o.input, "Replay pointer and key events from a JSON-lines file")->check(CLI::ExistingFile);
    std::string recordPath;
    cli.add_option("--record", recordPath, "Write every input of the run, with its frame times, to this file (replay with --input)");
    cli.add_flag("--autoplay", o.autoplay, "Let a bot steer and press through windows");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file");
    cli.add_option("--size", o.size, "Window or render size, WxH")->check([](const std::string& s) {
        return ParseSize(s) ? std::string() : fmt::format("expected WxH, e.g. 720x1280 (64..8192), got '{}'", s);
    });
    cli.set_version_flag("--version", fmt::format("runstrike {} (commit {})", build::kVersion, build::kCommit),
                         "Print the version and the commit it was built from");
    cli.add_flag("--invulnerable", o.invulnerable, "Headless only: the hero takes no damage (soak runs, benchmarks)");
    cli.add_flag("--check-assets", o.checkAssets, "Validate every scene, prefab and asset file, then exit");
    std::string saveFile;
    auto* save = cli.add_subcommand("save", "Inspect save files (for players and support)");
    save->require_subcommand(1);
    auto* dump = save->add_subcommand("dump", "Print a save file as JSON");
    dump->add_option("FILE", saveFile, "A save file, e.g. gamedata.dat")->required();
    auto* log = save->add_subcommand("log", "Print the error log's records");
    log->add_option("FILE", saveFile, "The error log, ErrorLoger.txt")->required();

    std::vector<std::string> rev(args.rbegin(), args.rend() - (args.empty() ? 0 : 1));
    try {
        cli.parse(rev);
    } catch (const CLI::CallForHelp&) {
        Emit(out, stdout, cli.help());
        return kOk;
    } catch (const CLI::CallForVersion&) {
        Emit(out, stdout, cli.version() + "\n");
        return kOk;
    } catch (const CLI::ParseError& e) {
        Emit(err, stderr, fmt::format("runstrike: {}\nRun with --help for the options.\n", e.what()));
        return kBadArgs;
    }
    std::tie(o.width, o.height) = *ParseSize(o.size);
    if (!framesText.empty()) o.frames = long(*ParseWhole(framesText, 1, kMaxFrames));
    if (!secondsText.empty()) o.seconds = double(*ParseSeconds(secondsText)) / 60.0;
    if (!seedText.empty()) o.seed = *ParseWhole(seedText, 0, UINT64_MAX);
    if (o.invulnerable && !o.headless) {
        Emit(err, stderr, "runstrike: --invulnerable needs --headless (it is for soak runs and benchmarks)\n");
        return kBadArgs;
    }

    if (dump->parsed() || log->parsed()) {
        std::ostringstream so, se;
        int rc = dump->parsed() ? SaveViewer::Dump(saveFile, so, se) : SaveViewer::PrintLog(saveFile, so, se);
        Emit(out, stdout, so.str());
        Emit(err, stderr, se.str());
        return rc == 0 ? kOk : kAssetError;
    }

    if (AssetRoot().empty()) {
        Emit(err, stderr, "runstrike: " + AssetRootProblem() + "\n");
        return kAssetError;
    }
    Log::Init(o.headless || o.checkAssets);
    if (o.checkAssets) {
        Engine engine;
        RegisterAssetChecks();
        auto problems = AssetChecks::RunAll();
        for (auto& p : problems) Emit(err, stderr, p + "\n");
        Emit(out, stdout, problems.empty() ? "assets: all good\n" : fmt::format("assets: {} problem(s)\n", problems.size()));
        return problems.empty() ? kOk : kAssetError;
    }

    // A window's start is mostly its GL driver loading (and its shader compiler's setting up);
    // the interface atlas its first frame uploads is painted meanwhile.
    std::optional<DriverWarmUp> warmUp;
    if (!o.headless) {
        warmUp.emplace();
        UiAtlas::Get().PaintAhead();
    }
    if (!o.dataDir.empty()) DataDir::Set(o.dataDir);
    if (std::string why = DataDirProblem(); !why.empty()) {
        Emit(err, stderr, fmt::format("runstrike: {}{}\n", o.dataDir.empty() ? "" : "--data-dir: ", why));
        return kAssetError;
    }
    Engine engine;  // before anything of input, audio or scenes: it holds their state
    // Every scene of the game reads the save store as it starts: open it meanwhile.
    Prefs::OpenAhead();
    Input::SetScreenSize({float(o.width), float(o.height)});
    if (!o.input.empty()) {
        try {
            Input::LoadScript(o.input);
        } catch (const InputScriptError& e) {
            Emit(err, stderr, fmt::format("runstrike: --input: {}\n", e.what()));
            return kBadArgs;
        }
    }

    // Without --seed every install and every day must differ (daily quests are drawn from it); the
    // summary prints the seed so any run can be repeated with --seed.
    const std::uint64_t seed = o.seed ? *o.seed
                                      : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) % 4294967296u;
    Random::Seed(seed);
    engine.options().headless = o.headless;
    engine.options().autoplay = o.autoplay;
    engine.options().invulnerable = o.invulnerable;
    engine.options().seed = seed;
    InstallSystems(engine);
    if (!recordPath.empty()) {
        try {
            Input::StartRecording(recordPath, fmt::format("runstrike --record: seed {}, scene '{}', {}, {}\nreplay: runstrike --headless "
                                                          "--input FILE --seed {}{}{} --frames <the last frame below>",
                                                          seed, o.scene, o.size, o.headless ? "headless" : "window", seed,
                                                          o.scene.empty() ? "" : " --scene " + o.scene,
                                                          o.autoplay ? " --autoplay" : ""));
        } catch (const InputScriptError& e) {
            Emit(err, stderr, fmt::format("runstrike: --record: {}\n", e.what()));
            return kBadArgs;
        }
    }
    struct Shutdown {
        ~Shutdown() {
            Analytics::WaitForCheck();  // the dependency check thread must not outlive the run
            Render::Close();
            Audio::Shutdown();
        }
    } shutdown;
    const bool window = !o.headless;
    if (window) {
        std::string why;
        // A window that must end in a screenshot keeps its frames readable after they are shown.
        if (!Render::Open({.mode = Render::Mode::Window,
                           .width = o.width,
                           .height = o.height,
                           .offscreenFrame = !o.screenshot.empty(),
                           .uploadAhead = {UiAtlas::Get().image()}},
                          &why)) {
            Emit(err, stderr, fmt::format("runstrike: cannot open a window ({}); try --headless\n", why));
            return kBadArgs;
        }
        // The window holds the driver now: the warm-up's display closes on its own thread while
        // the first scene loads, not during the first frame.
        warmUp->LetGo();
    }
    // After the window: a sound device's own library loads would wait for the driver's.
    Audio::Init(o.headless ? Audio::Mode::Silent : Audio::Mode::Auto);

    // The summary's "scenes": every scene entered, in order, reloads included.
    Json scenesEntered = Json::array();
    bool sceneChanged = false;
    ActionToken scenesToken = SceneManager::sceneLoaded() += [&scenesEntered, &sceneChanged](const SceneEntry& e) {
        scenesEntered.push_back(e.name);
        sceneChanged = true;
    };
    struct Unsubscribe {
        ActionToken token;
        ~Unsubscribe() { SceneManager::sceneLoaded() -= token; }
    } unsubscribe{scenesToken};

    const SceneEntry* start = nullptr;
    double loadMs = 0;  // the first scene's load: file read, objects built, Awake run
    try {
        SceneManager::LoadBuildList();
        start = o.scene.empty() ? SceneManager::Find(0) : SceneManager::FindByText(o.scene);
        if (!start) {
            Emit(err, stderr, fmt::format("runstrike: --scene: no scene '{}' in the build list\n", o.scene));
            return kBadArgs;
        }
        auto loadStart = std::chrono::steady_clock::now();
        SceneManager::LoadNow(*start);
        loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();
        Render::QualitySettled();  // the first scene has set the player's
    } catch (const AssetError& e) {
        Emit(err, stderr, fmt::format("runstrike: {}\n", e.what()));
        return kAssetError;
    }

    long frameLimit = o.frames ? *o.frames : o.seconds ? long(*o.seconds * 60.0 + 0.5) : (o.headless ? 600 : -1);
    // Headless frames are 1/60 s each, so --seconds is a frame count there (exact and repeatable).
    // A window's frames take what they take: it runs until its frame times add up to the seconds
    // asked for, within half a frame at 60, so a slow driver does not stretch the run.
    const bool untilClock = window && o.seconds;
    double ranSeconds = 0;
    // A headless bot run without a limit plays until the bot is done (at most ten game minutes).
    const bool untilBotDone = o.autoplay && o.headless && !o.frames && !o.seconds;
    if (untilBotDone) frameLimit = 60L * 600;
    const float fixedDt = 1.0f / 60.0f;
    long frames = 0;
    std::string result;
    double simMs = 0;
    // The summary describes the end of the run, before any frame drawn only for a screenshot.
    Json finalReport;
    std::string finalScene;
    auto clock = [&hooks] {
        return hooks.clock ? hooks.clock()
                           : std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    double last = clock();
    // A window run with a limit reports its frames: intervals between shown frames, and the
    // renderer's counts summed for their means.
    const bool frameStats = window && (o.frames || o.seconds);
    std::vector<float> frameMs;
    if (frameStats) frameMs.reserve(std::size_t(std::min(frameLimit, 60L * 600)));
    std::chrono::steady_clock::time_point firstShown{}, lastShown{};
    double firstFrameMs = 0;
    double drawCalls = 0, triangles = 0;
    try {
        bool quit = false;
        while (!quit && (untilClock ? ranSeconds < *o.seconds - 0.5 / 60.0 : frameLimit < 0 || frames < frameLimit)) {
            float dt = fixedDt;
            if (window) {
                SDL_Event ev;
                while (SDL_PollEvent(&ev)) {
                    if (ev.type == SDL_QUIT) quit = true;
                    Input::HandleSdlEvent(ev);
                }
                double now = clock();
                // A frame after the computer slept counts at most a day, as a recording can hold it.
                dt = float(std::clamp(now - last, 0.0, double(kMaxFrameSeconds)));
                last = now;
                ranSeconds += dt;
            } else if (auto recorded = Input::ScriptedFrameTime(Time::frameCount + 1)) {
                dt = *recorded;  // a recorded run replays at the frame times it had
            }
            // What a scene reported of its own state goes once a frame has run in the next one, so
            // a run that ends in the menu shows nothing of the level it left; a run that ends as
            // the next level loads still shows how the last one ended.
            if (std::exchange(sceneChanged, false))
                for (const char* k : {"result", "window", "level", "stars", "crystals", "electro_crystals", "kills", "enemies",
                                      "lives", "distance", "hero_x", "best", "season", "year", "objects"})
                    engine.report().erase(k);
            auto t0 = std::chrono::steady_clock::now();
            engine.Frame(dt);
            simMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            ++frames;
            if (window) {
                Render::Present();
                if (frames == 1) {
                    warmUp.reset();  // closed by now on its own thread
                    // The start-up's threads (the driver's warm-up, the frame drawn ahead, the
                    // scene's parsers) leave what they freed resident in heaps of their own.
                    malloc_trim(0);
                }
                if (frameStats) {
                    auto shown = std::chrono::steady_clock::now();
                    if (frames == 1) {
                        firstShown = shown;
                        firstFrameMs = std::chrono::duration<double, std::milli>(shown - runStart).count();
                    } else {
                        frameMs.push_back(std::chrono::duration<float, std::milli>(shown - lastShown).count());
                    }
                    lastShown = shown;
                    drawCalls += Render::Stats().drawCalls;
                    triangles += Render::Stats().triangles;
                }
            }
#ifdef __EMSCRIPTEN__
            web::EndFrame(window, frames);
#endif
            if (untilBotDone && engine.report().value("autoplay_done", false)) break;
        }
        finalReport = engine.report();
        finalScene = engine.scene().name();
        Input::StopRecording();
        if (!o.screenshot.empty()) {
            std::string why;
            if (!Render::IsOpen()) {
                // Headless: a GL context costs time every frame, so the picture is drawn once, at
                // the end, by a frame that advances no time.
                if (Render::Open({.mode = Render::Mode::Headless, .width = o.width, .height = o.height}, &why))
                    engine.Frame(0);
            }
            if (!Render::IsOpen() || !Render::Screenshot(o.screenshot, &why)) {
                Emit(err, stderr, fmt::format("runstrike: --screenshot {}: {}\n", o.screenshot, why.empty() ? "nothing drawn" : why));
                result = "error";
            }
        }
    } catch (const AssetError& e) {
        Emit(err, stderr, fmt::format("runstrike: {}\n", e.what()));
        result = "error";
    } catch (const InputScriptError& e) {
        Emit(err, stderr, fmt::format("runstrike: --record: {}\n", e.what()));
        result = "error";
    }
    try {
        Input::StopRecording();  // a run that ended in an error keeps its recording too
    } catch (const InputScriptError&) {
    }

    Json summary = finalReport.is_null() ? engine.report() : finalReport;
    summary.erase("autoplay_done");
    const double botMs = summary.value("bot_ms", 0.0);
    summary.erase("bot_ms");
    summary["bot_ms_per_frame"] = frames ? std::round(botMs / double(frames) * 1000.0) / 1000.0 : 0.0;
    auto def = [&](const char* k, Json v) {
        if (!summary.contains(k)) summary[k] = std::move(v);
    };
    summary["scene"] = finalScene.empty() ? engine.scene().name() : finalScene;
    summary["frames"] = frames;
    summary["seed"] = seed;
    summary["scenes"] = scenesEntered;
    if (!result.empty()) summary["result"] = result;
    def("result", "running");
    for (const char* k : {"window", "level", "stars", "crystals", "kills", "lives", "distance", "hero_x"}) def(k, nullptr);
    summary["sim_ms_per_frame"] = frames ? std::round(simMs / double(frames) * 1000.0) / 1000.0 : 0.0;
    summary["load_ms"] = std::round(loadMs * 100.0) / 100.0;
    summary["peak_rss_mb"] = std::round(PeakRssMb() * 10.0) / 10.0;
    if (frameStats && frames > 0) {
        double span = std::chrono::duration<double>(lastShown - firstShown).count();
        summary["first_frame_ms"] = std::round(firstFrameMs * 10.0) / 10.0;
        summary["fps"] = span > 0 ? std::round(double(frames - 1) / span * 10.0) / 10.0 : 0.0;
        double p99 = 0;
        if (!frameMs.empty()) {
            auto at = frameMs.begin() + std::ptrdiff_t(std::min(frameMs.size() - 1, frameMs.size() * 99 / 100));
            std::nth_element(frameMs.begin(), at, frameMs.end());
            p99 = *at;
        }
        summary["frame_ms_p99"] = std::round(p99 * 100.0) / 100.0;
        summary["draw_calls"] = std::round(drawCalls / double(frames) * 10.0) / 10.0;
        summary["triangles"] = std::round(triangles / double(frames));
    }
    if (o.headless || o.frames || o.seconds) Emit(out, stdout, summary.dump() + "\n");
    return result == "error" ? kAssetError : kOk;
}

}  // namespace rs::app
