/*
 * Plays a level headless under the bot and times its frames, with each run starting from the same
 * state. StartBotRun resets the statics, seeds the random generator with 1, builds an engine,
 * loads the level and plays one frame. TimeBotFrames times single frames from there and swaps in a
 * new run with the clock paused, and BotFrames registers that as a benchmark. A ScopedDataDir has
 * to be declared before the engine, since its destructor resets the statics and deletes the
 * folder.
 */
#include "BotRun.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/Adverts.h"
#include "engine/services/Analytics.h"
#include "engine/services/DataDir.h"
#include "engine/services/Prefs.h"
#include "engine/ui/Ui.h"
#include "game/GameStatics.h"
#include "game/GameSystems.h"
#include "game/enemies/EnemyDestroyer.h"
#include "game/level/Level.h"

#include <filesystem>

namespace rs::bench {

void FreshStatics() {
    rs::ResetStatics();
}

std::unique_ptr<Engine> NewHeadlessEngine(bool autoplay) {
    auto engine = std::make_unique<Engine>();
    Input::SetScreenSize({720, 1280});
    engine->options().headless = true;
    engine->options().autoplay = autoplay;
    InstallGameSystems(*engine);
    return engine;
}

std::unique_ptr<Engine> StartBotRun(int buildIndex) {
    FreshStatics();
    Random::Seed(1);
    auto engine = NewHeadlessEngine(true);
    SceneManager::LoadBuildList();
    SceneManager::LoadNow(*SceneManager::Find(buildIndex));
    engine->Frame(1 / 60.f);
    return engine;
}

void TimeBotFrames(benchmark::State& state, int buildIndex, long framesPerRun) {
    ScopedDataDir data;
    auto engine = StartBotRun(buildIndex);
    int enemies = 0;
    for (auto& go : engine->scene().objects())
        enemies += !go->transform().parent() && go->GetComponentInChildren<EnemyDestroyer>() != nullptr;
    long frames = 0;
    for (auto _ : state) {
        engine->Frame(1 / 60.f);
        if (++frames % framesPerRun == 0) {
            state.PauseTiming();
            // The old engine goes before the new run is made: a plain assignment would call
            // StartBotRun first and reset the statics under a live engine.
            engine.reset();
            engine = StartBotRun(buildIndex);
            state.ResumeTiming();
        }
    }
    state.counters["enemies"] = enemies;
    if (Level* level = Level::CurrentLevel.get()) state.counters["kills"] = level->CountKilledEnemies();
    engine.reset();
}

benchmark::internal::Benchmark* BotFrames(const char* name, int buildIndex, long framesPerRun) {
    // One frame short of framesPerRun: with 4,000 the loop ends at frame 3,999, so the restart in
    // TimeBotFrames is not reached and the counters describe one unbroken run.
    return benchmark::RegisterBenchmark(name, [=](benchmark::State& state) { TimeBotFrames(state, buildIndex, framesPerRun); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(framesPerRun - 1);
}

ScopedDataDir::ScopedDataDir() : dir_(DataDir::UseTempDir()) {}

ScopedDataDir::~ScopedDataDir() {
    FreshStatics();
    DataDir::Reset();
    // With an error code a folder that can't be removed is ignored; the throwing overload would
    // end the program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

}  // namespace rs::bench
