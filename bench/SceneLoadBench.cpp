// Loading the largest story level headless, as the game does when a level starts: the scene file
// parsed and built, its prefab instances copied, physics bodies created (goal: 30 ms or less).
// "Cold" also parses every prefab the level uses, as the first level of a process does (wall time:
// the prefabs and the scene's objects are parsed on worker threads). "First" is a first run's load
// as near as one process can repeat it: a new engine, a new data dir (so the save store starts from
// nothing and writes its first files), and no prefab, animation file or save cached.
#include "bench/BotRun.h"
#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/io/Assets.h"
#include "engine/io/JsonDoc.h"
#include "engine/io/SceneLoader.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/Prefs.h"
#include "engine/ui/Ui.h"
#include "game/GameStatics.h"
#include "game/level/Level.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace rs;

namespace {

const SceneEntry& LargestStoryLevel() {
    SceneManager::LoadBuildList();
    const SceneEntry* best = nullptr;
    std::uintmax_t bestSize = 0;
    for (auto& e : SceneManager::Build()) {
        if (!e.story || e.index == 0) continue;
        auto size = std::filesystem::file_size(Assets::Path(e.file));
        if (size > bestSize) bestSize = size, best = &e;
    }
    return *best;
}

void LoadLargest(benchmark::State& state, bool cold, int threads = -1) {
    auto engine = std::make_unique<Engine>();
    ui::Install(*engine);
    PhysicsSystem::Get();
    AnimationSystem::Install(*engine);
    if (threads >= 0) Assets::SetPrefetchThreads(unsigned(threads));
    const SceneEntry& e = LargestStoryLevel();
    state.SetLabel(e.file);
    SceneManager::LoadNow(e);
    for (auto _ : state) {
        state.PauseTiming();
        engine->scene().Unload();
        rs::ResetStatics();
        if (cold) Assets::ClearPrefabs();
        state.ResumeTiming();
        SceneManager::LoadNow(e);
    }
    engine->scene().Unload();
    engine.reset();
    rs::ResetStatics();
}

}  // namespace

// Goal: 15 ms or less (the summary's load_ms of a fresh process gives the same figure).
static void Scene_FirstLoadLargestStoryLevel(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<bench::ScopedDataDir> dataDir;
        dataDir.emplace();
        AnimAssets::Clear();
        auto engine = bench::NewHeadlessEngine(false);
        Prefs::OpenAhead();
        const SceneEntry& e = LargestStoryLevel();
        state.SetLabel(e.file);
        state.ResumeTiming();
        SceneManager::LoadNow(e);
        state.PauseTiming();
        engine->scene().Unload();
        engine.reset();
        dataDir.reset();
        Assets::ClearPrefabs();
        state.ResumeTiming();
    }
}
BENCHMARK(Scene_FirstLoadLargestStoryLevel)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

static void Scene_LoadLargestStoryLevel(benchmark::State& state) { LoadLargest(state, false); }
static void Scene_LoadLargestStoryLevelCold(benchmark::State& state) { LoadLargest(state, true); }
// The same with every file parsed on the loading thread, as before the load had workers.
static void Scene_LoadLargestStoryLevelColdOneThread(benchmark::State& state) { LoadLargest(state, true, 0); }
BENCHMARK(Scene_LoadLargestStoryLevel)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(Scene_LoadLargestStoryLevelCold)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(Scene_LoadLargestStoryLevelColdOneThread)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// A scene of N objects laid out as the levels lay out their scenery and props: prefab instances
// with a position, some scaled or turned, every tenth a plain object with a box collider. The
// cost per object should stay flat as scenes grow (8,000 objects at most 4.5x 2,000).
static std::string SyntheticScene(int n) {
    static const char* prefabs[] = {"prefabs/scenery/NightPine.json", "prefabs/scenery/NightRock.json",
                                    "prefabs/scenery/NightLamp.json", "prefabs/scenery/MeadowTree.json"};
    std::string s = R"({"name": "Synthetic", "objects": [)";
    for (int i = 0; i < n; ++i) {
        if (i) s += ",\n";
        float x = float(i % 7) * 3.f - 9.f, z = float(i) * 0.5f;
        if (i % 10 == 9)
            s += "{\"name\": \"Block" + std::to_string(i) + "\", \"position\": [" + std::to_string(x) + ", 0, " +
                 std::to_string(z) + R"(], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})";
        else
            s += "{\"prefab\": \"" + std::string(prefabs[i % 4]) + "\", \"name\": \"Prop" + std::to_string(i) +
                 "\", \"position\": [" + std::to_string(x) + ", 0, " + std::to_string(z) + "], \"rotation\": [0, " +
                 std::to_string(i % 90) + ", 0]}";
    }
    return s + "]}";
}

static void Scene_LoadObjects(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    ui::Install(*engine);
    PhysicsSystem::Get();
    AnimationSystem::Install(*engine);
    const std::string text = SyntheticScene(int(state.range(0)));
    SceneLoader::LoadInto(engine->scene(), JsonDoc::Parse(text, "synthetic.json"));  // prefabs parsed once
    for (auto _ : state) {
        state.PauseTiming();
        engine->scene().Unload();
        state.ResumeTiming();
        SceneLoader::LoadInto(engine->scene(), JsonDoc::Parse(text, "synthetic.json"));
    }
    state.counters["us_per_object"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine->scene().Unload();
    engine.reset();
}
BENCHMARK(Scene_LoadObjects)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The per-object goal as one figure: 2,000 and 8,000 objects loaded in turn on every iteration, so
// a busy machine slows both alike, and the ratio of the medians reported (goal: 4.5 or less).
static void Scene_LoadObjectsRatio(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    ui::Install(*engine);
    PhysicsSystem::Get();
    AnimationSystem::Install(*engine);
    const std::string small = SyntheticScene(2000), large = SyntheticScene(8000);
    SceneLoader::LoadInto(engine->scene(), JsonDoc::Parse(small, "synthetic.json"));  // prefabs parsed once
    std::vector<double> smallMs, largeMs;
    auto timedLoad = [&](const std::string& text) {
        engine->scene().Unload();
        auto start = std::chrono::steady_clock::now();
        SceneLoader::LoadInto(engine->scene(), JsonDoc::Parse(text, "synthetic.json"));
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        smallMs.push_back(timedLoad(small));
        largeMs.push_back(timedLoad(large));
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    double s = median(smallMs), l = median(largeMs);
    state.counters["ms_2000"] = s;
    state.counters["ms_8000"] = l;
    state.counters["ratio"] = l / s;
    engine->scene().Unload();
    engine.reset();
}
BENCHMARK(Scene_LoadObjectsRatio)->Unit(benchmark::kMillisecond)->Iterations(15);
