/*
 * Times two filters with fixed settings and one whose cutoff keeps moving, on 512-sample stereo
 * blocks that start as quiet noise. Filtering is in place and the block is not refilled, so no
 * copy is timed and each iteration filters the previous one's output.
 */
#include "Dsp.h"
#include "KxRandom.h"
#include "StereoSampleCounter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kBlock = 512;

// The vectors are declared before ch because members initialise in that order and ch takes their
// data pointers. Resizing a vector or copying the struct would leave ch pointing at the wrong
// storage.
struct StereoBlock {
    std::vector<double> l, r;
    double* ch[2];

    StereoBlock() : l(kBlock), r(kBlock), ch{l.data(), r.data()}
    {
        Kraxwerke::KxRandom rng(7);
        for (int i = 0; i < kBlock; ++i) {
            l[i] = 1e-3 * (rng.next() / double(Kraxwerke::KxRandom::kMax) - 0.5);
            r[i] = 1e-3 * (rng.next() / double(Kraxwerke::KxRandom::kMax) - 0.5);
        }
    }
};

void runSteady(benchmark::State& state, Dsp::Filter& f)
{
    StereoBlock b;
    for (auto _ : state) {
        f.process(kBlock, b.ch);
        benchmark::DoNotOptimize(b.l.data());
    }
    reportPerStereoSample(state, kBlock);
}

} // namespace

// Steady cascade: two biquads, direct form II.
static void BM_ChebyshevLowPass4Steady(benchmark::State& state)
{
    // The argument 2 is the channel count, matching StereoBlock::ch, not the number of biquads.
    Dsp::FilterDesign<Dsp::ChebyshevI::Design::LowPass<4>, 2, Dsp::DirectFormII> f;
    f.setParamById(Dsp::idOrder, 4);
    runSteady(state, f);
}
BENCHMARK(BM_ChebyshevLowPass4Steady);

// Steady cascade: the equaliser's band shelf, two biquads, direct form I.
static void BM_BandShelfSteady(benchmark::State& state)
{
    Dsp::FilterDesign<Dsp::Butterworth::Design::BandShelf<2>, 2, Dsp::DirectFormI> f;
    f.setParamById(Dsp::idBandwidthHz, 700);
    f.setParamById(Dsp::idGain, 6);
    runSteady(state, f);
}
BENCHMARK(BM_BandShelfSteady);

// A new target every block of 512 with a 512-sample glide: a redesign on
// every sample.
static void BM_ChebyshevLowPass4Gliding(benchmark::State& state)
{
    // The glide length equals kBlock; with a longer block, the tail would run without redesigns.
    Dsp::SmoothedFilterDesign<Dsp::ChebyshevI::Design::LowPass<4>, 2, Dsp::DirectFormII> f(512);
    f.setParamById(Dsp::idOrder, 4);
    StereoBlock b;
    bool up = false;
    for (auto _ : state) {
        f.setParamById(Dsp::idFrequency, up ? 4000.0 : 800.0);
        up = !up;
        f.process(kBlock, b.ch);
        benchmark::DoNotOptimize(b.l.data());
    }
    reportPerStereoSample(state, kBlock);
}
BENCHMARK(BM_ChebyshevLowPass4Gliding);
