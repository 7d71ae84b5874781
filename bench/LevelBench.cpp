// A headless frame of story level 1: the hero with its animator and sensors, the level's pickups
// and targets (30 with extra ones placed along the road), physics, particles, no rendering.
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/Adverts.h"
#include "engine/services/DataDir.h"
#include "engine/services/Prefs.h"
#include "engine/ui/Ui.h"
#include "game/GameStatics.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"
#include "game/level/Level.h"
#include "game/level/Target.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace rs;

namespace {

void FreshRun() {
    Adverts::Reset();
    rs::ResetStatics();
    Prefs::Reset();
}

void LoadLevelOne(Engine& engine) {
    SceneManager::LoadBuildList();
    SceneManager::LoadNow(*SceneManager::Find(1));
    int targets = 0;
    for (auto& go : engine.scene().objects()) targets += go->GetComponent<Target>() != nullptr;
    for (int i = targets; i < 30; ++i)
        Instantiate(Assets::Prefab("prefabs/level/Target.json"), {float(i % 3 - 1) * 4.5f, 0, 40.0f + float(i) * 18.0f},
                    glm::quat(1, 0, 0, 0));
    engine.Frame(1 / 60.f);
}

}  // namespace

// Goal: 0.5 ms or less a frame.
static void Level_HeadlessFrameOfLevelOne(benchmark::State& state) {
    FreshRun();
    std::string dir = DataDir::UseTempDir();
    Random::Seed(1);
    {
        auto engine = std::make_unique<Engine>();
        ui::Install(*engine);
        PhysicsSystem::Get();
        AnimationSystem::Install(*engine);
        Audio::Install(*engine);
        LoadLevelOne(*engine);
        long frames = 0;
        for (auto _ : state) {
            engine->Frame(1 / 60.f);
            // Start again well before the finish, so every timed frame is a frame of the run.
            if (++frames % 2400 == 0) {
                state.PauseTiming();
                engine.reset();
                FreshRun();
                engine = std::make_unique<Engine>();
                ui::Install(*engine);
                PhysicsSystem::Get();
                AnimationSystem::Install(*engine);
                Audio::Install(*engine);
                LoadLevelOne(*engine);
                state.ResumeTiming();
            }
        }
    }
    FreshRun();
    DataDir::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(Level_HeadlessFrameOfLevelOne)->Unit(benchmark::kMillisecond)->Iterations(6000);
