// A headless frame of story level 6, the busiest level: twenty enemies (walkers, ragdoll shooters,
// volley shooters, grenade throwers, two on towers), kegs, mines and falling rocks, played by the
// autoplay bot as a headless `--autoplay` run plays it, without rendering.
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/DataDir.h"
#include "engine/ui/Ui.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"
#include "game/enemies/EnemyDestroyer.h"
#include "game/level/Level.h"
#include "game/track/Droper.h"

#include "BotRun.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace rs;

namespace {

constexpr int BUSIEST_LEVEL = 6;
// The bot reaches the finish after about 4,400 frames; the run starts again before that, so
// every timed frame is a frame of play.
constexpr long FRAMES_PER_RUN = 4000;

}  // namespace

// Goal: 0.5 ms or less a frame.
static void Enemy_HeadlessFrameOfBusiestLevel(benchmark::State& state) {
    bench::TimeBotFrames(state, BUSIEST_LEVEL, FRAMES_PER_RUN, [](Engine& engine) {
        int enemies = 0;
        for (auto& go : engine.scene().objects()) enemies += go->GetComponent<EnemyDestroyer>() != nullptr;
        return enemies;
    });
}
BENCHMARK(Enemy_HeadlessFrameOfBusiestLevel)->Unit(benchmark::kMillisecond)->Iterations(FRAMES_PER_RUN - 1);
