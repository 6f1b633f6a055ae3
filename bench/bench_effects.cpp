// The effect units of the chain, one stereo block of 32 at a time as the
// plug-in core runs them, on stereo noise at 44100 Hz.

#include "DumpExpand.h"
#include "EffectChainRig.h"
#include "Equalizer.h"
#include "Phaser.h"
#include "RingModulator.h"
#include "StereoSampleCounter.h"
#include "TempoDelay.h"
#include "TestSignals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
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

TempoDelay tempoDelay(double amount, double feedback)
{
    TempoDelay unit;
    unit.setSampleRate(kRate);
    unit.setBlockSize(kBlock);
    unit.reset();
    unit.setTempo(120.0);
    unit.setAmount(amount);
    unit.setFeedback(feedback);
    return unit;
}

DumpExpand dumpExpand(double amount)
{
    DumpExpand unit;
    unit.setSampleRate(kRate);
    unit.setBlockSize(kBlock);
    unit.reset();
    unit.setDumpExpand(amount);
    return unit;
}

Equalizer equalizer(double bass, double mid, double high)
{
    Equalizer unit;
    unit.setSampleRate(kRate);
    unit.setBlockSize(kBlock);
    unit.reset();
    unit.setBassAmount(bass);
    unit.setMidAmount(mid);
    unit.setHighAmount(high);
    return unit;
}

// The chain's settings for the cost budget: the smoke test's, with milder
// phaser feedback, delay and equaliser.
EffectChainRig::Settings budgetSettings()
{
    EffectChainRig::Settings s;
    s.phaserFeedback = 0.5;
    s.delayAmount = 0.5;
    s.delayFeedback = 0.5;
    s.eqBass = 1.0;
    s.eqMid = 0.25;
    s.eqHigh = 0.75;
    return s;
}

// The chain as the core would hold it after a reset at 44100 Hz and a
// program load with the budget settings.
std::unique_ptr<EffectChainRig> budgetChain()
{
    auto rig = std::make_unique<EffectChainRig>();
    rig->reset(kRate, kBlock, 120.0);
    rig->apply(budgetSettings());
    return rig;
}

// The distortion unit's audio chain as a unit with a stereo process.
struct DistortionAudioChain {
    Kraxwerke::DistortionFx& fx;
    void process(double** ch, int n) { fx.process(ch[0], ch[1], nullptr, nullptr, n); }
};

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

static void BM_TempoDelaySteady(benchmark::State& state)
{
    TempoDelay unit = tempoDelay(0.5, 0.5);
    runOnNoise(state, unit, 1.0);
}
BENCHMARK(BM_TempoDelaySteady);

// The tempo alternates every 1024 samples: a crossfade most of the time.
static void BM_TempoDelayCrossfading(benchmark::State& state)
{
    TempoDelay unit = tempoDelay(0.5, 0.5);
    NoiseSource noise;
    prime(unit, 1.0, [&] { return noise.next(); });
    constexpr int kBlocksPerChange = 1024 / kBlock;
    runBlocks(state, unit, [&] { return noise.next(); }, [&](long block) {
        unit.setTempo((block / kBlocksPerChange) % 2 ? 121.0 : 120.0);
    });
}
BENCHMARK(BM_TempoDelayCrossfading);

static void BM_DumpExpandSteady(benchmark::State& state)
{
    DumpExpand unit = dumpExpand(0.25);
    runOnNoise(state, unit);
}
BENCHMARK(BM_DumpExpandSteady);

// A new amount every 512 samples: the cutoffs glide all the time.
static void BM_DumpExpandGliding(benchmark::State& state)
{
    DumpExpand unit = dumpExpand(0.25);
    NoiseSource noise;
    constexpr int kBlocksPerChange = 512 / kBlock;
    runBlocks(state, unit, [&] { return noise.next(); }, [&](long block) {
        if (block % kBlocksPerChange == 0)
            unit.setDumpExpand(0.1 + 0.2 * static_cast<double>((block / kBlocksPerChange) % 5));
    });
}
BENCHMARK(BM_DumpExpandGliding);

static void BM_EqualizerSteady(benchmark::State& state)
{
    Equalizer unit = equalizer(1.0, 0.25, 0.75);
    runOnNoise(state, unit);
}
BENCHMARK(BM_EqualizerSteady);

// New amounts every 512 samples: three bands glide all the time.
static void BM_EqualizerGliding(benchmark::State& state)
{
    Equalizer unit = equalizer(1.0, 0.25, 0.75);
    NoiseSource noise;
    constexpr int kBlocksPerChange = 512 / kBlock;
    runBlocks(state, unit, [&] { return noise.next(); }, [&](long block) {
        if (block % kBlocksPerChange == 0) {
            const double a = 0.25 * static_cast<double>((block / kBlocksPerChange) % 4);
            unit.setBassAmount(a);
            unit.setMidAmount(1.0 - a);
            unit.setHighAmount(0.5 + 0.5 * a);
        }
    });
}
BENCHMARK(BM_EqualizerGliding);

// Each unit of the chain on its own, at the chain's budget settings.
static void BM_ChainUnitRingModulator(benchmark::State& state)
{
    auto rig = budgetChain();
    runOnNoise(state, rig->ringModulator);
}
BENCHMARK(BM_ChainUnitRingModulator);

static void BM_ChainUnitPhaser(benchmark::State& state)
{
    auto rig = budgetChain();
    runOnNoise(state, rig->phaser);
}
BENCHMARK(BM_ChainUnitPhaser);

// The distortion unit's audio chain, without side buses as in the rig.
static void BM_ChainUnitDistortion(benchmark::State& state)
{
    auto rig = budgetChain();
    DistortionAudioChain chain{rig->distortionUnit.getAudioChain()};
    runOnNoise(state, chain);
}
BENCHMARK(BM_ChainUnitDistortion);

static void BM_ChainUnitEqualizer(benchmark::State& state)
{
    auto rig = budgetChain();
    runOnNoise(state, rig->equalizer);
}
BENCHMARK(BM_ChainUnitEqualizer);

static void BM_ChainUnitDumpExpand(benchmark::State& state)
{
    auto rig = budgetChain();
    runOnNoise(state, rig->dumpExpand);
}
BENCHMARK(BM_ChainUnitDumpExpand);

static void BM_ChainUnitSaturator(benchmark::State& state)
{
    auto rig = budgetChain();
    runOnNoise(state, rig->saturator);
}
BENCHMARK(BM_ChainUnitSaturator);

static void BM_ChainUnitTempoDelay(benchmark::State& state)
{
    auto rig = budgetChain();
    runOnNoise(state, rig->tempoDelay);
}
BENCHMARK(BM_ChainUnitTempoDelay);

// Each unit of the chain at idle: silence long after a burst of noise, once
// every glide and tail has ended and the unit rests. Goal: 5 ns per stereo
// sample.
constexpr double kIdleSettleSeconds = 4.0;

template <class Unit>
void runIdle(benchmark::State& state, Unit& unit)
{
    NoiseSource source;
    prime(unit, 0.2, [&] { return source.next(); });
    prime(unit, kIdleSettleSeconds, [&] { return source.silence(); });
    runBlocks(state, unit, [&] { return source.silence(); }, [](long) {});
}

static void BM_ChainUnitIdleFilterUnit(benchmark::State& state)
{
    auto rig = budgetChain();
    runIdle(state, rig->filterUnit);
}
BENCHMARK(BM_ChainUnitIdleFilterUnit);

// The budget's second filter is a state-variable section; here two library
// designs instead.
static void BM_ChainUnitIdleFilterUnitLibraryTypes(benchmark::State& state)
{
    auto rig = budgetChain();
    rig->filterUnit.setFilterType2(Kraxwerke::FilterUti::getFilterModeSel(Kraxwerke::Types::kFilterRbjHighPass));
    runIdle(state, rig->filterUnit);
}
BENCHMARK(BM_ChainUnitIdleFilterUnitLibraryTypes);

static void BM_ChainUnitIdleDistortion(benchmark::State& state)
{
    auto rig = budgetChain();
    DistortionAudioChain chain{rig->distortionUnit.getAudioChain()};
    runIdle(state, chain);
}
BENCHMARK(BM_ChainUnitIdleDistortion);

static void BM_ChainUnitIdleEqualizer(benchmark::State& state)
{
    auto rig = budgetChain();
    runIdle(state, rig->equalizer);
}
BENCHMARK(BM_ChainUnitIdleEqualizer);

static void BM_ChainUnitIdleDumpExpand(benchmark::State& state)
{
    auto rig = budgetChain();
    runIdle(state, rig->dumpExpand);
}
BENCHMARK(BM_ChainUnitIdleDumpExpand);

static void BM_ChainUnitIdleSaturator(benchmark::State& state)
{
    auto rig = budgetChain();
    runIdle(state, rig->saturator);
}
BENCHMARK(BM_ChainUnitIdleSaturator);

static void BM_ChainUnitIdleTempoDelay(benchmark::State& state)
{
    auto rig = budgetChain();
    runIdle(state, rig->tempoDelay);
}
BENCHMARK(BM_ChainUnitIdleTempoDelay);

// The whole chain; its budget is 2000 ns per stereo sample.
static void BM_ChainSteady(benchmark::State& state)
{
    auto rig = budgetChain();
    runOnNoise(state, *rig, 1.0);
}
BENCHMARK(BM_ChainSteady);

// A new filter cutoff every block joins here with the filter effect unit.

// The deep silent tail: 1 s of noise, then 10 s of silence. Within 2× of
// steady when every unit flushes its tiny states.
static void BM_ChainSilentTail(benchmark::State& state)
{
    auto rig = budgetChain();
    NoiseSource source;
    prime(*rig, 1.0, [&] { return source.next(); });
    prime(*rig, 10.0, [&] { return source.silence(); });
    runBlocks(state, *rig, [&] { return source.silence(); }, [](long) {});
}
BENCHMARK(BM_ChainSilentTail);
