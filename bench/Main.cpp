// The benchmarks' main: as Google Benchmark's own, but with the engine log muted, since the code
// under measurement logs as it runs (scene loads, records) and its lines would bury the table.
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    rs::Log::Mute();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
