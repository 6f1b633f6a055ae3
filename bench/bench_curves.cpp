#include "DistortionDataProvider.h"
#include "LookUp.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using Kraxwerke::DistortionDataProvider;
using Kraxwerke::LookUp;

// One 512-frame stereo block through a 512-point curve; the counter reports
// the time per sample (both channels counted, the block copy included).
static void BM_LookUpProcess(benchmark::State& state)
{
    constexpr int kFrames = 512;
    LookUp lu(512);
    lu.interpolation = static_cast<int>(state.range(0));
    for (int k = 0; k < 512; ++k)
        lu.primary()[k] = std::tanh((k / 511.0 * 2.0 - 1.0) * 3.0);
    std::vector<double> src(kFrames), left(kFrames), right(kFrames);
    for (int s = 0; s < kFrames; ++s)
        src[s] = std::sin(s * 0.05) * 0.9;
    for (auto _ : state) {
        left = src;
        right = src;
        lu.process(left.data(), right.data(), kFrames);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    // Seconds per sample, printed with its prefix (n = ns).
    state.counters["per_sample"] = benchmark::Counter(
        kFrames * 2.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LookUpProcess)->Arg(0)->Arg(1)->Arg(2);

static void BM_ProviderConstruction(benchmark::State& state)
{
    for (auto _ : state) {
        DistortionDataProvider p;
        benchmark::DoNotOptimize(p.slot(84).data[511]);
    }
}
BENCHMARK(BM_ProviderConstruction)->Unit(benchmark::kMillisecond);
