// The plug-in's state and program files: what a preset change, a save and a
// load cost. The two program text operations hold the plug-in's mutex for
// their whole run, so their time is the longest an audio block may wait.

#include "TempDir.h"
#include "ZorbVexorTestAccess.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One plug-in and two program files for all the cases. The members initialise in the order
// declared, so dir must stay above the two paths made from it. The constructor writes both files
// once, so a load case finds its file even when the save cases are filtered out or run later.
struct Bench {
    std::unique_ptr<ZorbVexor> plug = ZorbVexorTestAccess::make();
    TempDir dir;
    std::string fxp = dir.file("bench.fxp");
    std::string kx = dir.file("bench.kx");

    Bench()
    {
        plug->RestorePreset(0);
        plug->SaveProgAsFXP(fxp);
        plug->SaveProgAsKX(kx);
    }
};

// Every case shares this object, so the program one case leaves in the plug-in is what the next
// one starts with.
Bench& bench()
{
    static Bench b;
    return b;
}

} // namespace

static void BM_SerializeState(benchmark::State& state)
{
    ZorbVexor& plug = *bench().plug;
    for (auto _ : state) {
        // A new chunk for each pass, so none carries over bytes from the one before; its set-up
        // and release are part of the time.
        ByteChunk chunk;
        plug.SerializeState(&chunk);
        benchmark::DoNotOptimize(chunk.GetBytes());
    }
}
BENCHMARK(BM_SerializeState)->Unit(benchmark::kMicrosecond);

// With every parameter's handler.
static void BM_UnserializeState(benchmark::State& state)
{
    ZorbVexor& plug = *bench().plug;
    ByteChunk chunk;
    // Filled once, outside the timing; each pass then reads the same chunk from position 0.
    plug.SerializeState(&chunk);
    for (auto _ : state)
        benchmark::DoNotOptimize(plug.UnserializeState(&chunk, 0));
}
BENCHMARK(BM_UnserializeState)->Unit(benchmark::kMicrosecond);

static void BM_RestorePreset(benchmark::State& state)
{
    ZorbVexor& plug = *bench().plug;
    int slot = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plug.RestorePreset(slot));
        // Steps through the presets and wraps: with three, the slots run 0, 1, 2, 0. NPresets()
        // must not be 0, or the remainder is undefined.
        slot = (slot + 1) % plug.NPresets();
    }
    // The loop stops at a slot that depends on the iteration count, so preset 0 is put back for
    // the cases that follow.
    plug.RestorePreset(0);
}
BENCHMARK(BM_RestorePreset)->Unit(benchmark::kMicrosecond);

static void BM_SaveProgAsFXP(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state)
        benchmark::DoNotOptimize(b.plug->SaveProgAsFXP(b.fxp));
}
BENCHMARK(BM_SaveProgAsFXP)->Unit(benchmark::kMicrosecond);

static void BM_LoadProgFromFXP(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state)
        benchmark::DoNotOptimize(b.plug->LoadProgFromFXP(b.fxp));
}
BENCHMARK(BM_LoadProgFromFXP)->Unit(benchmark::kMicrosecond);

static void BM_SaveProgAsKX(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state)
        b.plug->SaveProgAsKX(b.kx);
}
BENCHMARK(BM_SaveProgAsKX)->Unit(benchmark::kMicrosecond);

static void BM_LoadProgFromKX(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state)
        b.plug->LoadProgFromKX(b.kx);
}
BENCHMARK(BM_LoadProgFromKX)->Unit(benchmark::kMicrosecond);
