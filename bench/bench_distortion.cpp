#include "Distortion.h"
#include "DistortionDataProvider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

using Kraxwerke::Distortion;
using Kraxwerke::DistortionDataProvider;

namespace {

DistortionDataProvider& provider()
{
    static DistortionDataProvider p;
    return p;
}

} // namespace

// One 512-frame stereo block through distort at amount 0.8 on "Gabber
// Heritage"; args: mode, modulation buffer (0/1). The counter gives the
// time per sample, both channels counted.
static void BM_Distort(benchmark::State& state)
{
    constexpr int kFrames = 512;
    Distortion d(provider());
    d.init();
    d.setBlockSize(kFrames);
    d.setType(39 / 42.0);
    d.setDistoMode(state.range(0) * 0.5);
    d.setAmount(0.8);
    std::vector<double> src(kFrames), left(kFrames), right(kFrames), mod(kFrames);
    for (int s = 0; s < kFrames; ++s) {
        src[s] = std::sin(s * 0.05) * 0.9;
        mod[s] = 0.5 + 0.5 * std::cos(s * 0.01);
    }
    const double* modulation = state.range(1) ? mod.data() : nullptr;
    for (auto _ : state) {
        left = src;
        right = src;
        d.distort(left.data(), right.data(), modulation, kFrames);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    state.counters["per_sample"] = benchmark::Counter(
        kFrames * 2.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Distort)->ArgsProduct({{0, 1, 2}, {0, 1}});

// The curve text of a program file, written and parsed back.
static void BM_CurveTextRoundTrip(benchmark::State& state)
{
    Distortion d(provider());
    d.init();
    d.setType(29 / 42.0);
    for (auto _ : state) {
        const std::string text = d.getLutDataString();
        benchmark::DoNotOptimize(d.setLutDataString(text));
    }
}
BENCHMARK(BM_CurveTextRoundTrip)->Unit(benchmark::kMicrosecond);
