// A headless frame of story level 12 at its busiest: the drone boss flying its wave curve with
// its laser sweeping and the three drones of a wave in the air, over the platform chain, played
// by the autoplay bot as a headless `--autoplay` run plays it, without rendering. The run goes
// untimed up to the first wave; the laser, which the boss keeps for later, is switched on there
// so every timed frame carries boss, beam and drones at once.
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/DataDir.h"
#include "engine/ui/Ui.h"
#include "game/bosses/DronBossManager.h"
#include "game/bosses/DronBossShootLogic.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"
#include "game/enemies/DroneMover.h"
#include "game/level/Level.h"
#include "game/track/Droper.h"

#include "BotRun.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace rs;

namespace {

constexpr int BOSS_LEVEL = 12;
constexpr long TIMED_FRAMES_PER_WAVE = 180;  // the three drones are up for longer than this

DronBossManager* Boss(Engine& engine) {
    for (auto& go : engine.scene().objects())
        if (auto* m = go->GetComponent<DronBossManager>()) return m;
    return nullptr;
}

// A run of the level, played on to the moment the first wave's three drones are out.
std::unique_ptr<Engine> StartAtWave() {
    auto engine = bench::StartBotRun(BOSS_LEVEL);
    for (int i = 0; i < 6000; ++i) {
        engine->Frame(1 / 60.f);
        DronBossManager* m = Boss(*engine);
        if (m && m->DronesReleased() >= DronBossManager::WAVE_DRONES) {
            if (auto* s = m->gameObject().GetComponent<DronBossShootLogic>()) s->LaserActive(true);
            break;
        }
    }
    return engine;
}

}  // namespace

// Goal: 0.5 ms or less a frame.
static void Boss_HeadlessFrameOfTheDroneBossAtItsBusiest(benchmark::State& state) {
    bench::ScopedDataDir data;
    {
        auto engine = StartAtWave();
        long frames = 0;
        for (auto _ : state) {
            engine->Frame(1 / 60.f);
            if (++frames % TIMED_FRAMES_PER_WAVE == 0) {
                state.PauseTiming();
                engine.reset();
                engine = StartAtWave();
                state.ResumeTiming();
            }
        }
        if (DronBossManager* m = Boss(*engine)) state.counters["drones"] = m->DronesReleased();
    }
}
BENCHMARK(Boss_HeadlessFrameOfTheDroneBossAtItsBusiest)->Unit(benchmark::kMillisecond)->Iterations(3 * TIMED_FRAMES_PER_WAVE - 1);
