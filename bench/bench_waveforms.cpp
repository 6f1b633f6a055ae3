#include "WaveformProvider.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using Kraxwerke::WaveformProvider;

namespace {

// A rich 4096-value raw file (all harmonics, so the set gets 11 entries).
std::string rawFile()
{
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "zv_bench_waveform.raw").string();
        std::vector<double> v(4096);
        for (int i = 0; i < 4096; ++i)
            v[i] = 2.0 * i / 4096.0 - 1.0 + 0.2 * std::sin(0.37 * i);
        if (std::FILE* f = std::fopen(p.c_str(), "wb")) {
            std::fwrite(v.data(), sizeof(double), v.size(), f);
            std::fclose(f);
        }
        return p;
    }();
    return path;
}

} // namespace

static void BM_WaveformCatalogueBuild(benchmark::State& state)
{
    for (auto _ : state) {
        WaveformProvider p;
        p.makeWaveforms();
        p.genTables();
        benchmark::DoNotOptimize(p.getWaveTable(42).getNumWaveTables());
    }
}
BENCHMARK(BM_WaveformCatalogueBuild)->Unit(benchmark::kMillisecond);

// Editor side: read, scale and build the staged set.
static void BM_WaveformLoadAction(benchmark::State& state)
{
    WaveformProvider p;
    const std::string path = rawFile();
    for (auto _ : state) {
        p.loadWaveformAction(1.0, path.c_str());
        state.PauseTiming();
        p.updateLoadedWaveform();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WaveformLoadAction)->Unit(benchmark::kMillisecond);

// Audio side: the take-over alone, timed by hand around the one call.
static void BM_WaveformTakeOver(benchmark::State& state)
{
    WaveformProvider p;
    const std::string path = rawFile();
    for (auto _ : state) {
        p.loadWaveformAction(1.0, path.c_str());
        const auto t0 = std::chrono::steady_clock::now();
        p.updateLoadedWaveform();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}
// Each iteration needs a full load first, so the count is fixed.
BENCHMARK(BM_WaveformTakeOver)->UseManualTime()->Iterations(2000)->Unit(benchmark::kNanosecond);

static void BM_WaveformDataString(benchmark::State& state)
{
    WaveformProvider p;
    p.makeWaveforms();
    p.genTables();
    for (auto _ : state) {
        std::string text = p.getWaveDataString(2.0 / 42.0);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_WaveformDataString)->Unit(benchmark::kMillisecond);
