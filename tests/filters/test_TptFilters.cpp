/*
 * Runs the linear TPT filter and the nonlinear Sallen-Key filter through shared checks of their
 * setting laws, limits, modes and handling of bad input, then tests what sets each apart. The
 * typed tests instantiate once per filter type and hold both to the same numbers. The Sallen-Key
 * tests cover which mode changes clear the state and whether the feedback solver finds the root of
 * its tanh equation. They then compare it with the linear filter at levels where tanh is almost a
 * straight line.
 */
#include "FilterTestSupport.h"
#include "NonlinearSallenKey.h"
#include "SimperTptSvf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using Kraxwerke::eFilterMode;
using Kraxwerke::NonlinearSallenKey;
using Kraxwerke::SimperTptSvf;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Both filters map their arguments identically; each check runs on both.
template <typename F>
class TptFilter : public ::testing::Test {};
using TptFilterTypes = ::testing::Types<SimperTptSvf, NonlinearSallenKey>;
// Gives each typed test a readable suffix in place of the index GoogleTest would use.
class TptNames {
public:
    template <typename T>
    static std::string GetName(int)
    {
        return std::is_same_v<T, SimperTptSvf> ? "SimperTptSvf" : "NonlinearSallenKey";
    }
};
TYPED_TEST_SUITE(TptFilter, TptFilterTypes, TptNames);

} // namespace

TYPED_TEST(TptFilter, CutoffAndResonanceLaws)
{
    // The law is 20 * 1000^c, so 0.5 gives 20 * 31.6228 = 632.4555 Hz. NaN counts as 0 and lands
    // on the 20 Hz floor.
    const double cutoffs[][2] = {{0.0, 20.0}, {0.5, 632.4555320336759}, {1.0, 20000.0}, {-1.0, 20.0}, {kNaN, 20.0}};
    for (const auto& row : cutoffs) {
        TypeParam f;
        f.process(0.0, row[0], 0.0);
        EXPECT_DOUBLE_EQ(f.getCutoffFrequency(), row[1]) << "cutoff " << row[0];
    }
    // The Q runs from 0.7071 to 20 with the square of the resonance: 0.5 gives 0.7071 + 0.25 *
    // 19.2929 = 5.5303.
    const double resonances[][2] = {{0.0, 0.7071067811865476}, {0.5, 5.530330085889911}, {1.0, 20.0},
                                    {2.0, 20.0}, {kNaN, 0.7071067811865476}};
    for (const auto& row : resonances) {
        TypeParam f;
        f.process(0.0, 0.5, row[0]);
        EXPECT_DOUBLE_EQ(f.getQ(), row[1]) << "resonance " << row[0];
    }
}

TYPED_TEST(TptFilter, SampleRateLimitsTheCutoffAndLowRatesAreIgnored)
{
    TypeParam f;
    f.setSampleRate(32000.0);
    f.process(0.0, 1.0, 0.0);
    EXPECT_EQ(f.getCutoffFrequency(), 15680.0);
    // A rejected rate leaves the old one in force. At 40 Hz the limit 0.49 * 40 = 19.6 would fall
    // below the 20 Hz floor of the cutoff.
    for (double bad : {40.0, kNaN, kInf, -1.0}) {
        f.setSampleRate(bad);
        EXPECT_EQ(f.getSampleRate(), 32000.0) << bad;
    }
    // A new direct cutoff stays until the normalised argument changes again.
    f.setSampleRate(44100.0);
    f.setCutoffFrequency(1000.0);
    EXPECT_EQ(f.getCutoffFrequency(), 1000.0);
    // The argument is 1.0, the same as in the earlier process call, and still replaces the direct
    // 1000 Hz. A filter that skips work for an unchanged argument must therefore forget the
    // remembered one when the cutoff is set directly.
    f.process(0.0, 1.0, 0.0);
    EXPECT_EQ(f.getCutoffFrequency(), 20000.0);
}

TYPED_TEST(TptFilter, NonFiniteInputIsFilteredAsZero)
{
    const auto in = FilterTest::noise(600);
    for (auto mode : {Kraxwerke::kFilterModeLowPass, Kraxwerke::kFilterModeHighPass}) {
        for (double bad : {kNaN, kInf, -kInf}) {
            TypeParam a, b;
            a.setFilterMode(mode);
            b.setFilterMode(mode);
            for (int i = 0; i < 600; ++i) {
                // Ten bad samples in mid-stream. The 290 samples after them must match too, which
                // shows that nothing non-finite entered the state; a NaN output would also fail,
                // since NaN equals nothing.
                const bool hole = i >= 300 && i < 310;
                ASSERT_EQ(a.process(hole ? bad : in[i], 0.4, 0.7), b.process(hole ? 0.0 : in[i], 0.4, 0.7)) << i;
            }
        }
    }
}

TYPED_TEST(TptFilter, ModesBeyondTheNotchSelectTheLowPass)
{
    const auto in = FilterTest::noise(500);
    TypeParam odd, low;
    // Band-pass comes first so that the out-of-range mode has something to replace. If it were
    // merely ignored, the output would stay band-pass and differ from the low-pass.
    odd.setFilterMode(Kraxwerke::kFilterModeBandPass);
    odd.setFilterMode(static_cast<eFilterMode>(7));
    for (double x : in)
        ASSERT_EQ(odd.process(x, 0.6, 0.3), low.process(x, 0.6, 0.3));
}

TEST(NonlinearSallenKey, OnlySwitchingToOrFromHighPassClearsTheState)
{
    const auto in = FilterTest::noise(800);
    NonlinearSallenKey switched, bandAllAlong;
    bandAllAlong.setFilterMode(Kraxwerke::kFilterModeBandPass);
    for (int i = 0; i < 400; ++i) {
        switched.process(in[i], 0.5, 0.5);
        bandAllAlong.process(in[i], 0.5, 0.5);
    }
    // The filter ran as a low-pass up to here. Matching the filter that was a band-pass from the
    // start means that the two modes evolve the same state and that switching between them keeps
    // it.
    switched.setFilterMode(Kraxwerke::kFilterModeBandPass);
    for (int i = 400; i < 500; ++i)
        ASSERT_EQ(switched.process(in[i], 0.5, 0.5), bandAllAlong.process(in[i], 0.5, 0.5)) << i;

    // Band-pass to high-pass and back: each switch starts from a clear state.
    for (auto mode : {Kraxwerke::kFilterModeHighPass, Kraxwerke::kFilterModeLowPass}) {
        switched.setFilterMode(mode);
        // Only a cleared state can match a new filter exactly, as the switched one has run
        // hundreds of samples. The second pass leaves the high-pass for the low-pass.
        NonlinearSallenKey fresh;
        fresh.setFilterMode(mode);
        for (int i = 500; i < 650; ++i)
            ASSERT_EQ(switched.process(in[i], 0.5, 0.5), fresh.process(in[i], 0.5, 0.5)) << i;
    }
}

TEST(NonlinearSallenKey, SolverIsBoundedAndStaysInRange)
{
    NonlinearSallenKey f;
    f.setQ(20.0);
    f.setCutoffFrequency(5000.0);
    // The solver is called without process here, so the coefficients are brought up to date by
    // hand first.
    f.updateCoefficients();
    for (double d : {-1e6, -3.0, -0.2, 0.0, 0.2, 3.0, 1e6}) {
        const double y = f.solveFeedback(d);
        EXPECT_GE(y, -1.0);
        EXPECT_LE(y, 1.0);
        // The feedback never turns the drive's sign around, and a drive of 0.0 has to give +0.0,
        // not -0.0.
        EXPECT_EQ(std::signbit(y), std::signbit(d)) << d;
    }
    // NaN fails every ordered comparison, yet the result is a definite value at the edge of the
    // range, so it cannot spread.
    EXPECT_EQ(f.solveFeedback(kNaN), -1.0);
}

// The solver's result is the root of y = tanh(m y + d), checked with the
// library's tanh, over weak to strong feedback and soft to hard drive.
TEST(NonlinearSallenKey, SolverLandsOnTheRoot)
{
    for (double q : {0.7071067811865476, 2.44, 20.0}) {
        for (double hz : {30.0, 1000.0, 9000.0, 20000.0}) {
            NonlinearSallenKey f;
            f.setQ(q);
            f.setCutoffFrequency(hz);
            f.updateCoefficients();
            const double g = std::tan(std::acos(-1.0) * f.getCutoffFrequency() / f.getSampleRate());
            const double G = g / (1.0 + g);
            // The feedback factor m is rebuilt from the settings. G * (1 - G) is at most 1/4 and 2
            // - 1/q is 1.95 at Q 20, so m stays below 0.4875. As that is under 1, the equation has
            // exactly one root.
            const double m = (1.0 - G) * (2.0 - 1.0 / q) * G;
            for (double d : {-60.0, -4.0, -1.0, -0.25, -0.019, -1e-6, 0.0, 1e-9, 0.021, 0.5, 1.3, 7.0, 60.0}) {
                const double y = f.solveFeedback(d);
                EXPECT_NEAR(y, std::tanh(m * y + d), 1e-13) << "Q " << q << " at " << hz << " Hz, d " << d;
            }
        }
    }
}

// Both are the same analog prototype under the bilinear transform; for small
// signals only the tanh tells them apart.
TEST(NonlinearSallenKey, SmallSignalsMatchTheTptFilter)
{
    // The relative gap between tanh x and x is about x * x / 3: some 3e-9 at 1e-4, and 1.3e-6 at
    // twenty times that level, which is still under the 1e-5 allowed below.
    const auto in = FilterTest::noise(4000, 1e-4);
    for (auto mode : {Kraxwerke::kFilterModeLowPass, Kraxwerke::kFilterModeHighPass, Kraxwerke::kFilterModeBandPass,
                      Kraxwerke::kFilterModeNotch}) {
        for (double q : {0.7071, 5.0, 20.0}) {
            for (double hz : {100.0, 632.0, 5015.0, 15000.0}) {
                SimperTptSvf linear;
                NonlinearSallenKey sk;
                for (auto* f : std::initializer_list<Kraxwerke::TptFilterSettings*>{&linear, &sk}) {
                    f->setCutoffFrequency(hz);
                    f->setQ(q);
                }
                linear.setFilterMode(mode);
                sk.setFilterMode(mode);
                double peak = 0.0, worst = 0.0;
                for (double x : in) {
                    const double a = linear.process(x);
                    const double b = sk.process(x);
                    // The error is judged against the linear filter's own peak, because the output
                    // level varies widely with mode, Q and cutoff.
                    peak = std::max(peak, std::abs(a));
                    worst = std::max(worst, std::abs(a - b));
                }
                EXPECT_LE(worst, 1e-5 * peak) << "mode " << mode << " Q " << q << " at " << hz << " Hz";
            }
        }
    }
}

TEST(SimperTptSvf, BandPassHasUnityGainAtTheCentre)
{
    // The peak gain must not depend on Q: a higher Q narrows the band without making its centre
    // louder.
    for (double q : {0.7071067811865476, 5.0, 20.0}) {
        SimperTptSvf f;
        f.setFilterMode(Kraxwerke::kFilterModeBandPass);
        f.setCutoffFrequency(1000.0);
        f.setQ(q);
        EXPECT_NEAR(FilterTest::gainAt([&](double x) { return f.process(x); }, 1000.0, 44100.0, 200000), 1.0, 1e-6)
            << q;
    }
}
