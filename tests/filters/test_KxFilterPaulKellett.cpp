/*
 * Checks a filter whose pole, tail and feedback glide towards targets derived from cutoff,
 * resonance and sample rate. A process call with new settings sets the targets and each call moves
 * the running values closer, while a valid rate change derives the targets anew and ends the glide
 * at once. The tests lean on that order: rate first, then a process call, then the getters. Sound
 * is judged by running two instances on the same noise, by gains measured from an impulse
 * response, or by the peak. The last two tests hold the split-up and block ways of running the
 * filter against plain process calls.
 */
#include "FilterTestSupport.h"
#include "KxFilterPaulKellett.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using Kraxwerke::KxFilterPaulKellett;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Targets {
    double pole, tail, feedback;
};

// The targets are set inside process, so one silent sample on a new filter is enough to read them.
// The rate goes first because the targets depend on it.
Targets targetsFor(double cutoff, double resonance, double rate = 44100.0)
{
    KxFilterPaulKellett f;
    f.setSampleRate(rate);
    f.process(0.0, cutoff, resonance);
    return {f.getPoleTarget(), f.getTailTarget(), f.getFeedbackTarget()};
}

// The share of a step a glide with this per-sample coefficient covers in
// 2 ms at the rate: 1 − 1/e for a 2 ms time constant.
double coveredIn2ms(double coefficient, double rate)
{
    // Each sample leaves 1 − coefficient of the distance, and 2 ms is 0.002 * rate samples, which
    // need not be whole. At 44100 Hz that is 88.2 samples, so a coefficient of about 0.01127 gives
    // 0.632.
    return 1.0 - std::pow(1.0 - coefficient, 0.002 * rate);
}

// Compares to the bit, so a NaN target fails even against another NaN.
void expectSameTargets(const Targets& a, const Targets& b)
{
    EXPECT_EQ(a.pole, b.pole);
    EXPECT_EQ(a.tail, b.tail);
    EXPECT_EQ(a.feedback, b.feedback);
}

} // namespace

TEST(KxFilterPaulKellett, At44100TheTargetsAreTheArguments)
{
    const Targets t = targetsFor(0.5, 0.5);
    EXPECT_NEAR(t.pole, 0.5, 1e-15);
    EXPECT_NEAR(t.tail, 0.5, 1e-15);
    EXPECT_NEAR(t.feedback, 0.5, 1e-15);
}

// Out-of-range arguments must give the very targets of the nearest limit: 0.01 and 0.99 for the
// cutoff, 0 and 0.999 for the resonance. NaN counts as the lower limit in both.
TEST(KxFilterPaulKellett, ArgumentsAreLimited)
{
    SCOPED_TRACE("cutoff above range");
    expectSameTargets(targetsFor(1.2, 0.3), targetsFor(0.99, 0.3));
    SCOPED_TRACE("cutoff 0 and NaN");
    expectSameTargets(targetsFor(0.0, 0.3), targetsFor(0.01, 0.3));
    expectSameTargets(targetsFor(kNaN, 0.3), targetsFor(0.01, 0.3));
    SCOPED_TRACE("resonance above range and NaN");
    expectSameTargets(targetsFor(0.4, 1.5), targetsFor(0.4, 0.999));
    expectSameTargets(targetsFor(0.4, kNaN), targetsFor(0.4, 0.0));
    // At 44100 Hz the feedback target is the resonance itself, so this pins the upper limit at
    // 0.999 and not merely at some value both calls share.
    EXPECT_NEAR(targetsFor(0.4, 1.5).feedback, 0.999, 1e-12);
}

TEST(KxFilterPaulKellett, ModeThreeIsSilentButItsPolesKeepRunning)
{
    const auto in = FilterTest::noise(2000);
    // The twin's mode is left at its default, so the comparison after the switch also requires
    // that default to be low pass.
    KxFilterPaulKellett muted, twin;
    muted.setFilterMode(static_cast<Kraxwerke::eFilterMode>(3));
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(muted.process(in[i], 0.3, 0.6), 0.0);
        twin.process(in[i], 0.3, 0.6);
    }
    muted.setFilterMode(Kraxwerke::kFilterModeLowPass);
    // Exact equality right from the first sample after the switch shows that the muted filter
    // advanced both its states and its glide.
    for (int i = 1000; i < 2000; ++i)
        ASSERT_EQ(muted.process(in[i], 0.3, 0.6), twin.process(in[i], 0.3, 0.6)) << i;
}

TEST(KxFilterPaulKellett, SameSettingsKeepTheTargetsWhileTheGlideGoesOn)
{
    KxFilterPaulKellett f;
    f.process(0.1, 0.2, 0.7);
    const Targets t{f.getPoleTarget(), f.getTailTarget(), f.getFeedbackTarget()};
    double before[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The running values are taken before the step, so that each ratio below is the distance
        // left after one sample over the distance left before it.
        const double pole = f.getPole(), tail = f.getTail(), fb = f.getFeedback();
        f.process(0.1, 0.2, 0.7);
        expectSameTargets({f.getPoleTarget(), f.getTailTarget(), f.getFeedbackTarget()}, t);
        // All three close the same share of their remaining distance, the
        // same share every sample.
        const double left[3] = {(t.pole - f.getPole()) / (t.pole - pole), (t.tail - f.getTail()) / (t.tail - tail),
                                (t.feedback - f.getFeedback()) / (t.feedback - fb)};
        // The ratio is 1 − coefficient, about 0.989 for a 2 ms time constant at 44100 Hz.
        EXPECT_GT(left[0], 0.9);
        EXPECT_LT(left[0], 1.0);
        EXPECT_NEAR(left[1], left[0], 1e-9);
        EXPECT_NEAR(left[2], left[0], 1e-9);
        // The first pass has no earlier ratio to compare with.
        if (i > 0) {
            EXPECT_NEAR(left[0], before[0], 1e-9);
        }
        std::copy(left, left + 3, before);
    }
    // The glide must still be under way, or the ratios above would have divided by zero.
    EXPECT_NE(f.getPole(), t.pole);
}

// A cutoff step covers 1 − 1/e of the way in 2 ms, at any rate: short of it
// one sample before 2 ms, past it one sample after.
TEST(KxFilterPaulKellett, CutoffGlideHasATwoMillisecondTimeConstant)
{
    const double share = 1.0 - std::exp(-1.0);
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        KxFilterPaulKellett f;
        f.setSampleRate(rate);
        f.process(0.0, 0.2, 0.0);
        f.setSampleRate(rate); // ends the glide at cutoff 0.2
        const double from = f.getPole();
        // Stops strictly short of 2 ms even when that is a whole number of samples: 88.2 gives 88,
        // but 96 at 48000 Hz gives 95 and 192 at 96000 Hz gives 191. The small offset is what
        // pushes 96 down to 95.
        const int before2ms = static_cast<int>(std::floor(0.002 * rate - 1e-9));
        for (int i = 0; i < before2ms; ++i)
            f.process(0.0, 0.6, 0.0);
        // Read after the loop, because the target for cutoff 0.6 exists only once process has seen
        // that cutoff.
        const double to = f.getPoleTarget();
        EXPECT_LT((f.getPole() - from) / (to - from), share) << rate;
        // Two calls step over the 2 ms point: from 95 samples to 97 at 48000 Hz. At 96 the covered
        // share would equal 1 − 1/e, where rounding could decide the comparison.
        f.process(0.0, 0.6, 0.0);
        f.process(0.0, 0.6, 0.0);
        EXPECT_GT((f.getPole() - from) / (to - from), share) << rate;
        EXPECT_NEAR(coveredIn2ms(f.getSmoothingCoefficient(), rate), share, 1e-9) << rate;
    }
    // Before any rate is set the filter glides as at 44100 Hz.
    KxFilterPaulKellett fresh, at44100;
    at44100.setSampleRate(44100.0);
    EXPECT_EQ(fresh.getSmoothingCoefficient(), at44100.getSmoothingCoefficient());
}

TEST(KxFilterPaulKellett, SampleRateChangeEndsTheGlideAndInvalidRatesAreIgnored)
{
    KxFilterPaulKellett f;
    // Leaves a glide half done, with targets derived for 44100 Hz, so the rate change has
    // something to end and to derive again.
    f.process(0.0, 0.3, 0.5);
    f.setSampleRate(48000.0);
    const double coefficient = f.getSmoothingCoefficient();
    EXPECT_NEAR(coveredIn2ms(coefficient, 48000.0), 1.0 - std::exp(-1.0), 1e-9);
    EXPECT_EQ(f.getPole(), f.getPoleTarget());
    EXPECT_EQ(f.getTail(), f.getTailTarget());
    EXPECT_EQ(f.getFeedback(), f.getFeedbackTarget());
    expectSameTargets({f.getPoleTarget(), f.getTailTarget(), f.getFeedbackTarget()}, targetsFor(0.3, 0.5, 48000.0));
    // 0.3 was the pole target at 44100 Hz, so a filter that kept its old target would fail here.
    EXPECT_NE(f.getPoleTarget(), 0.3);

    const Targets before{f.getPoleTarget(), f.getTailTarget(), f.getFeedbackTarget()};
    // Zero, negative and NaN rates must change neither the targets nor the glide coefficient.
    for (double bad : {0.0, -1.0, kNaN}) {
        f.setSampleRate(bad);
        expectSameTargets({f.getPoleTarget(), f.getTailTarget(), f.getFeedbackTarget()}, before);
        EXPECT_EQ(f.getSmoothingCoefficient(), coefficient);
    }
}

// The coefficients are derived so that other rates reproduce the response
// heard at 44100 Hz.
TEST(KxFilterPaulKellett, ResponseMatches44100AtOtherRates)
{
    const std::vector<double> freqs{100.0, 200.0, 300.0, 500.0, 700.0, 1000.0};
    auto gains = [&](double rate, double c, double r) {
        KxFilterPaulKellett f;
        f.setSampleRate(rate);
        // gainsAt describes a filter only if its coefficients hold still, so the settings are
        // handed over in a silent call and reset comes before the impulse.
        f.process(0.0, c, r);
        f.reset();
        return FilterTest::gainsAt([&](double x) { return f.process(x, c, r); }, freqs, rate,
                                   static_cast<int>(rate));
    };
    const double settings[][2] = {{0.1, 0.0}, {0.1, 0.8}, {0.3, 0.5}, {0.6, 0.7}, {0.99, 0.999}};
    for (const auto& s : settings) {
        const auto ref = gains(44100.0, s[0], s[1]);
        for (double rate : {48000.0, 96000.0}) {
            const auto g = gains(rate, s[0], s[1]);
            // 0.25 dB is about 3 percent in gain. The match is asked for up to 1000 Hz only.
            for (size_t k = 0; k < freqs.size(); ++k)
                EXPECT_NEAR(FilterTest::toDb(g[k]), FilterTest::toDb(ref[k]), 0.25)
                    << "cutoff " << s[0] << " resonance " << s[1] << " rate " << rate << " at " << freqs[k] << " Hz";
        }
    }
}

TEST(KxFilterPaulKellett, FullResonanceStaysBoundedAtEveryRate)
{
    for (double rate : {8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0}) {
        // Half a second of noise at each rate, so the low cutoffs get the same time to build up
        // whatever the rate.
        const auto in = FilterTest::noise(static_cast<int>(rate / 2));
        for (auto mode : {Kraxwerke::kFilterModeLowPass, Kraxwerke::kFilterModeHighPass,
                          Kraxwerke::kFilterModeBandPass}) {
            for (double c : {0.01, 0.3, 0.99}) {
                KxFilterPaulKellett f;
                f.setSampleRate(rate);
                f.setFilterMode(mode);
                double peak = 0.0;
                for (double x : in) {
                    const double y = f.process(x, c, 0.999);
                    // Needs its own check, because std::max(peak, NaN) returns peak and a NaN
                    // would slip past the bound below.
                    ASSERT_TRUE(std::isfinite(y)) << rate;
                    peak = std::max(peak, std::abs(y));
                }
                // The noise stays within -1..1, so this allows a gain of up to 40 dB at the
                // resonance limit.
                EXPECT_LT(peak, 100.0) << "rate " << rate << " mode " << mode << " cutoff " << c;
            }
        }
    }
}

TEST(KxFilterPaulKellett, UpdateTargetsAndStepReproduceProcess)
{
    const auto in = FilterTest::noise(3000);
    KxFilterPaulKellett viaProcess, viaHelpers;
    viaProcess.setSampleRate(48000.0);
    viaHelpers.setSampleRate(48000.0);
    // updateTargets takes only a cutoff, so the resonance of 0.8 has to be in place from a full
    // process call on both filters.
    viaProcess.process(in[0], 0.5, 0.8);
    viaHelpers.process(in[0], 0.5, 0.8);
    for (int i = 1; i < 3000; ++i) {
        // Integer division holds the cutoff for 100 samples at a time: i = 250 gives 0.05 + 0.9 *
        // 0.2 = 0.23. It climbs from 0.05 to 0.86 in ten steps and starts over.
        const double c = 0.05 + 0.9 * ((i / 100) % 10) / 10.0;
        const double expected = viaProcess.process(in[i], c, 0.8);
        // Updating only on a change, then stepping once per sample, must equal process to the bit.
        if (c != viaHelpers.getLastCutoff())
            viaHelpers.updateTargets(c);
        ASSERT_EQ(viaHelpers.step(in[i]), expected) << i;
    }
}

// The fast block against the exact filter sample by sample, in blocks that
// span more than one chunk. A held cutoff has no law to interpolate, so only
// the regrouped arithmetic's rounding is left; a moving one stays within
// the law's anchored tolerance. Every block ends on an anchor: the targets
// it leaves are the exact filter's to the bit, across jumps (a note start),
// resonance changes between blocks and bad cutoffs.
TEST(KxFilterPaulKellett, FastBlocksFollowTheExactFilter)
{
    constexpr int kFrames = 4000;
    constexpr int kBlock = 100;
    struct Case {
        const char* name;
        Kraxwerke::eFilterMode mode;
        // The cutoff is a function of the sample, the resonance of the block, because
        // processBlockFast takes an array of cutoffs but a single resonance.
        double (*cutoff)(int i);
        double (*resonance)(int block);
        double bound; // relative to the peak
    };
    // The envelope starts at 1.05, so the 0.99 limit holds it for about the first 880 samples
    // before it moves. The bad cutoffs last one sample each, at offsets 3 and 9 of every 500, so
    // the filter has to take the lower limit and come back within a block.
    const Case cases[] = {
        {"held", Kraxwerke::kFilterModeLowPass, [](int) { return 0.3; }, [](int) { return 0.9; }, 1e-12},
        {"envelope", Kraxwerke::kFilterModeLowPass, [](int i) { return 1.05 * std::exp(-i / 15000.0); },
         [](int) { return 0.5; }, 1e-6},
        {"jumps", Kraxwerke::kFilterModeBandPass, [](int i) { return (i / 700) % 2 ? 0.8 : 0.15 + 1e-5 * (i % 700); },
         [](int) { return 0.7; }, 1e-6},
        {"jump at a block start", Kraxwerke::kFilterModeLowPass, [](int i) { return i < 2 * kBlock ? 0.1 : 0.6; },
         [](int) { return 0.95; }, 1e-12},
        {"resonance steps", Kraxwerke::kFilterModeHighPass, [](int i) { return 0.2 + 0.6 * i / kFrames; },
         [](int b) { return b % 4 < 2 ? 0.2 : 0.95; }, 1e-6},
        {"bad cutoffs", Kraxwerke::kFilterModeLowPass,
         [](int i) { return i % 500 == 3 ? kNaN : (i % 500 == 9 ? -std::numeric_limits<double>::infinity() : 0.5); },
         [](int) { return 0.6; }, 1e-12},
    };
    const auto in = FilterTest::noise(kFrames);
    for (const Case& c : cases) {
        KxFilterPaulKellett exact, fast;
        for (KxFilterPaulKellett* f : {&exact, &fast}) {
            f->setSampleRate(48000.0);
            f->setFilterMode(c.mode);
        }
        double peak = 0.0;
        double worst = 0.0;
        // Neither filter is reset between blocks, so an error in the state a block leaves behind
        // carries on into the later ones.
        for (int start = 0; start < kFrames; start += kBlock) {
            const double r = c.resonance(start / kBlock);
            double cutoff[kBlock];
            double out[kBlock];
            for (int i = 0; i < kBlock; ++i)
                cutoff[i] = c.cutoff(start + i);
            fast.processBlockFast(&in[start], cutoff, r, out, kBlock);
            for (int i = 0; i < kBlock; ++i) {
                const double y = exact.process(in[start + i], cutoff[i], r);
                peak = std::max(peak, std::fabs(y));
                worst = std::max(worst, std::fabs(out[i] - y));
            }
            expectSameTargets({fast.getPoleTarget(), fast.getTailTarget(), fast.getFeedbackTarget()},
                              {exact.getPoleTarget(), exact.getTailTarget(), exact.getFeedbackTarget()});
        }
        // The bound below is relative to the peak, so two silent filters would pass it. This rules
        // that out.
        EXPECT_GT(peak, 0.01) << c.name;
        EXPECT_LE(worst, c.bound * peak) << c.name << ": " << worst / peak << " of the peak";
    }
}
