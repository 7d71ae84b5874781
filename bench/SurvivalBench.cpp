// The real "Survival" scene run headless by the bot with an invulnerable hero, to 10,000 m and
// to 100,000 m. An endless run must cost the same per frame and hold the same memory however
// far it goes: compare the two cases' counters (goal: within 10% of each other). The third case
// runs 10,000 m of the road as hard as 100,000 m make it (year 46), so what the later years'
// content costs is told apart from what the distance itself would.
//   ms_per_frame       mean over the whole run (wall clock)
//   ms_per_frame_last  mean over the last 5,000 m
//   cpu_ms_per_frame   the same in this thread's CPU time, which a busy machine inflates less
//   cpu_ms_per_frame_last
//   game_ms_per_frame  wall clock less the bot's own thinking (what a player's frame costs)
//   game_ms_per_frame_last
//   rss_mb             highest resident size sampled during the run
//   objects_max        most live scene objects seen
#include "BotRun.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/io/SceneManager.h"
#include "game/track/RoadGenerator.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

using namespace rs;

namespace {

double ResidentMb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

}  // namespace

static void Survival_RunTo(benchmark::State& state) {
    const int target = int(state.range(0));
    // A later start year: the road's hardness without the distance, to tell the two apart.
    const int startYear = int(state.range(1));
    for (auto _ : state) {
        bench::ScopedDataDir data;
        bench::FreshStatics();
        Random::Seed(1);
        double totalMs = 0, lastMs = 0, rss = 0, totalCpu = 0, lastCpu = 0, botMs = 0, lastBotMs = 0;
        long frames = 0, lastFrames = 0;
        std::size_t objectsMax = 0;
        {
            auto engine = bench::NewHeadlessEngine(true);
            engine->options().invulnerable = true;
            SceneManager::LoadBuildList();
            SceneManager::LoadNow(*SceneManager::Find(std::string("Survival")));
            if (startYear > 0) {
                engine->Frame(1 / 60.f);
                if (GameObject* g = GameObject::Find("RoadGenerator"))
                    if (auto* gen = g->GetComponent<RoadGenerator>()) gen->_yearsCount = startYear;
            }
            int distance = 0;
            int lastSeason = 0;
            long seasonFrame = 0;
            while (distance < target) {
                auto t0 = std::chrono::steady_clock::now();
                double c0 = ThreadCpuMs();
                engine->Frame(1 / 60.f);
                double cpu = ThreadCpuMs() - c0;
                double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                totalMs += ms;
                totalCpu += cpu;
                ++frames;
                distance = engine->report().value("distance", 0);
                double botNow = engine->report().value("bot_ms", 0.0);
                double bot = botNow - botMs;
                botMs = botNow;
                if (distance >= target - 5000) lastMs += ms, lastCpu += cpu, lastBotMs += bot, ++lastFrames;
                // A season lasts well under a minute: a road that stops changing has stopped being built.
                if (int season = engine->report().value("season", 0); season != lastSeason) lastSeason = season, seasonFrame = frames;
                if (frames - seasonFrame > 60L * 60 * 5) {
                    state.SkipWithError("the road stopped: no new season for five minutes");
                    break;
                }
                if (std::getenv("RS_BENCH_TRACE")) {
                    static double segMs = 0, segCpu = 0, segBot = 0;
                    static long segFrames = 0;
                    static int nextMark = 5000;
                    segMs += ms, segCpu += cpu, segBot += bot, ++segFrames;
                    if (distance >= nextMark) {
                        std::fprintf(stderr, "%d m: %.3f ms/frame (cpu %.3f, bot %.3f), %.1f MB, %zu objects, year %d\n", nextMark,
                                     segMs / double(segFrames), segCpu / double(segFrames), segBot / double(segFrames),
                                     ResidentMb(), engine->scene().objects().size(), engine->report().value("year", 0));
                        nextMark += 5000, segMs = 0, segCpu = 0, segBot = 0, segFrames = 0;
                    }
                }
                if (frames % 600 == 0) {
                    rss = std::max(rss, ResidentMb());
                    objectsMax = std::max(objectsMax, engine->scene().objects().size());
                }
                if (frames > 60L * 60 * 60 * 3) {
                    state.SkipWithError("the run stalled");
                    break;
                }
            }
        }
        state.counters["ms_per_frame"] = totalMs / double(std::max(frames, 1L));
        state.counters["ms_per_frame_last"] = lastMs / double(std::max(lastFrames, 1L));
        state.counters["cpu_ms_per_frame"] = totalCpu / double(std::max(frames, 1L));
        state.counters["cpu_ms_per_frame_last"] = lastCpu / double(std::max(lastFrames, 1L));
        state.counters["game_ms_per_frame"] = (totalMs - botMs) / double(std::max(frames, 1L));
        state.counters["game_ms_per_frame_last"] = (lastMs - lastBotMs) / double(std::max(lastFrames, 1L));
        state.counters["rss_mb"] = rss;
        state.counters["objects_max"] = double(objectsMax);
        state.counters["frames"] = double(frames);
    }
}
BENCHMARK(Survival_RunTo)
    ->ArgNames({"m", "from_year"})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 46})  // what 100,000 m reach: year 46's road for the first 10,000 m
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
