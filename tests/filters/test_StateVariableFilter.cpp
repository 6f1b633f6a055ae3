/*
 * Checks the state-variable filter in its 12 dB and 24 dB forms against exact setting laws, known
 * gains at the cutoff, and other filters run beside it. Settings arrive by two routes: as
 * normalised arguments on a per-sample process call, or through direct setters followed by a block
 * call; the stereo test ties the routes together by demanding equal output. Twin comparisons use
 * exact equality, so both sides must start fresh and see the same input and settings in the same
 * order. The comparison with the TPT filter allows for rounding.
 */
#include "FilterTestSupport.h"
#include "SimperTptSvf.h"
#include "StateVariableFilter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Kraxwerke;

namespace {

template <SVFilterType T>
using Mono = StateVariableFilter<T, 1>;
template <SVFilterType T>
using Stereo = StateVariableFilter<T, 2>;

// Settled output for a constant input.
template <typename F>
double settleOnDc(F& f, double dc)
{
    double y = 0.0;
    // One second at 44100 Hz, far longer than the filter rings at these settings, so the last
    // output is the settled one.
    for (int i = 0; i < 44100; ++i)
        y = f.process(dc, 0.5, 0.3);
    return y;
}

} // namespace

TEST(StateVariableFilter, CutoffLaw)
{
    // Each row is rate, normalised cutoff and expected Hz. The law is 20 + c * c * 19980, so 0.5
    // gives 20 + 0.25 * 19980 = 5015. Arguments outside 0..1 are held to the ends, and at 32000 Hz
    // the limit 0.49 * 32000 = 15680 cuts the top short.
    const double rows[][3] = {
        {44100.0, 0.0, 20.0}, {44100.0, 0.5, 5015.0}, {44100.0, 1.0, 20000.0}, {32000.0, 1.0, 15680.0},
        {44100.0, -0.5, 20.0}, {44100.0, 2.0, 20000.0},
    };
    for (const auto& row : rows) {
        Mono<kSVLowPass> f;
        f.setSampleRate(row[0]);
        // The cutoff argument takes effect inside process, so one sample has to run before the
        // getters are read.
        f.process(0.0, row[1], 0.0);
        EXPECT_EQ(f.getCutoffFrequency(), row[2]) << "rate " << row[0] << " cutoff " << row[1];
        EXPECT_EQ(f.getNormalisedCutoff(), row[2] / row[0]);
    }
}

TEST(StateVariableFilter, ResonanceLaw)
{
    Mono<kSVLowPass> low;
    Mono<kSVNotch> notch;
    low.process(0.0, 0.5, 0.0);
    notch.process(0.0, 0.5, 0.0);
    EXPECT_EQ(low.getQ(), 0.7071067811865476);
    // The notch starts from a lower Q than the low-pass, yet both end at 20.
    EXPECT_EQ(notch.getQ(), 0.3);
    low.process(0.0, 0.5, 1.0);
    notch.process(0.0, 0.5, 1.0);
    EXPECT_EQ(low.getQ(), 20.0);
    EXPECT_EQ(notch.getQ(), 20.0);
    low.process(0.0, 0.5, 0.5);
    // The resonance is squared before it scales the range: 0.5 covers a quarter of the way from
    // the lowest Q to 20, about 5.53.
    EXPECT_DOUBLE_EQ(low.getQ(), 0.7071067811865476 + 0.25 * (20.0 - 0.7071067811865476));
}

TEST(StateVariableFilter, GainsAtTheCutoff)
{
    // Cutoff 0.5 is 5015 Hz by the cutoff law, so the tone sits exactly on the cutoff. Resonance 0
    // gives Q 0.7071, which is also the gain of the low-pass and high-pass there.
    auto gain = [](auto&& f) {
        return FilterTest::gainAt([&](double x) { return f.process(x, 0.5, 0.0); }, 5015.0, 44100.0, 20000);
    };
    EXPECT_NEAR(gain(Mono<kSVLowPass>{}), 0.7071, 0.001);
    EXPECT_NEAR(gain(Mono<kSVHighPass>{}), 0.7071, 0.001);
    // The band-pass is scaled to a peak of 1 whatever its Q; unscaled, it would read 0.7071 here.
    EXPECT_NEAR(gain(Mono<kSVBandPass>{}), 1.0, 0.001);
    EXPECT_NEAR(gain(Mono<kSVNotch>{}), 0.0, 0.001);
}

TEST(StateVariableFilter, ConstantInputSettles)
{
    Mono<kSVLowPass> low;
    Mono<kSVHighPass> high;
    Mono<kSVNotch> notch;
    StateVariableFilter24dB<kSVLowPass, 1> low24;
    StateVariableFilter24dB<kSVHighPass, 1> high24;
    EXPECT_NEAR(settleOnDc(low, 0.37), 0.37, 1e-12);
    EXPECT_NEAR(settleOnDc(notch, 0.37), 0.37, 1e-12);
    EXPECT_NEAR(settleOnDc(low24, 0.37), 0.37, 1e-12);
    EXPECT_NEAR(settleOnDc(high, 0.37), 0.0, 1e-12);
    EXPECT_NEAR(settleOnDc(high24, 0.37), 0.0, 1e-12);
}

TEST(StateVariableFilter, The24dBFirstSectionIgnoresTheResonance)
{
    const auto in = FilterTest::noise(2000);
    StateVariableFilter24dB<kSVLowPass, 1> f;
    // The twin of the 24 dB filter is two 12 dB sections in series. The first is built with 0.7071
    // as its lowest Q and always gets resonance 0, so it stays there; the second takes the
    // resonance.
    Mono<kSVLowPass> first(0.7071), second;
    for (size_t i = 0; i < in.size(); ++i) {
        // The cutoff climbs from 0.3 to just under 0.5 and drops back every 500 samples, so the
        // sections must also agree while their coefficients change.
        const double c = 0.3 + 0.2 * static_cast<double>(i % 500) / 500.0;
        ASSERT_EQ(f.process(in[i], c, 0.8), second.process(first.process(in[i], c, 0.0), c, 0.8)) << i;
    }
    EXPECT_EQ(f.first().getQ(), 0.7071);
    EXPECT_DOUBLE_EQ(f.second().getQ(), 0.7071067811865476 + 0.64 * (20.0 - 0.7071067811865476));
}

TEST(StateVariableFilter, FilterModeChangesNothing)
{
    const auto in = FilterTest::noise(1000);
    // The response is fixed by the template argument; a run-time mode must leave both the output
    // and the state alone.
    Mono<kSVHighPass> f, twin;
    for (int m = 0; m <= 6; ++m)
        f.setFilterMode(static_cast<eFilterMode>(m));
    for (double x : in)
        ASSERT_EQ(f.process(x, 0.4, 0.6), twin.process(x, 0.4, 0.6));
}

TEST(StateVariableFilter, SampleRateLowersTheCutoffUntilItIsSetAgain)
{
    Stereo<kSVLowPass> f;
    f.setCutoffFrequency(18000.0);
    f.setSampleRate(32000.0);
    EXPECT_EQ(f.getCutoffFrequency(), 15680.0);
    // Raising the rate does not bring back the 18000 Hz asked for earlier: only the lowered value
    // is kept. The normalised cutoff is still worked out afresh for the new rate.
    f.setSampleRate(96000.0);
    EXPECT_EQ(f.getCutoffFrequency(), 15680.0);
    EXPECT_EQ(f.getNormalisedCutoff(), 15680.0 / 96000.0);
    f.setCutoffFrequency(18000.0);
    EXPECT_EQ(f.getCutoffFrequency(), 18000.0);
    // Rates below 1 and NaN are held at 1 Hz. The cutoff then becomes 0.49 * 1, so the rate limit
    // wins over the 20 Hz floor.
    for (double low : {1.0, 0.0, -5.0, std::nan("")}) {
        f.setSampleRate(low);
        EXPECT_EQ(f.getSampleRate(), 1.0) << low;
        EXPECT_EQ(f.getCutoffFrequency(), 0.49);
    }
}

TEST(StateVariableFilter, StereoBlocksEqualTwoMonoRuns)
{
    const int n = 1024;
    const auto left = FilterTest::noise(n, 1.0, 11);
    const auto right = FilterTest::noise(n, 1.0, 12);
    auto check = [&](auto&& stereo, auto&& monoL, auto&& monoR, const char* what) {
        // 5015 Hz is what the mono runs get from cutoff 0.5, so exact equality also shows that
        // both routes lead to the same coefficients.
        stereo.setCutoffFrequency(5015.0);
        stereo.setResonance(0.6);
        std::vector<double> l = left, r = right;
        // Four blocks of 256 show that the state carries over block edges and that the channels do
        // not mix.
        for (int start = 0; start < n; start += 256) {
            double* block[2] = {l.data() + start, r.data() + start};
            stereo.process(block, 256);
        }
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(l[i], monoL.process(left[i], 0.5, 0.6)) << what << " left " << i;
            ASSERT_EQ(r[i], monoR.process(right[i], 0.5, 0.6)) << what << " right " << i;
        }
    };
    check(Stereo<kSVBandPass>{}, Mono<kSVBandPass>{}, Mono<kSVBandPass>{}, "12 dB");
    check(StateVariableFilter24dB<kSVHighPass, 2>{}, StateVariableFilter24dB<kSVHighPass, 1>{},
          StateVariableFilter24dB<kSVHighPass, 1>{}, "24 dB");
}

// The same bilinear-transformed prototype as the TPT filter.
TEST(StateVariableFilter, BandPassAndNotchEqualTheTptFilter)
{
    const int n = 4000;
    const auto in = FilterTest::noise(n);
    auto compare = [&](auto&& svf, eFilterMode mode, double hz, double r) {
        svf.setCutoffFrequency(hz);
        svf.setResonance(r);
        SimperTptSvf tpt;
        tpt.setFilterMode(mode);
        tpt.setCutoffFrequency(hz);
        // The Q is read back from the filter under test because band-pass and notch map the same
        // resonance to different Q values.
        tpt.setQ(svf.getQ());
        std::vector<double> l = in, silent(n, 0.0);
        double* block[2] = {l.data(), silent.data()};
        svf.process(block, n);
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR(l[i], tpt.process(in[i]), 1e-12) << "mode " << mode << " " << hz << " Hz r " << r;
    };
    for (double hz : {100.0, 1000.0, 5015.0, 15000.0}) {
        for (double r : {0.2, 0.5, 1.0}) {
            compare(Stereo<kSVBandPass>{}, kFilterModeBandPass, hz, r);
            compare(Stereo<kSVNotch>{}, kFilterModeNotch, hz, r);
        }
    }
}
