// A headless frame of story level 1: the hero with its animator and sensors, the level's pickups
// and targets (30 with extra ones placed along the road), physics, particles, no rendering.
#include "BotRun.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/io/Assets.h"
#include "engine/io/SceneManager.h"
#include "game/level/Target.h"

#include <benchmark/benchmark.h>

using namespace rs;

namespace {

std::unique_ptr<Engine> StartLevelOne() {
    bench::FreshStatics();
    auto engine = bench::NewHeadlessEngine(false);
    SceneManager::LoadBuildList();
    SceneManager::LoadNow(*SceneManager::Find(1));
    int targets = 0;
    for (auto& go : engine->scene().objects()) targets += go->GetComponent<Target>() != nullptr;
    for (int i = targets; i < 30; ++i)
        Instantiate(Assets::Prefab("prefabs/level/Target.json"), {float(i % 3 - 1) * 4.5f, 0, 40.0f + float(i) * 18.0f},
                    glm::quat(1, 0, 0, 0));
    engine->Frame(1 / 60.f);
    return engine;
}

}  // namespace

// Goal: 0.5 ms or less a frame.
static void Level_HeadlessFrameOfLevelOne(benchmark::State& state) {
    bench::ScopedDataDir data;
    Random::Seed(1);
    auto engine = StartLevelOne();
    long frames = 0;
    for (auto _ : state) {
        engine->Frame(1 / 60.f);
        // Start again well before the finish, so every timed frame is a frame of the run.
        if (++frames % 2400 == 0) {
            state.PauseTiming();
            engine.reset();
            engine = StartLevelOne();
            state.ResumeTiming();
        }
    }
    engine.reset();
}
BENCHMARK(Level_HeadlessFrameOfLevelOne)->Unit(benchmark::kMillisecond)->Iterations(6000);
