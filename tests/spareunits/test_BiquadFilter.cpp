/*
 * Tests the biquad filter on its own: the limits of its settings, the smoothing of cutoff and Q,
 * its frequency response and its output against the sox effects. Cutoff and resonance go into
 * process with each sample as fractions; at the default rate a cutoff of 1 means 20000 Hz, and a
 * resonance of 1 means a Q of 16. The first process call after construction or reset takes them
 * over at once, and later calls glide towards them. Many tests therefore use a new filter to get
 * exact values.
 */
#include "AllocCounter.h"
#include "BiquadFilter.h"
#include "SoxTools.h"
#include "TempDir.h"
#include "WaveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Kraxwerke;

namespace {

// The smoothing step of a 2 ms one-pole at this rate.
double smoothingAt(double rate) { return 1.0 - std::exp(-1.0 / (0.002 * rate)); }

// Cutoff and resonance stay the same for the whole run. The filter keeps its state afterwards, so
// comparable runs need a new filter each.
std::vector<double> run(BiquadFilter& f, const std::vector<double>& in, double cutoff, double resonance)
{
    std::vector<double> out;
    for (double x : in)
        out.push_back(f.process(x, cutoff, resonance));
    return out;
}

// Needs a length of at least 1, since the first sample is written without a check.
std::vector<double> impulse(int n, double height)
{
    std::vector<double> x(n, 0.0);
    x[0] = height;
    return x;
}

} // namespace

TEST(BiquadFilter, ResonanceMapsToQ)
{
    struct Case {
        double resonance, q;
    };
    // Q is 16 times the resonance, held to 0.1..16: 0.5 gives 8, 2.0 would give 32 and ends at 16,
    // and NaN gives the lower limit.
    for (const Case& c : {Case{0.0, 0.1}, {1.0, 16.0}, {std::nan(""), 0.1}, {0.5, 8.0}, {2.0, 16.0}}) {
        BiquadFilter f;
        // The first call on a new filter skips the smoothing, so the smoothed Q already equals its
        // target.
        f.process(0.0, 0.5, c.resonance);
        EXPECT_EQ(f.getQ(), c.q) << c.resonance;
        EXPECT_EQ(f.getSmoothedQ(), c.q) << c.resonance;
    }
    BiquadFilter f;
    f.setQ(50.0);
    EXPECT_EQ(f.getQ(), 16.0);
}

TEST(BiquadFilter, MaximumCutoffFollowsTheRate)
{
    BiquadFilter f;
    EXPECT_EQ(f.getMaxCutoff(), 20000.0);
    f.setSampleRate(32000.0);
    // 0.499 times the rate: 32000 * 0.499 = 15968. At the default rate the product is above 20000,
    // and that upper limit applies.
    EXPECT_DOUBLE_EQ(f.getMaxCutoff(), 15968.0);
    // 40.08 * 0.499 is just under 20 Hz, so the rate is refused and the previous one stays. 40.09,
    // tried below, gives 20.005 and is accepted.
    f.setSampleRate(40.08);
    EXPECT_EQ(f.getSampleRate(), 32000.0);
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 0.0, -44100.0}) {
        f.setSampleRate(bad);
        EXPECT_EQ(f.getSampleRate(), 32000.0) << bad;
    }
    f.setSampleRate(40.09);
    EXPECT_EQ(f.getSampleRate(), 40.09);
    EXPECT_NEAR(f.getMaxCutoff(), 20.00491, 1e-9);
}

TEST(BiquadFilter, ModesOutsideTheRangeActAsLowPass)
{
    const std::vector<double> in = impulse(64, 1.0);
    BiquadFilter reference(kFilterModeLowPass, 44100.0);
    // The outputs are compared exactly, so the replacement mode has to run the same calculation as
    // low-pass and not just a similar one.
    const std::vector<double> expected = run(reference, in, 0.1, 0.3);
    for (int mode : {7, -1}) {
        BiquadFilter f(kFilterModeLowPass, 44100.0);
        f.setFilterMode(static_cast<eFilterMode>(mode));
        EXPECT_EQ(run(f, in, 0.1, 0.3), expected) << mode;
    }
}

TEST(BiquadFilter, GainLimits)
{
    BiquadFilter f;
    // 100 dB would be a factor of 100000, which is held to 1000; -100 dB is held to 0.001 in the
    // same way.
    f.setGainDb(100.0);
    EXPECT_DOUBLE_EQ(f.getGain(), 1000.0);
    f.setGainDb(-100.0);
    EXPECT_DOUBLE_EQ(f.getGain(), 0.001);
    f.setGainDb(std::nan(""));
    EXPECT_DOUBLE_EQ(f.getGain(), 0.001);
    f.setGain(6.0);
    // 20 * log10(6), the inverse of the conversion above.
    EXPECT_NEAR(f.getGainDb(), 15.563025007672874, 1e-12);
}

TEST(BiquadFilter, SmoothingOfCutoffAndQ)
{
    const double k = smoothingAt(44100.0);
    EXPECT_DOUBLE_EQ(BiquadFilter().getSmoothingCoefficient(), k);

    BiquadFilter f;
    f.process(0.0, 0.05, 0.0); // first call: targets at once
    EXPECT_DOUBLE_EQ(f.getCutoffFrequency(), 1000.0);
    f.process(0.0, 0.1, 0.0);
    // One step covers the share k of the remaining distance, here 2000 - 1000 Hz.
    EXPECT_DOUBLE_EQ(f.getCutoffFrequency(), 1000.0 + 1000.0 * k);
    // Steps of a fixed share alone would only come closer and closer, so reaching exactly 2000
    // needs the final snap. The count ends the loop if that does not happen.
    for (int i = 0; i < 20000 && f.getCutoffFrequency() != 2000.0; ++i)
        f.process(0.0, 0.1, 0.0);
    EXPECT_EQ(f.getCutoffFrequency(), 2000.0); // snapped exactly

    f.reset();
    f.process(0.0, 0.3, 0.25);
    EXPECT_EQ(f.getCutoffFrequency(), 6000.0); // after reset: targets at once again

    BiquadFilter g;
    g.setQ(4.0);
    g.advanceParameters();
    // A new filter has Q 0.5, and setQ moves only the target, so one step covers k of the distance
    // 4 - 0.5.
    EXPECT_DOUBLE_EQ(g.getSmoothedQ(), 0.5 + 3.5 * k);
}

TEST(BiquadFilter, ModeAndRateConstructorStartsAtAQuarterOfTheRate)
{
    BiquadFilter f(kFilterModeHighPass, 48000.0);
    EXPECT_EQ(f.getCutoffFrequency(), 12000.0);
    EXPECT_EQ(f.getSampleRate(), 48000.0);
}

TEST(BiquadFilter, ResponseAndDisplayMagnitudes)
{
    BiquadFilter f;
    f.setQ(2.0);
    f.process(0.0, 0.05, 0.125); // 1000 Hz, Q 2
    // The response is the squared magnitude: at the cutoff a low-pass has magnitude Q, so 2 * 2 =
    // 4.
    EXPECT_NEAR(f.getResponse(1000.0), 4.0, 1e-9);
    EXPECT_EQ(f.getResponse(std::nan("")), 0.0);
    // Frequencies above half the rate are held to it, here 22050 Hz.
    EXPECT_EQ(f.getResponse(1e9), f.getResponse(22050.0));

    const std::vector<double> system = BiquadFilter::GetSystemResponse(f);
    ASSERT_EQ(system.size(), 220u);
    // The display curve holds plain magnitudes, hence the root. Its first point is at 10 Hz.
    EXPECT_NEAR(system[0], std::sqrt(f.getResponse(10.0)), 1e-15);

    // Point 100 lies at 320 Hz, exactly on the cutoff. Resonance 0.5 is Q 8, which low-pass and
    // high-pass show as their magnitude there, while the band-pass peaks at 1.
    EXPECT_NEAR(BiquadFilter::GetLowpassMagnitude(320.0, 0.5)[100], 8.0, 1e-9);
    EXPECT_NEAR(BiquadFilter::GetHighpassMagnitude(320.0, 0.5)[100], 8.0, 1e-9);
    EXPECT_NEAR(BiquadFilter::GetBandpassMagnitude(320.0, 0.5)[100], 1.0, 1e-9);
    // A cutoff above the maximum is held to it.
    EXPECT_EQ(BiquadFilter::GetLowpassMagnitude(50000.0, 0.5), BiquadFilter::GetLowpassMagnitude(20000.0, 0.5));
}

TEST(BiquadFilter, MatchesSoxCookbookEffects)
{
    ASSERT_TRUE(SoxTools::haveSox()) << "sox is missing; run make setup";
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    constexpr int kLength = 2048;
    const std::string in = dir.file("in.raw"), out = dir.file("out.raw");
    writeFile(in, WaveBytes::f64(impulse(kLength, 0.25)));

    struct Case {
        eFilterMode mode;
        double cutoff, resonance, gainDb;
        const char* effect;
    };
    // Each line states the same filter twice: 0.05 * 20000 is 1000 Hz and 0.04419375 * 16 is Q
    // 0.7071. The shelves are given to sox by slope, and their resonance is left at 0.
    const Case cases[] = {
        {kFilterModeLowPass, 0.05, 0.04419375, 0.0, "lowpass -2 1000 0.7071q"},
        {kFilterModeHighPass, 0.05, 0.125, 0.0, "highpass -2 1000 2q"},
        {kFilterModeBandPass, 0.05, 0.09375, 0.0, "bandpass 1000 1.5q"},
        {kFilterModeNotch, 0.05, 0.09375, 0.0, "bandreject 1000 1.5q"},
        {kFilterModePeak, 0.05, 0.125, 6.0, "equalizer 1000 2q 6"},
        {kFilterModeLowShelf, 0.015, 0.0, 6.0, "bass 6 300 1s"},
        {kFilterModeLowShelf, 0.015, 0.0, -12.0, "bass -12 300 1s"},
        {kFilterModeHighShelf, 0.2, 0.0, -6.0, "treble -6 4000 1s"},
        {kFilterModeHighShelf, 0.2, 0.0, 9.0, "treble 9 4000 1s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        // Raw files have no header, so the format is spelled out for input and output. -D turns
        // off dither, which would add noise to the comparison.
        ASSERT_TRUE(SoxTools::run("sox -D -t raw -e floating-point -b 64 -r 44100 -c 1 " + SoxTools::quote(in) +
                                  " -t raw -e floating-point -b 64 " + SoxTools::quote(out) + " " + c.effect));
        const std::vector<double> theirs = SoxTools::readF64(out);
        // The loop below reads this many samples from both results.
        ASSERT_EQ(theirs.size(), size_t(kLength));

        // A new filter for each case, so its first sample already uses the final cutoff and Q and
        // no glide disturbs the comparison.
        BiquadFilter f(c.mode, 44100.0);
        f.setGainDb(c.gainDb);
        const std::vector<double> ours = run(f, impulse(kLength, 0.25), c.cutoff, c.resonance);
        double worst = 0.0, energy = 0.0;
        for (int i = 0; i < kLength; ++i) {
            worst = std::max(worst, std::fabs(theirs[i] - ours[i]));
            energy += ours[i] * ours[i];
        }
        EXPECT_LT(worst, 1e-8);
        EXPECT_GT(energy, 1e-4); // a real response on both sides
    }
}

TEST(BiquadFilter, ProcessDoesNotAllocate)
{
    BiquadFilter f(kFilterModeHighShelf, 44100.0);
    // Counting starts after the filter has been built, so only the process calls are measured.
    AllocCounter::Scope scope;
    double sum = 0.0;
    // The cutoff moves with each sample, from 0.01 to about 0.11, so the filter is also measured
    // while its settings are changing.
    for (int i = 0; i < 1000; ++i)
        sum += f.process(i == 0 ? 1.0 : 0.0, 0.01 + i * 1e-4, 0.5);
    EXPECT_EQ(scope.stop(), 0u);
    EXPECT_TRUE(std::isfinite(sum));
}
