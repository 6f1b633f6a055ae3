/*
 * Times the whole distortion chain, the shaper and the sample rate reducer on 512-frame stereo
 * sine blocks. Each timed iteration restores the block first, because processing works in place,
 * so two buffer copies are part of the measured time. The chain runs share one unit for the whole
 * process, while the other two benchmarks build their own. The time per stereo sample is reported
 * after the loop, once the iteration count is final.
 */
#include "DistoFxUnit.h"
#include "DynShaper.h"
#include "SmpRateConverter.h"
#include "StereoSampleCounter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace Kraxwerke;

namespace {

constexpr int kFrames = 512;

// One stereo block that every iteration starts from again.
struct Block {
    explicit Block(double amplitude)
    {
        for (int s = 0; s < kFrames; ++s)
            source.push_back(amplitude * std::sin(s * 0.05));
        // All three buffers get their full length here, so the copies in refill() reuse storage
        // and no allocation enters the timing.
        left = right = source;
    }
    void refill()
    {
        left = source;
        right = source;
    }
    std::vector<double> source, left, right;
};

// Building the catalogue takes a while: once per process.
DistoFxUnit& sharedUnit()
{
    static DistoFxUnit unit;
    // The comma expression ties init() to the static's one-time initialisation, so later calls
    // skip it.
    static const bool initialised = (unit.init(), true);
    (void)initialised;
    return unit;
}

} // namespace

// The audio chain with all five stages active; arg: side buses (0/1).
static void BM_DistortionFxProcess(benchmark::State& state)
{
    DistoFxUnit& unit = sharedUnit();
    unit.setBlockSize(kFrames);
    // The divisors are doubles because 20 / 42 and 1 / 3 would both be 0 as integers.
    const struct {
        int tag;
        double value;
    } settings[] = {{104, 1.0}, {105, 0.8}, {106, 20 / 42.0}, {107, 0.5}, {109, 0.8},
                    {112, 1 / 3.0}, {114, 0.4}, {115, 0.7}, {116, 0.3}};
    for (const auto& s : settings)
        unit.setParameter(s.tag, s.value);
    Block block(0.9);
    std::vector<double> sideA(kFrames), sideB(kFrames);
    for (int s = 0; s < kFrames; ++s) {
        sideA[s] = 0.5 + 0.5 * std::cos(s * 0.01);
        // Falls from 1.0 at the first frame to 1 / 512 at the last.
        sideB[s] = 1.0 - s / double(kFrames);
    }
    const bool side = state.range(0) != 0;
    DistortionFx& chain = unit.getAudioChain();
    for (auto _ : state) {
        block.refill();
        chain.process(block.left.data(), block.right.data(), side ? sideA.data() : nullptr,
                      side ? sideB.data() : nullptr, kFrames);
        benchmark::DoNotOptimize(block.left.data());
        benchmark::DoNotOptimize(block.right.data());
    }
    reportPerStereoSample(state, kFrames);
}
BENCHMARK(BM_DistortionFxProcess)->Arg(0)->Arg(1);

// The shaper on a signal inside its band; args: type, mode.
static void BM_DynShaperProcess(benchmark::State& state)
{
    DynShaper shaper;
    shaper.setType(state.range(0) / 2.0);
    // Mode 3 becomes 1.0 here; its input peak of 0.045 times 5 is 0.225, still below 0.25, where
    // 0.24 would reach 1.2.
    shaper.setMode(state.range(1) / 3.0);
    shaper.setAmount(1.0);
    // Mode 3 boosts by 5 first; the band lies in (0, 0.25) at full depth.
    Block block(state.range(1) == 3 ? 0.045 : 0.24);
    // The smoother settles before timing.
    for (int i = 0; i < 8; ++i)
        shaper.process(block.left.data(), block.right.data(), nullptr, kFrames);
    for (auto _ : state) {
        // The settling passes left processed data in the block, so even the first timed pass needs
        // the sine restored.
        block.refill();
        shaper.process(block.left.data(), block.right.data(), nullptr, kFrames);
        benchmark::DoNotOptimize(block.left.data());
        benchmark::DoNotOptimize(block.right.data());
    }
    reportPerStereoSample(state, kFrames);
}
BENCHMARK(BM_DynShaperProcess)->Args({0, 0})->Args({1, 0})->Args({2, 0})->Args({0, 3});

static void BM_SmpRateConverterProcess(benchmark::State& state)
{
    SmpRateConverter reducer;
    reducer.setBlockSize(kFrames);
    reducer.setSampleRateConversion(0.464);
    Block block(0.9);
    for (auto _ : state) {
        block.refill();
        reducer.process(block.left.data(), block.right.data(), kFrames);
        benchmark::DoNotOptimize(block.left.data());
        benchmark::DoNotOptimize(block.right.data());
    }
    reportPerStereoSample(state, kFrames);
}
BENCHMARK(BM_SmpRateConverterProcess);
