// A headless frame of story level 6, the busiest level: twenty enemies (walkers, ragdoll shooters,
// volley shooters, grenade throwers, two on towers), kegs, mines and falling rocks, played by the
// autoplay bot as a headless `--autoplay` run plays it, without rendering.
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
#include "game/enemies/EnemyDestroyer.h"
#include "game/level/Level.h"
#include "game/track/Droper.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace rs;

namespace {

constexpr int BUSIEST_LEVEL = 6;
// The bot reaches the finish after about 4,400 frames; the run starts again before that, so
// every timed frame is a frame of play.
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
static void Enemy_HeadlessFrameOfBusiestLevel(benchmark::State& state) {
    std::string dir = DataDir::UseTempDir();
    Audio::Shutdown();
    {
        auto engine = StartRun();
        int enemies = 0;
        for (auto& go : engine->scene().objects()) enemies += go->GetComponent<EnemyDestroyer>() != nullptr;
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
BENCHMARK(Enemy_HeadlessFrameOfBusiestLevel)->Unit(benchmark::kMillisecond)->Iterations(FRAMES_PER_RUN - 1);
