// A headless frame of story level 9, the busiest of the moving-track levels: spinners, sliding
// blocks and gates, a mine slalom, a flight section with four drones and turning bars in the air,
// and a platform chain, played by the autoplay bot (flying too) as a headless `--autoplay` run
// plays it, without rendering.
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
#include "game/enemies/DroneMover.h"
#include "game/enemies/EnemyDestroyer.h"
#include "game/level/Level.h"
#include "game/track/Droper.h"

#include "BotRun.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace rs;

namespace {

constexpr int BUSIEST_LEVEL = 9;
// The bot reaches the finish after about 4,300 frames and is in the air from about frame 1,400
// to 2,100; the run starts again before the finish, so every timed frame is a frame of play.
constexpr long FRAMES_PER_RUN = 4000;

}  // namespace

// Goal: 0.5 ms or less a frame.
static void Track_HeadlessFrameOfLevelNineWithFlightAndDrones(benchmark::State& state) {
    bench::TimeBotFrames(state, BUSIEST_LEVEL, FRAMES_PER_RUN, [](Engine& engine) {
        int enemies = 0;
        for (auto& go : engine.scene().objects()) enemies += go->GetComponentInChildren<EnemyDestroyer>() != nullptr && !go->transform().parent();
        return enemies;
    });
}
BENCHMARK(Track_HeadlessFrameOfLevelNineWithFlightAndDrones)->Unit(benchmark::kMillisecond)->Iterations(FRAMES_PER_RUN - 1);
