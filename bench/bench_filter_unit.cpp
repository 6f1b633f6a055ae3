#include "FilterUnit.h"
#include "FilterUti.h"
#include "SharedProvider.h"
#include "TestSignals.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Kraxwerke;

namespace {

constexpr double kRate = 44100.0;
constexpr double kSamplePeriodSeconds = 1.0 / kRate;
constexpr double kDrive = 0.5;
constexpr int kNoiseLength = 1 << 14; // a power of two, so wrapping is a mask
// Longer than any glide, so the steady cases measure no redesign.
constexpr int kSettleSamples = 8192;

const std::vector<double>& noise()
{
    static const std::vector<double> table = TestSignals::whiteNoise(kNoiseLength, 1.0, 3);
    return table;
}

// A unit as the core runs it, with fresh noise in every block (the copy is
// part of the figure, and small beside the filters).
struct Rig {
    FilterUnit unit;
    std::vector<double> left, right;
    double* ch[2];
    int block;
    int pos = 0;

    Rig(int type1, int type2, int blockSize) : left(blockSize), right(blockSize), ch{left.data(), right.data()}, block(blockSize)
    {
        unit.init(sharedProvider());
        unit.setSampleRate(kRate);
        unit.setBlockSize(block);
        unit.reset();
        unit.getInputDrive().setAmount(kDrive);
        unit.setFilterType1(FilterUti::getFilterModeSel(static_cast<Types::eFilterType>(type1)));
        unit.setFilterType2(FilterUti::getFilterModeSel(static_cast<Types::eFilterType>(type2)));
        unit.setCutoff(1000.0);
        unit.setRezo(0.5);
        unit.setFilterMix(0.5);
        for (int n = 0; n < kSettleSamples; n += block)
            processBlock();
    }

    void processBlock()
    {
        const std::vector<double>& in = noise();
        for (int i = 0; i < block; ++i) {
            left[i] = in[(pos + i) & (kNoiseLength - 1)];
            right[i] = in[(pos + 2 * i + 7) & (kNoiseLength - 1)];
        }
        pos = (pos + block) & (kNoiseLength - 1);
        unit.process(ch, block);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
};

void report(benchmark::State& state, int block)
{
    const double samples = static_cast<double>(state.iterations()) * block;
    const auto kPerSample = benchmark::Counter::kIsRate | benchmark::Counter::kInvert;
    state.counters["ns/stereo sample"] = benchmark::Counter(samples, kPerSample);
    state.counters["period share"] = benchmark::Counter(samples * kSamplePeriodSeconds, kPerSample);
}

void label(benchmark::State& state)
{
    state.SetLabel(std::string(FilterUti::getFilterModeShortText(static_cast<Types::eFilterType>(state.range(0)))) +
                   " + " + FilterUti::getFilterModeShortText(static_cast<Types::eFilterType>(state.range(1))));
}

// The cutoffs the moving case cycles through, 200..5000 Hz.
constexpr double kCycleLowHz = 200.0;
constexpr double kCycleHighHz = 5000.0;
constexpr int kCycleSteps = 97;

} // namespace

// After the glide: the cost of the types themselves.
static void BM_FilterUnitSteady(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(2));
    Rig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), block);
    for (auto _ : state)
        rig.processBlock();
    label(state);
    report(state, block);
}

// Automation: a new cutoff before every block, so both current library
// filters redesign on every sample.
static void BM_FilterUnitCutoffEveryBlock(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(2));
    Rig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), block);
    int step = 0;
    for (auto _ : state) {
        rig.unit.setCutoff(kCycleLowHz + (kCycleHighHz - kCycleLowHz) * step / (kCycleSteps - 1));
        step = (step + 1) % kCycleSteps;
        rig.processBlock();
    }
    label(state);
    report(state, block);
}

// Switched off with the fade at its end: only the skip check runs.
static void BM_FilterUnitBypassed(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    Rig rig(0, 0, block);
    rig.unit.setBypass(true);
    for (int n = 0; n < kSettleSamples; n += block)
        rig.processBlock();
    for (auto _ : state)
        rig.processBlock();
    report(state, block);
}

BENCHMARK(BM_FilterUnitSteady)
    ->ArgNames({"type1", "type2", "block"})
    ->ArgsProduct({{0}, {8, 0}, {32, 512}})
    ->ArgsProduct({{6}, {7}, {32, 512}})
    ->ArgsProduct({{11}, {9}, {32, 512}})
    ->ArgsProduct({{12}, {13}, {32, 512}});
BENCHMARK(BM_FilterUnitCutoffEveryBlock)
    ->ArgNames({"type1", "type2", "block"})
    ->ArgsProduct({{0}, {0}, {32, 512}})
    ->ArgsProduct({{11}, {9}, {32, 512}})
    ->ArgsProduct({{12}, {13}, {32, 512}});
BENCHMARK(BM_FilterUnitBypassed)->ArgName("block")->Arg(32)->Arg(512);
