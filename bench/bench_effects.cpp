// The effect units of the chain, one stereo block of 32 at a time as the
// plug-in core runs them, on stereo noise at 44100 Hz.

#include "Phaser.h"
#include "RingModulator.h"
#include "StereoSampleCounter.h"
#include "TestSignals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace Kraxwerke;

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 32;
constexpr int kSecond = 44100;

// One second of stereo noise, read block by block into a work block, so an
// in-place unit always sees fresh input.
class NoiseSource {
public:
    NoiseSource()
        : mLeft(TestSignals::whiteNoise(kSecond, 1.0, 41)), mRight(TestSignals::whiteNoise(kSecond, 1.0, 42))
    {
    }

    double** next()
    {
        if (mPos + kBlock > kSecond)
            mPos = 0;
        std::copy_n(mLeft.begin() + mPos, kBlock, mWork[0].begin());
        std::copy_n(mRight.begin() + mPos, kBlock, mWork[1].begin());
        mPos += kBlock;
        return mChannels;
    }

    double** silence()
    {
        for (auto& ch : mWork)
            std::fill(ch.begin(), ch.end(), 0.0);
        return mChannels;
    }

private:
    std::vector<double> mLeft, mRight;
    std::vector<double> mWork[2] = {std::vector<double>(kBlock), std::vector<double>(kBlock)};
    double* mChannels[2] = {mWork[0].data(), mWork[1].data()};
    int mPos = 0;
};

// Runs `seconds` of blocks outside the timing, so fades and smoothers settle.
template <class Unit, class Input>
void prime(Unit& unit, double seconds, Input input)
{
    for (int i = 0; i < static_cast<int>(seconds * kSecond) / kBlock; ++i)
        unit.process(input(), kBlock);
}

// One block per iteration; `beforeBlock(blockIndex)` may change settings.
template <class Unit, class Input, class Hook>
void runBlocks(benchmark::State& state, Unit& unit, Input input, Hook beforeBlock)
{
    long block = 0;
    for (auto _ : state) {
        beforeBlock(block++);
        double** ch = input();
        unit.process(ch, kBlock);
        benchmark::DoNotOptimize(ch[0][0]);
        benchmark::ClobberMemory();
    }
    reportPerStereoSample(state, kBlock);
}

template <class Unit>
void runOnNoise(benchmark::State& state, Unit& unit, double primeSeconds = 0.1)
{
    NoiseSource noise;
    prime(unit, primeSeconds, [&] { return noise.next(); });
    runBlocks(state, unit, [&] { return noise.next(); }, [](long) {});
}

RingModulator ringModulator(double waveform, double amount)
{
    RingModulator unit;
    unit.setSampleRate(kRate);
    unit.setFrequency(1.0);
    unit.setWaveform(waveform);
    unit.setAmount(amount);
    return unit;
}

Phaser phaser(double depth, double rate)
{
    Phaser unit;
    unit.setSampleRate(kRate);
    unit.setDepth(depth);
    unit.setRate(rate);
    return unit;
}

} // namespace

// The sine carrier at 4 kHz.
static void BM_RingModulatorSine(benchmark::State& state)
{
    RingModulator unit = ringModulator(0.0, 1.0);
    runOnNoise(state, unit);
}
BENCHMARK(BM_RingModulatorSine);

// The pulse carrier reads oscillator 1 a second time.
static void BM_RingModulatorPulse(benchmark::State& state)
{
    RingModulator unit = ringModulator(0.25, 1.0);
    runOnNoise(state, unit);
}
BENCHMARK(BM_RingModulatorPulse);

// A new shape every 512 samples: the weights glide most of the time.
static void BM_RingModulatorWaveformGlide(benchmark::State& state)
{
    RingModulator unit = ringModulator(0.0, 1.0);
    NoiseSource noise;
    prime(unit, 0.1, [&] { return noise.next(); });
    constexpr int kBlocksPerChange = 512 / kBlock;
    runBlocks(state, unit, [&] { return noise.next(); }, [&](long block) {
        if (block % kBlocksPerChange == 0)
            unit.setWaveform(0.25 * static_cast<double>((block / kBlocksPerChange) % 5));
    });
}
BENCHMARK(BM_RingModulatorWaveformGlide);

// Amount 0: transparent, one comparison per sample.
static void BM_RingModulatorIdle(benchmark::State& state)
{
    RingModulator unit = ringModulator(0.0, 0.0);
    runOnNoise(state, unit);
}
BENCHMARK(BM_RingModulatorIdle);

// Switched off, after the fade has ended.
static void BM_RingModulatorBypassed(benchmark::State& state)
{
    RingModulator unit = ringModulator(0.0, 1.0);
    unit.setBypass(true);
    runOnNoise(state, unit);
}
BENCHMARK(BM_RingModulatorBypassed);

static void BM_PhaserActive(benchmark::State& state)
{
    Phaser unit = phaser(1.0, 0.5);
    runOnNoise(state, unit);
}
BENCHMARK(BM_PhaserActive);

static void BM_PhaserIdle(benchmark::State& state)
{
    Phaser unit = phaser(0.0, 0.5);
    runOnNoise(state, unit);
}
BENCHMARK(BM_PhaserIdle);

// Silence after a second of noise: the deep tail, where unflushed states
// would sit in subnormals.
static void BM_PhaserSilentTail(benchmark::State& state)
{
    Phaser unit = phaser(1.0, 0.1);
    NoiseSource source;
    prime(unit, 1.0, [&] { return source.next(); });
    prime(unit, 10.0, [&] { return source.silence(); });
    runBlocks(state, unit, [&] { return source.silence(); }, [](long) {});
}
BENCHMARK(BM_PhaserSilentTail);
