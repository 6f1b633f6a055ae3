/*
 * Checks the tweaked Butterworth low-pass and high-pass with the same typed tests: how settings
 * map to cutoff and damping, how they glide, and how the rate limits them. Each process call sets
 * targets from its arguments, and the smoothed values move toward them. The first call after
 * construction or reset jumps straight to the targets, and several tests use this to begin from a
 * known, settled point.
 */
#include "BiquadTweakedButterworth.h"
#include "FilterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Kraxwerke::BiquadTweakedButterworthHP;
using Kraxwerke::BiquadTweakedButterworthLP;

namespace {

template <typename F>
class TweakedButterworth : public ::testing::Test {};
using ButterworthTypes = ::testing::Types<BiquadTweakedButterworthLP<double>, BiquadTweakedButterworthHP<double>>;
class ButterworthNames {
public:
    template <typename T>
    static std::string GetName(int)
    {
        return std::is_same_v<T, BiquadTweakedButterworthLP<double>> ? "LP" : "HP";
    }
};
TYPED_TEST_SUITE(TweakedButterworth, ButterworthTypes, ButterworthNames);

} // namespace

TYPED_TEST(TweakedButterworth, FirstRunAndResetJump)
{
    TypeParam f;
    f.process(0.3, 0.5, 0.5);
    // The cutoff is linear in the argument with its top at 21101.85 Hz, so 0.5 gives 10550.925.
    // The resonance is scaled by 0.99, which keeps it below 1.
    EXPECT_DOUBLE_EQ(f.getCutoff(), 10550.925);
    EXPECT_EQ(f.getResonance(), 0.5 * 0.99);

    f.reset();
    f.process(0.0, 0.9, 1.0);
    // Equality with the target right after one sample rules out a glide from the 10550.925 Hz held
    // before the reset.
    EXPECT_EQ(f.getCutoff(), f.getCutoffTarget());
    EXPECT_EQ(f.getResonance(), 0.99);
}

TYPED_TEST(TweakedButterworth, SettingsGlideWithATwoMillisecondTimeConstant)
{
    // After 2 ms a one-pole glide has covered 1 - 1/e of a step.
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        TypeParam f;
        f.setSampleRate(rate);
        // This first call jumps, so the glide measured below starts exactly from the settings for
        // 0.9 and 1.0.
        f.process(0.3, 0.9, 1.0);
        const double cutoff = f.getCutoff(), res = f.getResonance();
        // At 44100 Hz, 88.2 samples round to 88, and the share covered is 1 - exp(-88 / 88.2) =
        // 0.6313, well within the tolerance.
        const long samples = std::lround(0.002 * rate);
        for (long i = 0; i < samples; ++i)
            f.process(0.3, 0.2, 0.0);
        EXPECT_NEAR((f.getCutoff() - cutoff) / (f.getCutoffTarget() - cutoff), 0.632, 0.005) << rate;
        EXPECT_NEAR((f.getResonance() - res) / (0.0 - res), 0.632, 0.005) << rate;
    }

    // Before a rate is set, the filter glides as it does at 44100 Hz.
    TypeParam fresh, at44100;
    at44100.setSampleRate(44100.0);
    for (int i = 0; i < 200; ++i) {
        // Resonance and cutoff step at different samples, so a wrong default rate would show up in
        // either glide.
        const double x = std::sin(0.1 * i), cutoff = i < 100 ? 0.8 : 0.3, res = i < 50 ? 0.2 : 0.7;
        ASSERT_EQ(fresh.process(x, cutoff, res), at44100.process(x, cutoff, res)) << i;
    }
    EXPECT_EQ(fresh.getCutoff(), at44100.getCutoff());
}

TYPED_TEST(TweakedButterworth, CutoffLawIsTiedTo44100)
{
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        TypeParam f;
        f.setSampleRate(rate);
        f.process(0.0, 0.5, 0.0);
        // Above 44100 Hz the law does not stretch with the rate: 0.5 means the same frequency at
        // 96000 Hz.
        EXPECT_DOUBLE_EQ(f.getCutoffTarget(), 10550.925) << rate;
    }
    TypeParam low;
    low.setSampleRate(32000.0);
    low.process(0.0, 1.0, 0.0);
    // Below 44100 Hz the top is 0.4785 * rate, here 0.4785 * 32000 = 15312.
    EXPECT_DOUBLE_EQ(low.getCutoffTarget(), 15312.0);
    TypeParam bottom;
    bottom.process(0.0, -1.0, 0.0);
    // Negative arguments stop at a small positive floor rather than at 0 Hz.
    EXPECT_DOUBLE_EQ(bottom.getCutoffTarget(), 4.41);
}

TYPED_TEST(TweakedButterworth, LowerRateLowersTheCutoffAndInvalidRatesAreIgnored)
{
    TypeParam f;
    f.process(0.0, 1.0, 0.0);
    EXPECT_DOUBLE_EQ(f.getCutoff(), 21101.85);
    f.setSampleRate(32000.0);
    EXPECT_DOUBLE_EQ(f.getCutoffTarget(), 15312.0);
    // The smoothed cutoff drops at once together with the target, without waiting for process. A
    // glide down from 21101.85 would spend its first samples above the 16000 Hz Nyquist frequency.
    EXPECT_DOUBLE_EQ(f.getCutoff(), 15312.0);
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        f.setSampleRate(bad);
        f.process(0.0, 1.0, 0.0);
        EXPECT_DOUBLE_EQ(f.getCutoffTarget(), 15312.0) << bad;
    }
}

TYPED_TEST(TweakedButterworth, FullResonanceKeepsSomeDampingAndStaysFinite)
{
    TypeParam f;
    f.process(0.0, 0.5, 1.0);
    // Damping is the square root of 2 times (1 - resonance). With the resonance capped at 0.99,
    // one hundredth of it is left even at full setting.
    EXPECT_NEAR(f.getDamping(), 1.414213562373095 * 0.01, 1e-15);
    const auto in = FilterTest::noise(44100);
    for (size_t i = 0; i < in.size(); ++i) {
        // Sweeps the cutoff from 0.02 to just under 0.98 and snaps back every 4096 samples, the
        // hardest case for stability at this low damping.
        const double c = 0.02 + 0.96 * static_cast<double>(i % 4096) / 4096.0;
        ASSERT_TRUE(std::isfinite(f.process(in[i], c, 1.0))) << i;
    }
}

TYPED_TEST(TweakedButterworth, WithoutResonanceTheCutoffIsThreeDecibelsDown)
{
    for (double rate : {44100.0, 96000.0}) {
        for (double c : {0.05, 0.2, 0.5}) {
            TypeParam f;
            f.setSampleRate(rate);
            f.process(0.0, c, 0.0);
            // The target survives the reset and gives the tone's frequency, while the signal state
            // starts clear for the measurement.
            f.reset();
            const double fc = f.getCutoffTarget();
            const double db = FilterTest::toDb(
                FilterTest::gainAt([&](double x) { return f.process(x, c, 0.0); }, fc, rate, 20000));
            EXPECT_NEAR(db, -3.0103, 0.01) << "rate " << rate << " cutoff " << c;
        }
    }
}
