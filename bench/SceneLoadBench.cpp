// Loading the largest story level headless, as the game does when a level starts: the scene file
// parsed and built, its prefab instances copied, physics bodies created (goal: 30 ms or less).
// "Cold" also parses every prefab the level uses, as the first level of a process does.
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/io/Assets.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Ui.h"
#include "game/level/Level.h"

#include <benchmark/benchmark.h>

#include <filesystem>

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

void LoadLargest(benchmark::State& state, bool cold) {
    auto engine = std::make_unique<Engine>();
    ui::Install(*engine);
    PhysicsSystem::Get();
    AnimationSystem::Install(*engine);
    const SceneEntry& e = LargestStoryLevel();
    state.SetLabel(e.file);
    SceneManager::LoadNow(e);
    for (auto _ : state) {
        state.PauseTiming();
        engine->scene().Unload();
        Level::ResetStatics();
        if (cold) Assets::ClearPrefabs();
        state.ResumeTiming();
        SceneManager::LoadNow(e);
    }
    engine->scene().Unload();
    engine.reset();
    Level::ResetStatics();
    PhysicsSystem::Reset();
    SceneManager::Reset();
    ui::Reset();
}

}  // namespace

static void Scene_LoadLargestStoryLevel(benchmark::State& state) { LoadLargest(state, false); }
static void Scene_LoadLargestStoryLevelCold(benchmark::State& state) { LoadLargest(state, true); }
BENCHMARK(Scene_LoadLargestStoryLevel)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(Scene_LoadLargestStoryLevelCold)->Unit(benchmark::kMillisecond)->Iterations(20);
