/*
 * Checks the filters' audio output against their computed response, the gliding of parameters in
 * the smoothed designs, the limits on frequencies too high for the sample rate, and that
 * processing allocates no memory. Tests set parameters singly by id or as a whole set, push stereo
 * buffers through a filter in place, then compare samples, spectra or interpolated parameters. A
 * smoothed filter takes its first set at once and glides on later ones, so a test that needs a
 * settled smoothed design must pass everything in one setParams call.
 */
#include "AllocCounter.h"
#include "DspTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace Dsp;
using DspTest::noise;

namespace {

using cplx = std::complex<double>;

// Runs a stereo buffer pair through a filter in blocks of `block`.
void run(Filter& f, std::vector<double>& l, std::vector<double>& r, int block = 64)
{
    // The buffers are overwritten in place and the last block may be short: 16384 samples in
    // blocks of 100 make 163 full blocks and one of 84.
    for (size_t i = 0; i < l.size(); i += size_t(block)) {
        const int n = int(std::min(l.size() - i, size_t(block)));
        double* ch[2] = {l.data() + i, r.data() + i};
        f.process(n, ch);
    }
}

// One term of the Fourier transform, with f in cycles per sample. Summing directly allows any
// frequency, not only multiples of 1/size.
cplx dft(const std::vector<double>& x, double f)
{
    cplx sum = 0.0;
    for (size_t n = 0; n < x.size(); ++n)
        sum += x[n] * std::polar(1.0, -2.0 * std::numbers::pi * f * double(n));
    return sum;
}

// The output spectrum of each channel equals response × input spectrum.
void expectImpulseMatchesResponse(Filter& f, const char* name)
{
    SCOPED_TRACE(name);
    // The finite sum equals the response only if the impulse response has died away within these
    // samples; a slower filter would need a longer buffer.
    const int n = 16384;
    // Different signals per channel: an impulse, and a scaled delayed one.
    std::vector<double> l(n, 0.0), r(n, 0.0);
    // Since the channels differ in delay, sign and level, state shared between them or swapped
    // channels would show up as a wrong spectrum.
    l[0] = 1.0;
    r[5] = -0.5;
    run(f, l, r, 100);
    for (double fr : {0.001, 0.01, 0.02, 0.05, 0.2}) {
        const cplx h = f.response(fr);
        // The transform of the right input: a pulse of −0.5 at sample 5 has magnitude 0.5 and a
        // phase that turns by five samples' worth.
        const cplx rIn = -0.5 * std::polar(1.0, -2.0 * std::numbers::pi * fr * 5.0);
        // The error is relative to the expected value, so no probed frequency may sit on a zero of
        // the response, as 0 does for a high-pass.
        EXPECT_LT(std::abs(dft(l, fr) - h) / std::abs(h), 1e-9) << fr;
        EXPECT_LT(std::abs(dft(r, fr) - h * rIn) / std::abs(h * rIn), 1e-9) << fr;
    }
}

// Feeds both filters the same stereo noise; their outputs must agree bit for bit.
void expectSameOutput(Filter& a, Filter& b, int n, unsigned seed)
{
    // The second pair is copied before either run, because run() replaces its input. The right
    // channel uses seed + 1, so the two channels carry different noise.
    std::vector<double> la = noise(n, seed), ra = noise(n, seed + 1), lb = la, rb = ra;
    run(a, la, ra);
    run(b, lb, rb);
    EXPECT_EQ(la, lb);
    EXPECT_EQ(ra, rb);
}

// Builds a smoothed low-pass of order 4 at 1000 Hz. Everything goes in as one first set, so it
// comes back with no glide pending, and the next frequency change glides from 1000 Hz.
template <class F>
std::unique_ptr<F> smoothedLowPass(int transition)
{
    auto f = std::make_unique<F>(transition);
    Params p = f->getDefaultParams();
    p[f->findParamId(idOrder)] = 4;
    p[f->findParamId(idFrequency)] = 1000;
    f->setParams(p);
    return f;
}

using SmoothLP = SmoothedFilterDesign<ChebyshevI::Design::LowPass<4>, 2, DirectFormII>;
using PlainLP = FilterDesign<ChebyshevI::Design::LowPass<4>, 2, DirectFormII>;

// Params is indexed by position, not by id, and the position depends on the design: the frequency
// is at 1 in the RBJ low-pass and at 2 in the Chebyshev high-pass.
int freqIndex(const Filter& f) { return f.findParamId(idFrequency); }

} // namespace

TEST(DspFilter, ImpulseThroughProcessMatchesResponsePerChannel)
{
    FilterDesign<ChebyshevI::Design::LowPass<4>, 2, DirectFormI> chebyI;
    FilterDesign<ChebyshevI::Design::LowPass<4>, 2, DirectFormII> chebyII;
    FilterDesign<Butterworth::Design::BandShelf<2>, 2, DirectFormI> bandShelf;
    FilterDesign<Butterworth::Design::BandPass<2>, 2, DirectFormII> bandPass;
    FilterDesign<RBJ::Design::HighPass, 2, DirectFormII> rbjHp;
    SmoothedFilterDesign<Bessel::Design::HighPass<4>, 2, DirectFormII> bessel(512);
    for (Filter* f : {static_cast<Filter*>(&chebyI), static_cast<Filter*>(&chebyII)}) {
        f->setParamById(idOrder, 4);
        f->setParamById(idFrequency, 3000);
    }
    bandShelf.setParamById(idGain, 12);
    bandShelf.setParamById(idBandwidthHz, 1500);
    bandPass.setParamById(idBandwidthHz, 2500);
    rbjHp.setParamById(idFrequency, 300);
    Params p = bessel.getDefaultParams(); // one set: a second one would glide
    // An odd order has an unpaired real pole, so this case also covers a first-order section.
    p[bessel.findParamId(idOrder)] = 3;
    p[bessel.findParamId(idFrequency)] = 200;
    bessel.setParams(p);

    expectImpulseMatchesResponse(chebyI, "Chebyshev DF I");
    expectImpulseMatchesResponse(chebyII, "Chebyshev DF II");
    expectImpulseMatchesResponse(bandShelf, "band shelf DF I");
    expectImpulseMatchesResponse(bandPass, "band pass DF II");
    expectImpulseMatchesResponse(rbjHp, "RBJ high-pass");
    expectImpulseMatchesResponse(bessel, "Bessel order 3, smoothed");
}

TEST(DspFilter, ResetClearsStateOfEveryChannel)
{
    // Both filters have the same design and only one has a history. Any delay value left in either
    // channel after reset() would make the outputs differ.
    PlainLP used, fresh;
    for (Filter* f : {static_cast<Filter*>(&used), static_cast<Filter*>(&fresh)})
        f->setParamById(idOrder, 4);
    std::vector<double> l = noise(500, 3), r = noise(500, 4);
    run(used, l, r);
    used.reset();
    expectSameOutput(used, fresh, 300, 5);
}

TEST(DspFilter, TailsEndInExactZerosInsteadOfSubnormals)
{
    FilterDesign<ChebyshevI::Design::LowPass<4>, 2, DirectFormI> dfI;
    FilterDesign<ChebyshevI::Design::LowPass<4>, 2, DirectFormII> dfII;
    for (Filter* f : {static_cast<Filter*>(&dfI), static_cast<Filter*>(&dfII)}) {
        f->setParamById(idOrder, 4);
        f->setParamById(idFrequency, 1000);
        // Without flushing, the tail would take tens of thousands of samples
        // more to sink through the subnormal range to zero.
        std::vector<double> l(20000, 0.0), r(20000, 0.0);
        l[0] = r[0] = 1.0;
        run(*f, l, r, 512);
        // Samples 19488 to 19999 are compared with exact zero, so even a tiny residue fails.
        for (size_t i = l.size() - 512; i < l.size(); ++i) {
            ASSERT_EQ(l[i], 0.0) << i;
            ASSERT_EQ(r[i], 0.0) << i;
        }
    }
}

TEST(DspSmoothing, FirstSetAppliesAtOnceLikeAPlainDesign)
{
    // The plain design has no glide at all, so bit-equal output shows that the smoothed one ran on
    // its final coefficients from the first sample.
    auto smooth = smoothedLowPass<SmoothLP>(512);
    PlainLP plain;
    plain.setParams(smooth->getParams());
    EXPECT_EQ(smooth->getRemainingTransitionSamples(), 0);
    expectSameOutput(*smooth, plain, 2000, 1);
}

TEST(DspSmoothing, GlideIsLinearAndEndsOnTheTargetDesign)
{
    // The frequency goes from 1000 to 3000 Hz over 512 samples. After 100 + 156 = 256 samples it
    // is halfway: 1000 + 2000 · 256/512 = 2000. The unequal blocks show that the glide counts
    // samples, not calls.
    auto f = smoothedLowPass<SmoothLP>(512);
    Params target = f->getParams();
    target[freqIndex(*f)] = 3000;
    f->setParams(target);
    EXPECT_EQ(f->getRemainingTransitionSamples(), 512);
    // The response shows the target at once.
    PlainLP plain;
    plain.setParams(target);
    EXPECT_EQ(f->response(0.03), plain.response(0.03));

    std::vector<double> l = noise(768, 7), r = noise(768, 8);
    double* ch[2] = {l.data(), r.data()};
    f->process(100, ch);
    double* ch2[2] = {l.data() + 100, r.data() + 100};
    f->process(156, ch2);
    EXPECT_NEAR(f->getInterpolatedParams()[freqIndex(*f)], 2000.0, 1e-9);
    double* ch3[2] = {l.data() + 256, r.data() + 256};
    f->process(256, ch3);
    EXPECT_EQ(f->getRemainingTransitionSamples(), 0);
    // Equality is exact here: the glide has to land on the target itself, not on a sum of steps
    // that carries rounding errors. The stages must then match the plain design's too.
    EXPECT_EQ(f->getInterpolatedParams(), target);
    ASSERT_EQ(f->getCascade().getNumStages(), plain.getCascade().getNumStages());
    for (int i = 0; i < plain.getCascade().getNumStages(); ++i)
        EXPECT_EQ(f->getCascade().getStage(i), plain.getCascade().getStage(i));
}

TEST(DspSmoothing, ShorterTransitionMidGlideFinishesFromWhereItStood)
{
    // Only the parameters matter in this test, so the buffers are silent and used again for each
    // call. A linear glide from 1000 to 5000 Hz stands at 1000 + 4000 · 1000/2048 = 2953.125 after
    // 1000 samples.
    auto f = smoothedLowPass<SmoothLP>(2048);
    f->setParamById(idFrequency, 5000);
    std::vector<double> l(2048, 0.0), r(2048, 0.0);
    double* ch[2] = {l.data(), r.data()};
    f->process(1000, ch);
    const double stood = f->getInterpolatedParams()[freqIndex(*f)];
    EXPECT_GT(stood, 1000.0);
    EXPECT_LT(stood, 5000.0);

    // The new length counts from this moment: the remaining way to 5000 Hz is spread over 512
    // samples, without a jump in the current value. Halfway, after 256 samples, the frequency is
    // the mean of both ends, 3976.5625 Hz.
    f->doSetTransitionSamples(512);
    EXPECT_EQ(f->getTransitionSamples(), 512);
    EXPECT_EQ(f->getRemainingTransitionSamples(), 512);
    EXPECT_EQ(f->getInterpolatedParams()[freqIndex(*f)], stood);
    f->process(256, ch);
    EXPECT_NEAR(f->getInterpolatedParams()[freqIndex(*f)], 0.5 * (stood + 5000.0), 1e-9);
    // This leaves one sample of the 512, so the target must not be reached yet; the single sample
    // after it completes the glide exactly.
    f->process(255, ch);
    EXPECT_NE(f->getInterpolatedParams()[freqIndex(*f)], 5000.0);
    f->process(1, ch);
    EXPECT_EQ(f->getInterpolatedParams()[freqIndex(*f)], 5000.0);
    EXPECT_EQ(f->getRemainingTransitionSamples(), 0);
}

TEST(DspSmoothing, TransitionCallAfterAnEndedGlideChangesNoOutput)
{
    auto a = smoothedLowPass<SmoothLP>(512), b = smoothedLowPass<SmoothLP>(512);
    // 700 samples outlast the 512 of the glide, so both filters have settled at 4000 Hz with equal
    // state.
    for (SmoothLP* f : {a.get(), b.get()}) {
        f->setParamById(idFrequency, 4000);
        std::vector<double> l = noise(700, 9), r = noise(700, 10);
        run(*f, l, r);
    }
    // The call starts a countdown of 300 samples although the values already stand on their
    // target. Gliding from a value to itself must not alter a single bit of the output.
    a->doSetTransitionSamples(300);
    EXPECT_EQ(a->getRemainingTransitionSamples(), 300);
    expectSameOutput(*a, *b, 1000, 11);
}

TEST(DspSmoothing, PlainDesignIgnoresTransitionLength)
{
    // A plain design accepts the call through the common interface, but its next frequency change
    // still applies at once, as in the filter that got no such call.
    PlainLP a, b;
    a.setParamById(idFrequency, 900);
    b.setParamById(idFrequency, 900);
    a.doSetTransitionSamples(2048);
    a.setParamById(idFrequency, 3000);
    b.setParamById(idFrequency, 3000);
    expectSameOutput(a, b, 600, 13);
}

TEST(DspSmoothing, TransitionBeforeFirstSetMakesTheFirstSetGlide)
{
    SmoothLP f(512);
    // Giving a length before any set leaves the countdown at 0, but the set that follows no longer
    // applies at once. It glides from the default 2000 Hz to 4000 Hz and is at 3000 Hz after 64 of
    // 128 samples.
    f.doSetTransitionSamples(128);
    EXPECT_EQ(f.getRemainingTransitionSamples(), 0);
    f.setParamById(idFrequency, 4000);
    EXPECT_EQ(f.getRemainingTransitionSamples(), 128);
    EXPECT_EQ(f.getInterpolatedParams()[freqIndex(f)], 2000.0); // from the defaults
    std::vector<double> l(64, 0.0), r(64, 0.0);
    run(f, l, r);
    EXPECT_NEAR(f.getInterpolatedParams()[freqIndex(f)], 3000.0, 1e-9);
}

TEST(DspSmoothing, OrderAndSampleRateApplyAtOnceAndResetKeepsTheGlide)
{
    auto f = smoothedLowPass<SmoothLP>(512);
    // No process() call comes before the checks, so the stage count shows an immediate change:
    // order 2 needs one biquad, order 4 needs two.
    f->setParamById(idOrder, 2);
    EXPECT_EQ(f->getCascade().getNumStages(), 1);
    f->setParamById(idFrequency, 3000);
    f->setParamById(idSampleRate, 48000);
    EXPECT_EQ(f->getInterpolatedParams()[0], 48000.0);
    EXPECT_EQ(f->getInterpolatedParams()[f->findParamId(idOrder)], 2.0);
    f->setParamById(idOrder, 4);
    EXPECT_EQ(f->getCascade().getNumStages(), 2);
    // The order and rate changes haven't carried the frequency along: with no samples processed,
    // it still stands at the start of its glide.
    EXPECT_EQ(f->getInterpolatedParams()[freqIndex(*f)], 1000.0);

    // 100 samples take the glide away from its start, so a reset() that restarted or finished it
    // would be noticed.
    std::vector<double> l = noise(100, 15), r = noise(100, 16);
    run(*f, l, r);
    const int remaining = f->getRemainingTransitionSamples();
    const Params interpolated = f->getInterpolatedParams();
    f->reset();
    EXPECT_EQ(f->getRemainingTransitionSamples(), remaining);
    EXPECT_EQ(f->getInterpolatedParams(), interpolated);
}

TEST(DspLimits, DesignsAskedBeyondTheRateStayStable)
{
    struct Case {
        std::string name;
        std::function<std::unique_ptr<Filter>()> make;
    };
    // Takes over the concrete filter, applies the settings in the listed order and hands it back
    // as a Filter, so that one table can hold different designs.
    auto with = [](auto f, std::vector<std::pair<int, double>> byId) {
        for (auto [id, v] : byId)
            f->setParamById(id, v);
        return std::unique_ptr<Filter>(std::move(f));
    };
    const std::vector<Case> cases = {
        {"RBJ LP 21 kHz at 32 kHz",
         [&] { return with(std::make_unique<FilterDesign<RBJ::Design::LowPass, 2>>(),
                           {{idSampleRate, 32000}, {idFrequency, 21000}}); }},
        {"Chebyshev HP 22040 Hz at 22050 Hz",
         [&] { return with(std::make_unique<FilterDesign<ChebyshevI::Design::HighPass<4>, 2>>(),
                           {{idSampleRate, 22050}, {idFrequency, 22040}}); }},
        {"Butterworth BP 20 Hz, 469.5 Hz wide",
         [&] { return with(std::make_unique<FilterDesign<Butterworth::Design::BandPass<2>, 2>>(),
                           {{idFrequency, 20}, {idBandwidthHz, 469.5}}); }},
        {"Butterworth BS 1 kHz, 22040 Hz wide",
         [&] { return with(std::make_unique<FilterDesign<Butterworth::Design::BandStop<2>, 2>>(),
                           {{idFrequency, 1000}, {idBandwidthHz, 22040}}); }},
        {"Butterworth BP 21 kHz at 32 kHz, edges collapsed",
         [&] { return with(std::make_unique<FilterDesign<Butterworth::Design::BandPass<2>, 2>>(),
                           {{idSampleRate, 32000}, {idFrequency, 21000}, {idBandwidthHz, 10}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Filter> f = c.make();
        // A long run gives a pole outside the unit circle time to grow past the bound checked
        // below.
        std::vector<double> l = noise(48000, 17), r = noise(48000, 18);
        run(*f, l, r, 512);
        double peak = 0.0; // stays NaN-free only while every sample is finite
        // std::max would silently drop a NaN, as comparisons with it are false. Non-finite samples
        // therefore count as 1e300, which fails the bound.
        for (size_t i = 0; i < l.size(); ++i)
            peak = std::max({peak, std::isfinite(l[i]) ? std::fabs(l[i]) : 1e300,
                             std::isfinite(r[i]) ? std::fabs(r[i]) : 1e300});
        EXPECT_LT(peak, 100.0);
        // Magnitudes are tested rather than decibels, because a zero of the response, as a
        // low-pass may have at 0.5, would turn into minus infinity.
        for (double fr : {0.0, 0.1, 0.25, 0.4, 0.5})
            EXPECT_TRUE(std::isfinite(std::abs(f->response(fr)))) << fr;
    }
}

TEST(DspLimits, PoleRadiiAndRateChangeDesignAgainFromTheStoredFrequency)
{
    FilterDesign<RBJ::Design::LowPass, 2> rbj, limited;
    rbj.setParamById(idSampleRate, 32000);
    rbj.setParamById(idFrequency, 21000);
    // 15680 Hz is 0.49 · 32000, the limit to which 21000 Hz is pulled down at this rate, so both
    // filters must have identical responses.
    limited.setParamById(idSampleRate, 32000);
    limited.setParamById(idFrequency, 15680);
    EXPECT_LT(DspTest::maxPoleRadius(rbj.getCascade()), 1.0);
    for (double fr : {0.01, 0.2, 0.45})
        EXPECT_EQ(rbj.response(fr), limited.response(fr));
    EXPECT_EQ(rbj.getParams()[1], 21000.0);
    // At 48 kHz the limit is 23520 Hz, so the stored 21000 Hz can be used again. The half-power
    // point, −3.0103 dB, must move there; it would not if the limited value had been stored.
    rbj.setParamById(idSampleRate, 48000);
    EXPECT_NEAR(DspTest::dB(rbj.response(21000.0 / 48000.0)), -3.0103, 0.001);

    FilterDesign<ChebyshevI::Design::HighPass<4>, 2> cheby;
    cheby.setParamById(idSampleRate, 22050);
    cheby.setParamById(idFrequency, 22040);
    EXPECT_LT(DspTest::maxPoleRadius(cheby.getCascade()), 1.0);
    EXPECT_EQ(cheby.getParams()[2], 22040.0);

    // Both edges above the limit: the band keeps a width instead of putting
    // its poles on the unit circle.
    FilterDesign<Butterworth::Design::BandPass<2>, 2> band;
    // The band is moved down to 15670 to 15680 Hz, and 15680/32000 = 0.49 is the edge probed
    // below.
    band.setParamById(idSampleRate, 32000);
    band.setParamById(idFrequency, 21000);
    band.setParamById(idBandwidthHz, 10);
    EXPECT_LT(DspTest::maxPoleRadius(band.getCascade()), 1.0);
    EXPECT_NEAR(DspTest::dB(band.response(0.49)), -3.0103, 0.01); // its upper edge
}

TEST(DspAllocation, GlidingProcessOfEveryKindAllocatesNothing)
{
    std::vector<std::unique_ptr<Filter>> filters;
    filters.push_back(std::make_unique<SmoothedFilterDesign<RBJ::Design::LowPass, 2, DirectFormII>>(512));
    filters.push_back(std::make_unique<SmoothedFilterDesign<RBJ::Design::HighPass, 2, DirectFormII>>(512));
    filters.push_back(std::make_unique<SmoothedFilterDesign<RBJ::Design::BandPass1, 2, DirectFormII>>(512));
    filters.push_back(std::make_unique<SmoothedFilterDesign<RBJ::Design::BandStop, 2, DirectFormII>>(512));
    filters.push_back(std::make_unique<SmoothedFilterDesign<ChebyshevI::Design::LowPass<4>, 2, DirectFormI>>(512));
    filters.push_back(std::make_unique<SmoothedFilterDesign<ChebyshevI::Design::HighPass<4>, 2, DirectFormII>>(512));
    filters.push_back(std::make_unique<SmoothedFilterDesign<Butterworth::Design::HighPass<2>, 2, DirectFormI>>(512));
    filters.push_back(std::make_unique<SmoothedFilterDesign<Butterworth::Design::BandPass<2>, 2, DirectFormI>>(512));
    filters.push_back(std::make_unique<SmoothedFilterDesign<Butterworth::Design::BandStop<2>, 2, DirectFormII>>(512));
    filters.push_back(std::make_unique<SmoothedFilterDesign<Butterworth::Design::LowShelf<2>, 2, DirectFormI>>(512));
    filters.push_back(std::make_unique<SmoothedFilterDesign<Butterworth::Design::HighShelf<2>, 2, DirectFormI>>(512));
    filters.push_back(std::make_unique<SmoothedFilterDesign<Butterworth::Design::BandShelf<2>, 2, DirectFormI>>(512));
    filters.push_back(std::make_unique<SmoothedFilterDesign<Bessel::Design::LowPass<4>, 2, DirectFormII>>(512));
    filters.push_back(std::make_unique<SmoothedFilterDesign<Bessel::Design::HighPass<4>, 2, DirectFormII>>(512));
    std::vector<double> l = noise(256, 19), r = noise(256, 20);
    double* ch[2] = {l.data(), r.data()};
    for (auto& f : filters) {
        // The defaults are the first set and apply at once. The second set, scaled by 1.5, then
        // glides over 512 samples, so the 256 processed below lie wholly inside the glide. Sample
        // rate and order keep their values because they don't glide.
        f->setParams(f->getDefaultParams());
        Params p = f->getParams();
        for (int i = 0; i < f->getNumParams(); ++i)
            if (f->getParamInfo(i).id != idSampleRate && f->getParamInfo(i).id != idOrder)
                p[i] *= 1.5;
        f->setParams(p);
        // Counting starts only after the parameters are set, so just process() and response() are
        // held to zero allocations.
        AllocCounter::Scope scope;
        f->process(256, ch);
        (void)f->response(0.1);
        EXPECT_EQ(scope.stop(), 0u) << f->getNumParams();
    }
}
