#pragma once
// Headless bot runs of a story level for the frame benchmarks: the same start as a
// `--headless --autoplay --seed 1` run, without rendering.
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace rs::bench {

// Every process-wide state a run leaves behind, so each run starts as a fresh program would.
void FreshStatics();

// A new engine with the game's systems installed, run headless (and by the bot when autoplay).
std::unique_ptr<Engine> NewHeadlessEngine(bool autoplay);

// An engine with the level loaded and its first frame played.
std::unique_ptr<Engine> StartBotRun(int buildIndex);

// Times one frame per iteration of the level, starting a new run every framesPerRun frames so
// every timed frame is a frame of play; reports `enemies` (the scene's top-level objects with an
// enemy on them or below, at the start) and the bot's `kills`.
void TimeBotFrames(benchmark::State& state, int buildIndex, long framesPerRun);

// Registers `name`: TimeBotFrames of the level, framesPerRun - 1 frames in milliseconds.
benchmark::internal::Benchmark* BotFrames(const char* name, int buildIndex, long framesPerRun);

// A temporary data folder for the length of a benchmark, removed with the statics it set.
class ScopedDataDir {
public:
    ScopedDataDir();
    ~ScopedDataDir();
    ScopedDataDir(const ScopedDataDir&) = delete;
    ScopedDataDir& operator=(const ScopedDataDir&) = delete;

private:
    std::string dir_;
};

}  // namespace rs::bench
