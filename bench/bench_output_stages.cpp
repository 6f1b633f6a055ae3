/*
 * Times four output stages one at a time on 512-frame stereo blocks of white noise. Each case
 * builds and sets up its own processor outside the timing, then passes a lambda to a shared loop.
 * The loop refills two buffers from fixed noise, runs the stage in place and reports the time per
 * stereo frame. The refill is needed because a stage overwrites its input, and without it each
 * pass would process the previous pass's output.
 */
#include "BitCrasher.h"
#include "NoiseGate.h"
#include "Saturator.h"
#include "SoftClipper.h"

#include "SharedProvider.h"
#include "TestSignals.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Kraxwerke;

namespace {

constexpr int kFrames = 512;

// 512-frame blocks of noise; the counter gives the time per stereo frame,
// the refill of the block from its source included.
template <class Process>
void runBlocks(benchmark::State& state, double amplitude, Process&& process)
{
    const std::vector<double> srcLeft = TestSignals::whiteNoise(kFrames, amplitude, 7);
    const std::vector<double> srcRight = TestSignals::whiteNoise(kFrames, amplitude, 8);
    std::vector<double> left(kFrames), right(kFrames);
    double* block[2] = {left.data(), right.data()};
    for (auto _ : state) {
        // Both vectors already hold 512 values, so the copy reuses their storage: the pointers in
        // block stay valid and no allocation is timed.
        left = srcLeft;
        right = srcRight;
        process(block);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    // Inverted rate, that is time / (512 x iterations): 1000 iterations in 512 us give 1 ns.
    state.counters["per_stereo_sample"] =
        benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

static void BM_SaturatorHalfAmount(benchmark::State& state)
{
    Saturator s(Types::kOutputSaturation);
    s.init(sharedProvider());
    s.setBlockSize(kFrames);
    s.setAmount(0.5);
    runBlocks(state, 1.0, [&](double** block) { s.process(block, kFrames); });
}
BENCHMARK(BM_SaturatorHalfAmount);

// arg: threshold ×100. At 0 the limiter first settles for a second, so that
// its smoothed threshold has decayed to its end.
static void BM_Limiter(benchmark::State& state)
{
    const double threshold = state.range(0) / 100.0;
    SoftClipper c;
    c.setThreshold(threshold);
    // An argument of 0 divides to exactly 0.0, so the exact comparison holds.
    if (threshold == 0.0) {
        std::vector<double> l(kFrames), r(kFrames);
        double* block[2] = {l.data(), r.data()};
        // Runs 87 blocks, 44544 frames, the first multiple of 512 to reach 44100.
        for (int done = 0; done < 44100; done += kFrames)
            c.process(block, block, kFrames);
    }
    runBlocks(state, 1.0, [&](double** block) { c.process(block, block, kFrames); });
}
BENCHMARK(BM_Limiter)->Arg(50)->Arg(0);

static void BM_NoiseGateHalfLevel(benchmark::State& state)
{
    NoiseGate g;
    g.setThreshold(0.5);
    runBlocks(state, 0.2, [&](double** block) { g.process(block, block, kFrames); });
}
BENCHMARK(BM_NoiseGateHalfLevel);

static void BM_BitCrasherHalfSetting(benchmark::State& state)
{
    BitCrasher b;
    b.setQuantization(0.5);
    runBlocks(state, 1.0, [&](double** block) { b.process(block, kFrames); });
}
BENCHMARK(BM_BitCrasherHalfSetting);
