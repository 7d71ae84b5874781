// A headless frame of story level 9, the busiest of the moving-track levels: spinners, sliding
// blocks and gates, a mine slalom, a flight section with four drones and turning bars in the air,
// and a platform chain, played by the autoplay bot (flying too) as a headless `--autoplay` run
// plays it, without rendering.
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/Adverts.h"
#include "engine/services/DataDir.h"
#include "engine/services/Prefs.h"
#include "engine/ui/Ui.h"
#include "game/GameStatics.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"
#include "game/enemies/DroneMover.h"
#include "game/enemies/EnemyDestroyer.h"
#include "game/level/Level.h"
#include "game/track/Droper.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace rs;

namespace {

constexpr int BUSIEST_LEVEL = 9;
// The bot reaches the finish after about 4,300 frames and is in the air from about frame 1,400
// to 2,100; the run starts again before the finish, so every timed frame is a frame of play.
constexpr long FRAMES_PER_RUN = 4000;

void FreshStatics() {
    Adverts::Reset();
    Input::Reset();
    ui::Reset();
    PhysicsSystem::Reset();
    SceneManager::Reset();
    Tween::Reset();
    rs::ResetStatics();
    Prefs::Reset();
}

std::unique_ptr<Engine> StartRun() {
    FreshStatics();
    Random::Seed(1);
    Input::SetScreenSize({720, 1280});
    auto engine = std::make_unique<Engine>();
    engine->options().headless = true;
    engine->options().autoplay = true;
    ui::Install(*engine);
    PhysicsSystem::Get();
    AnimationSystem::Install(*engine);
    Audio::Install(*engine);
    SceneManager::LoadBuildList();
    SceneManager::LoadNow(*SceneManager::Find(BUSIEST_LEVEL));
    engine->Frame(1 / 60.f);
    return engine;
}

}  // namespace

// Goal: 0.5 ms or less a frame.
static void Track_HeadlessFrameOfLevelNineWithFlightAndDrones(benchmark::State& state) {
    std::string dir = DataDir::UseTempDir();
    Audio::Shutdown();
    {
        auto engine = StartRun();
        int enemies = 0;
        for (auto& go : engine->scene().objects()) enemies += go->GetComponentInChildren<EnemyDestroyer>() != nullptr && !go->transform().parent();
        long frames = 0;
        for (auto _ : state) {
            engine->Frame(1 / 60.f);
            if (++frames % FRAMES_PER_RUN == 0) {
                state.PauseTiming();
                engine.reset();
                engine = StartRun();
                state.ResumeTiming();
            }
        }
        state.counters["enemies"] = enemies;
        if (Level* level = Level::CurrentLevel.get()) state.counters["kills"] = level->CountKilledEnemies();
    }
    FreshStatics();
    DataDir::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(Track_HeadlessFrameOfLevelNineWithFlightAndDrones)->Unit(benchmark::kMillisecond)->Iterations(FRAMES_PER_RUN - 1);
