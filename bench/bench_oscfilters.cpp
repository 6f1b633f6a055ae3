#include "KellettLanes.h"
#include "KxRandom.h"
#include "OscFilterUnit.h"
#include "SallenKeyLanes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Kraxwerke;

namespace {

constexpr int kTable = 1 << 16; // a power of two, so wrapping is a mask
constexpr double kSamplePeriodNs = 22676.0; // one sample at 44.1 kHz
constexpr double kFilterCallsPerSample = 384.0; // 64 voices x 3 oscillators x 2 filters

const std::vector<double>& noiseTable()
{
    static const std::vector<double> table = [] {
        KxRandom rng(5);
        std::vector<double> t(kTable);
        for (double& v : t)
            v = 2.0 * rng.next() / KxRandom::kMax - 1.0;
        return t;
    }();
    return table;
}

// An envelope-like decay from 0.9 to 0.1 that restarts every 4096 samples.
const std::vector<double>& envelopeTable()
{
    static const std::vector<double> table = [] {
        std::vector<double> t(4096);
        for (int i = 0; i < 4096; ++i)
            t[i] = 0.1 + 0.8 * std::exp(-static_cast<double>(i) / 600.0);
        return t;
    }();
    return table;
}

constexpr int kBatch = 256;

// Runs body (kBatch calls per iteration) and reports plain counters: ns per
// call, and the share of one 44.1 kHz sample period, in percent, that all 64
// voices would spend at callsPerSample calls.
template <typename Body>
void measure(benchmark::State& state, Body&& body, double callsPerSample = kFilterCallsPerSample)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(body());
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double nsPerCall = ns / (static_cast<double>(state.iterations()) * kBatch);
    state.counters["ns/call"] = nsPerCall;
    state.counters["64v_%"] = nsPerCall * callsPerSample / kSamplePeriodNs * 100.0;
}

IKxFilter* prepared(OscFilterBank& bank, int type)
{
    bank.init();
    bank.setSampleRate(44100.0);
    return bank.getFilter(OscFilterBank::getFilterTypeSel(static_cast<Types::eOscFilterType>(type)));
}

std::string typeLabel(benchmark::State& state)
{
    return OscFilterBank::getFilterShortName(static_cast<Types::eOscFilterType>(state.range(0)));
}

// One type on noise, with resonance 0.5 and the cutoff of each sample position.
template <typename CutoffAt>
void runOnNoise(benchmark::State& state, CutoffAt cutoffAt)
{
    OscFilterBank bank;
    IKxFilter* f = prepared(bank, static_cast<int>(state.range(0)));
    const auto& in = noiseTable();
    int pos = 0;
    measure(state, [&] {
        double acc = 0.0;
        for (int i = 0; i < kBatch; ++i, ++pos)
            acc += f->process(in[pos & (kTable - 1)], cutoffAt(pos), 0.5);
        return acc;
    });
    state.SetLabel(typeLabel(state));
}

// (a) cutoff moving every sample.
void BM_FilterMovingCutoff(benchmark::State& state)
{
    const auto& env = envelopeTable();
    runOnNoise(state, [&](int pos) { return env[pos & 4095]; });
}

// (b) fixed cutoff.
void BM_FilterFixedCutoff(benchmark::State& state)
{
    runOnNoise(state, [](int) { return 0.2; });
}

// (c) the settings of (b) deep in the silent tail after noise, where stuck
// subnormals would show.
void BM_FilterSilentTail(benchmark::State& state)
{
    OscFilterBank bank;
    IKxFilter* f = prepared(bank, static_cast<int>(state.range(0)));
    const auto& in = noiseTable();
    for (int i = 0; i < 44100; ++i)
        f->process(in[i], 0.2, 0.5);
    for (int i = 0; i < 10 * 44100; ++i)
        f->process(0.0, 0.2, 0.5);
    measure(state, [&] {
        double acc = 0.0;
        for (int i = 0; i < kBatch; ++i)
            acc += f->process(0.0, 0.2, 0.5);
        return acc;
    });
    state.SetLabel(typeLabel(state));
}

// One unit with the program's defaults: Kellett low-pass left, Butterworth
// high-pass right, balance 0, default cutoff and resonance.
void BM_OscFilterUnitDefaults(benchmark::State& state)
{
    OscFilterUnit unit;
    unit.setSampleRate(44100.0);
    unit.setFilterMix(0.0);
    const auto& in = noiseTable();
    int pos = 0;
    // 64 voices x 3 oscillators: one unit call per oscillator and sample.
    measure(
        state,
        [&] {
            double acc = 0.0;
            for (int i = 0; i < kBatch; ++i, ++pos)
                acc += unit.process(in[pos & (kTable - 1)], OscFilterUnit::kDefaultFilterCutoff,
                                    OscFilterUnit::kDefaultFilterResonance);
            return acc;
        },
        kFilterCallsPerSample / 2.0);
}

// The fast path's Sallen-Key low-pass sides of four voices, run side by side
// as the voice manager runs them (six sides a voice, blocks of 32; the two
// sides of a pair follow one cutoff array), on loud detuned saws under a
// cutoff LFO; CPU ns per side-sample.
void BM_SallenKeyLanes(benchmark::State& state)
{
    constexpr int kSides = 24;
    constexpr int kBlock = 32;
    constexpr int kBlocks = 64; // the signals repeat after these
    constexpr double kRate = 44100.0;
    std::vector<std::unique_ptr<NonlinearSallenKey>> filters;
    std::vector<std::vector<double>> input(kSides), cutoff(kSides);
    for (int j = 0; j < kSides; ++j) {
        filters.push_back(std::make_unique<NonlinearSallenKey>());
        filters[j]->setSampleRate(kRate);
        const double hz = 55.0 * (1.0 + (j / 6) * 0.5) * (j % 2 ? 1.003 : 0.997);
        for (int i = 0; i < kBlock * kBlocks; ++i) {
            const double t = i / kRate;
            input[j].push_back(3.0 * (hz * t - std::floor(hz * t)) - 1.5);
            cutoff[j].push_back(0.6 + 0.2 * std::sin(kTwoPi * 2.0 * t + j / 2));
        }
    }
    std::vector<std::array<double, kBlock>> output(kSides);
    std::vector<SallenKeyJob> jobs(kSides);
    long long blocks = 0;
    for (auto _ : state) {
        const int at = static_cast<int>(blocks % kBlocks) * kBlock;
        for (int j = 0; j < kSides; ++j)
            jobs[j] = {filters[j].get(), input[j].data() + at, cutoff[j / 2 * 2].data() + at, 0.3, output[j].data(),
                       kBlock};
        SallenKeyLanes::run(jobs.data(), kSides);
        benchmark::DoNotOptimize(output[0][0]);
        ++blocks;
    }
    state.counters["ns_per_side_sample"] = benchmark::Counter(
        static_cast<double>(blocks) * kBlock * kSides * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The voice's fast Kellett low-pass side in chunks of 32 (a block): alone
// (range(0) = 1, processBlockFast) or four side by side in lanes (4), with
// a cutoff held (range(1) = 0, a sustain) or decaying as a kick's filter
// envelope (1). ns/call is per filter and sample.
void BM_KellettFastSide(benchmark::State& state)
{
    constexpr int kChunk = 32;
    const int lanes = static_cast<int>(state.range(0));
    const bool moving = state.range(1) != 0;
    KxFilterPaulKellett filters[kLanes];
    double cutoff[kLanes][kChunk];
    double output[kLanes][kChunk];
    SallenKeyJob jobs[kLanes];
    for (int l = 0; l < lanes; ++l) {
        filters[l].setSampleRate(44100.0);
        filters[l].setFilterMode(kFilterModeLowPass);
        jobs[l] = {nullptr, nullptr, cutoff[l], 0.0, output[l], kChunk, &filters[l]};
    }
    const auto& in = noiseTable();
    // A kick's 0.4 s decay from 1, each filter at its own point of it.
    static const std::vector<double> kick = [] {
        std::vector<double> t(kTable);
        for (int i = 0; i < kTable; ++i)
            t[static_cast<std::size_t>(i)] = std::exp(-i / (0.4 * 44100.0));
        return t;
    }();
    const std::vector<double>& source = moving ? kick : std::vector<double>(kTable, 0.3);
    int pos = 0;
    measure(
        state,
        [&] {
            double acc = 0.0;
            for (int c = 0; c < kBatch / kChunk; ++c, pos += kChunk) {
                for (int l = 0; l < lanes; ++l) {
                    const std::size_t at = static_cast<std::size_t>((pos + 4001 * l) & (kTable - kChunk));
                    std::copy(&source[at], &source[at] + kChunk, cutoff[l]);
                    jobs[l].input = &in[at];
                }
                if (lanes == 1)
                    filters[0].processBlockFast(jobs[0].input, cutoff[0], 0.0, output[0], kChunk);
                else
                    KellettLanes::run(jobs, lanes);
                acc += output[0][kChunk - 1];
            }
            return acc;
        },
        kFilterCallsPerSample / 2.0 / lanes);
    state.counters["ns/call"] = state.counters["ns/call"] / lanes;
    state.SetLabel(std::string(lanes == 1 ? "alone" : "in lanes") + (moving ? ", envelope" : ", held"));
}

} // namespace

BENCHMARK(BM_SallenKeyLanes);
BENCHMARK(BM_FilterMovingCutoff)->DenseRange(0, 11);
BENCHMARK(BM_FilterFixedCutoff)->DenseRange(0, 11);
BENCHMARK(BM_FilterSilentTail)->DenseRange(0, 11);
BENCHMARK(BM_OscFilterUnitDefaults);
BENCHMARK(BM_KellettFastSide)->ArgsProduct({{1, 4}, {0, 1}});
