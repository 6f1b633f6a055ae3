#include "PolyBLEP.h"
#include "WaveTable.h"
#include "WaveformSources.h"

#include <benchmark/benchmark.h>

namespace {

using Kraxwerke::gTriangleWaveform;

const Kraxwerke::WaveTable& triangleSet()
{
    static Kraxwerke::WaveTable set;
    if (set.getNumWaveTables() == 0)
        set.genTables(gTriangleWaveform.data(), 4096);
    return set;
}

} // namespace

// Per sample; range(0) is the shape, range(1) 1 for the width-windowed form.
static void BM_PolyBLEP(benchmark::State& state)
{
    PolyBLEP osc(44100.0, static_cast<PolyBLEP::Waveform>(state.range(0)), 110.0);
    osc.setPulseWidth(0.3);
    const bool windowed = state.range(1) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(windowed ? osc.getAndInc(0.6) : osc.getAndInc());
    }
    state.SetLabel(windowed ? "windowed" : "plain");
}
BENCHMARK(BM_PolyBLEP)->ArgsProduct({benchmark::CreateDenseRange(0, 13, 1), {0, 1}});

// The voice's fast path, per sample; range(0) is the shape, range(1) 1 for
// the width-windowed form.
static void BM_PolyBLEPApprox(benchmark::State& state)
{
    PolyBLEP osc(44100.0, static_cast<PolyBLEP::Waveform>(state.range(0)), 110.0);
    osc.setPulseWidth(0.3);
    const double width = state.range(1) != 0 ? 0.6 : 1.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(osc.getAndIncApprox(width));
    }
    state.SetLabel(state.range(1) != 0 ? "windowed" : "plain");
}
BENCHMARK(BM_PolyBLEPApprox)->ArgsProduct({{PolyBLEP::SIN, PolyBLEP::SAW}, {0, 1}});

// The same in runs of 32 samples at a falling increment (a kick's sweep),
// per sample.
static void BM_PolyBLEPApproxRun(benchmark::State& state)
{
    constexpr int kRun = 32;
    PolyBLEP osc(44100.0, static_cast<PolyBLEP::Waveform>(state.range(0)), 110.0);
    double dt[kRun], width[kRun], out[kRun];
    for (int i = 0; i < kRun; ++i) {
        dt[i] = (200.0 - i) / 44100.0;
        width[i] = 1.0;
    }
    for (auto _ : state) {
        osc.getAndIncApprox(dt, width, out, kRun);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kRun);
}
BENCHMARK(BM_PolyBLEPApproxRun)->Arg(PolyBLEP::SIN)->Arg(PolyBLEP::SAW);

// Per sample at a low and a high pitch (different entries).
static void BM_WaveTableOsc(benchmark::State& state)
{
    WaveTableOsc osc;
    osc.mWaveTable = &triangleSet();
    osc.mPhaseInc = static_cast<double>(state.range(0)) / 44100.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(osc.getAndInc());
    }
}
BENCHMARK(BM_WaveTableOsc)->Arg(55)->Arg(5000);

static void BM_GenTablesTriangle(benchmark::State& state)
{
    for (auto _ : state) {
        Kraxwerke::WaveTable set;
        set.genTables(gTriangleWaveform.data(), 4096);
        benchmark::DoNotOptimize(set.getNumWaveTables());
    }
}
BENCHMARK(BM_GenTablesTriangle)->Unit(benchmark::kMicrosecond);
