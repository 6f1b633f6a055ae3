#include "SynthProgram.h"

#include <benchmark/benchmark.h>

#include <vector>

using Kraxwerke::PresetMenuGroup;
using Kraxwerke::SynthProgram;

// The whole factory catalogue with its menu groups, as the plug-in builds it
// once at start.
static void BM_GetFreePrograms(benchmark::State& state)
{
    std::vector<PresetMenuGroup> groups;
    for (auto _ : state) {
        std::vector<SynthProgram> programs = SynthProgram::getFreePrograms(&groups);
        benchmark::DoNotOptimize(programs.data());
    }
}
BENCHMARK(BM_GetFreePrograms)->Unit(benchmark::kMillisecond);
