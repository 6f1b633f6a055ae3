/*
 * Tests a stereo phaser against computed gains, exact sample counts and bit-for-bit comparisons.
 * Signals from the rig run through the unit in blocks of 32, or sample by sample where a test
 * watches the state change. The accessors expose the sweep phase, smoothed depth, stage states and
 * feedback memories, so a test can tell a unit that is idle from one that is merely quiet. Since
 * depth is smoothed from 0, tests of the full effect play a stretch of signal before they measure.
 */
#include "AllocCounter.h"
#include "ModulationRig.h"
#include "Phaser.h"
#include "ToneLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using Kraxwerke::Phaser;
using Kraxwerke::Types::KXSample;
using namespace ModulationRig;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kSecond = 44100;

// A unit at full depth. A rate of 0 stops the sweep at phase 0, which makes the response constant
// and open to calculation.
Phaser deep(double rate = 0.1)
{
    Phaser unit;
    unit.setDepth(1.0);
    unit.setRate(rate);
    return unit;
}

// Everything a setter or a rate change could touch.
struct Snapshot {
    double rate, feedback, rateSetting, step, phase, depth, lo, hi, z0, z11, m0, m1;
    // Compares the doubles exactly, so a change in the last bit counts. A NaN in any field would
    // make a snapshot unequal even to itself.
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const Phaser& p)
{
    return {p.getSampleRate(), p.getFeedback(), p.getRate(), p.getPhaseStep(), p.getLfoPhase(),
            p.getSmoothedDepth(), p.getNormalisedMin(), p.getNormalisedMax(), p.getStageState(0, 0),
            p.getStageState(1, Phaser::kNumStages - 1), p.getFeedbackMemory(0), p.getFeedbackMemory(1)};
}

// Looks at both feedback memories and each stage of both channels, because a subnormal in one
// place need not show in the output.
bool anyStateSubnormal(const Phaser& p)
{
    for (int ch = 0; ch < 2; ++ch) {
        if (std::fpclassify(p.getFeedbackMemory(ch)) == FP_SUBNORMAL)
            return true;
        for (int i = 0; i < Phaser::kNumStages; ++i)
            if (std::fpclassify(p.getStageState(ch, i)) == FP_SUBNORMAL)
                return true;
    }
    return false;
}

bool allStatesZero(const Phaser& p)
{
    for (int ch = 0; ch < 2; ++ch) {
        if (p.getFeedbackMemory(ch) != 0.0)
            return false;
        for (int i = 0; i < Phaser::kNumStages; ++i)
            if (p.getStageState(ch, i) != 0.0)
                return false;
    }
    return true;
}

} // namespace

TEST(Phaser, ConstructionValues)
{
    Phaser unit;
    EXPECT_EQ(Phaser::kMaxPhaserRate, 20.0);
    EXPECT_EQ(Phaser::kDefPhaserRate, 2.0);
    EXPECT_EQ(Phaser::kDefPhaserFeedback, 0.5);
    EXPECT_EQ(Phaser::kFeedbackFactor, 0.999);
    // The range is kept as a fraction of half the sample rate, which is 22050 Hz here.
    EXPECT_DOUBLE_EQ(unit.getNormalisedMin(), 440.0 / 22050.0);
    EXPECT_DOUBLE_EQ(unit.getNormalisedMax(), 1600.0 / 22050.0);
    EXPECT_DOUBLE_EQ(unit.getRate(), 0.1);
    // The setting 0.5 is stored multiplied by the factor 0.999.
    EXPECT_DOUBLE_EQ(unit.getFeedback(), 0.4995);
    // The rate setting is a share of 20 Hz: 0.1 gives 2 Hz, so each sample turns the phase by 2π *
    // 2 / 44100.
    EXPECT_DOUBLE_EQ(unit.getPhaseStep(), kTwoPi * 2.0 / 44100.0);
    EXPECT_EQ(unit.getLfoPhase(), 0.0);
    EXPECT_EQ(unit.getSmoothedDepth(), 0.0);
    EXPECT_TRUE(allStatesZero(unit));
}

TEST(Phaser, DepthZeroIsBitTransparent)
{
    Phaser unit;
    Stereo in = noise(10 * kBlock);
    Stereo out = in;
    run(unit, out);
    EXPECT_TRUE(sameBits(in, out));
    // Equal bits could also come from mixing in nothing. The unmoved phase shows that the sweep
    // was not run at all.
    EXPECT_EQ(unit.getLfoPhase(), 0.0);
}

TEST(Phaser, InvalidBuffersChangeNothing)
{
    // Full depth and a running sweep, so that even one processed sample would show in the phase or
    // the smoothed depth.
    Phaser unit = deep();
    double l[4] = {1, 1, 1, 1};
    double* half[2] = {l, nullptr};
    double* full[2] = {l, l};
    // A bare nullptr would fit both the double and the float form, so the cast picks one.
    unit.process(static_cast<double**>(nullptr), 4);
    unit.process(half, 4);
    unit.process(full, 0);
    unit.process(full, -1);
    EXPECT_EQ(unit.getLfoPhase(), 0.0);
    EXPECT_EQ(unit.getSmoothedDepth(), 0.0);
    EXPECT_EQ(l[0], 1.0);
}

// The all-passes pass DC unchanged, so the loop settles to 1/(1 - feedback)
// with the plus sign, 1/(1 + feedback) with a slip.
TEST(Phaser, FeedbackAddsToTheInput)
{
    Phaser unit = deep(0.0);
    Stereo s(2 * kSecond, 1.0);
    run(unit, s);
    // The dry 1 plus a loop gain of 1 / 0.5005 = 1.998001998 gives 2.998001998.
    EXPECT_NEAR(s.l.back(), 1.0 + 1.0 / (1.0 - 0.4995), 1e-9);
    EXPECT_NEAR(s.r.back(), 2.998001998, 1e-9);
}

// With the sweep frozen at phase 0 the unit is linear and time-invariant:
// H = 1 + A⁶/(1 − 0.4995·z⁻¹·A⁶) with the all-pass A at 1020 Hz.
TEST(Phaser, FrozenSweepResponse)
{
    struct Case {
        double hz, db;
    };
    // At phase 0 the sweep stands in the middle of the default range, (440 + 1600) / 2 = 1020 Hz.
    // The first second lets depth and feedback settle and the last is measured; it holds a whole
    // number of cycles of each tone.
    for (const Case& c : {Case{100, -1.808}, Case{1000, 7.433}, Case{3000, -9.153}, Case{10000, 7.434}}) {
        Phaser unit = deep(0.0);
        Stereo s = sine(2 * kSecond, c.hz);
        run(unit, s);
        EXPECT_NEAR(ToneLevel::db(tail(s.l, kSecond), c.hz, kRate), c.db, 0.01) << c.hz;
    }
}

TEST(Phaser, SweepKeepsTheDcGain)
{
    Phaser unit = deep(0.1);
    Stereo s(2 * kSecond, 1.0);
    run(unit, s);
    for (double v : tail(s.l, kSecond)) {
        // A moving all-pass no longer passes DC quite unchanged, so the output may stray about
        // 0.005 either way from the settled 2.998.
        ASSERT_GE(v, 2.993);
        ASSERT_LE(v, 3.003);
    }
}

TEST(Phaser, DepthToZeroGoesIdle)
{
    Phaser unit = deep();
    Stereo settle = noise(kSecond);
    run(unit, settle);
    unit.setDepth(0.0);

    Stereo in = noise(2000, 1.0, 21);
    Stereo out = in;
    int idleAt = -1;
    for (int i = 0; i < in.size() && idleAt < 0; ++i) {
        const KXSample y = unit.process(KXSample{in.l[i], in.r[i]});
        out.l[i] = y.left;
        out.r[i] = y.right;
        // The smoothed depth must land exactly on 0, not just come close, since only then does the
        // unit go idle. idleAt counts the samples processed, so it is also the index of the first
        // one still to run.
        if (unit.getSmoothedDepth() == 0.0)
            idleAt = i + 1;
    }
    EXPECT_EQ(idleAt, 1226);
    const double phase = unit.getLfoPhase();
    run(unit, out, idleAt);
    EXPECT_TRUE(sameBits(in, out, idleAt));
    EXPECT_EQ(unit.getLfoPhase(), phase);
}

TEST(Phaser, FeedbackSetting)
{
    struct Case {
        double x, stored;
    };
    Phaser unit;
    // The setting is limited to 0..1 before it is scaled, so 2.0 and 1.0 both store 0.999. The
    // loop gain thus stays below 1 and the feedback dies away.
    for (const Case& c : {Case{2.0, 0.999}, Case{1.0, 0.999}, Case{0.5, 0.4995}, Case{0.0, 0.0}, Case{-1.0, 0.0}}) {
        unit.setFeedback(c.x);
        EXPECT_DOUBLE_EQ(unit.getFeedback(), c.stored) << c.x;
    }
    unit.setFeedback(0.5);
    // Non-finite values are ignored, not limited: infinity leaves 0.4995 in place and does not
    // become the maximum.
    for (double bad : {kNaN, kInf, -kInf})
        unit.setFeedback(bad);
    EXPECT_DOUBLE_EQ(unit.getFeedback(), 0.4995);
}

TEST(Phaser, RateSetting)
{
    Phaser unit = deep();
    unit.setRate(1.0);
    EXPECT_DOUBLE_EQ(unit.getPhaseStep(), kTwoPi * 20.0 / 44100.0);
    for (double bad : {kNaN, kInf, -kInf})
        unit.setRate(bad);
    EXPECT_EQ(unit.getRate(), 1.0);

    Stereo s = noise(100);
    run(unit, s, 0, 50);
    // A negative rate is finite, so it is limited to 0. The sweep then holds its place and does
    // not return to phase 0.
    unit.setRate(-0.5);
    EXPECT_EQ(unit.getRate(), 0.0);
    EXPECT_EQ(unit.getPhaseStep(), 0.0);
    const double frozen = unit.getLfoPhase();
    ASSERT_GT(frozen, 0.0);
    run(unit, s, 50);
    EXPECT_EQ(unit.getLfoPhase(), frozen);
}

TEST(Phaser, RangeSetting)
{
    Phaser unit;
    unit.setRange(220.0, 880.0);
    EXPECT_DOUBLE_EQ(unit.getNormalisedMin(), 220.0 / 22050.0);
    EXPECT_DOUBLE_EQ(unit.getNormalisedMax(), 880.0 / 22050.0);
    const Snapshot before = snapshot(unit);
    // Reversed, zero, negative and non-finite limits are refused as a pair. With {100, infinity}
    // the usable lower limit must not be stored either.
    const double bad[][2] = {{900.0, 800.0}, {0.0, 800.0}, {-1.0, 800.0}, {kNaN, 800.0}, {100.0, kInf}, {100.0, kNaN}};
    for (const auto& r : bad) {
        unit.setRange(r[0], r[1]);
        EXPECT_EQ(snapshot(unit), before) << r[0] << " " << r[1];
    }
    // The range follows the rate.
    unit.setSampleRate(88200.0);
    EXPECT_DOUBLE_EQ(unit.getNormalisedMin(), 220.0 / 44100.0);
}

TEST(Phaser, SampleRateChange)
{
    Phaser unit = deep();
    Stereo s = noise(1000);
    run(unit, s);
    const Snapshot before = snapshot(unit);
    // 1e-320 is positive and finite, but so small that dividing the range by half of it overflows
    // to infinity.
    for (double bad : {0.0, -1.0, kNaN, kInf, 1e-320}) {
        unit.setSampleRate(bad);
        EXPECT_EQ(snapshot(unit), before) << bad;
    }

    unit.setSampleRate(48000.0);
    const Snapshot after = snapshot(unit);
    EXPECT_EQ(after.rate, 48000.0);
    EXPECT_DOUBLE_EQ(after.lo, 440.0 / 24000.0);
    EXPECT_DOUBLE_EQ(after.hi, 1600.0 / 24000.0);
    EXPECT_DOUBLE_EQ(after.step, kTwoPi * 2.0 / 48000.0);
    // Only the values derived from the rate are worked out again. Phase, filter states and
    // smoothed depth carry on, so a change of rate does not restart the effect.
    EXPECT_EQ(after.phase, before.phase);
    EXPECT_EQ(after.z0, before.z0);
    EXPECT_EQ(after.z11, before.z11);
    EXPECT_EQ(after.m0, before.m0);
    EXPECT_EQ(after.m1, before.m1);
    EXPECT_EQ(after.depth, before.depth);
}

// A step of 4π still lands the phase inside one cycle.
TEST(Phaser, PhaseWrapsIntoOneCycle)
{
    Phaser unit = deep();
    unit.setSampleRate(10.0);
    unit.setRate(1.0);
    // 20 Hz at 10 samples per second is two full turns per sample. Taking off 2π once would leave
    // the phase outside the cycle.
    ASSERT_DOUBLE_EQ(unit.getPhaseStep(), 2.0 * kTwoPi);
    for (int i = 0; i < 100; ++i) {
        unit.process(KXSample{0.5, -0.5});
        ASSERT_GE(unit.getLfoPhase(), 0.0) << i;
        ASSERT_LT(unit.getLfoPhase(), kTwoPi) << i;
    }
    Phaser slow = deep();
    slow.setRate(1.0);
    // The usual case of small steps: 10000 samples at 20 Hz pass through about 4.5 cycles, so the
    // wrap is crossed four times.
    for (int i = 0; i < 10000; ++i) {
        slow.process(KXSample{0.0, 0.0});
        ASSERT_LT(slow.getLfoPhase(), kTwoPi) << i;
    }
}

// A twin that stays on shows the wet part; each bypassed output carries it
// scaled by the fade value before that sample's step.
TEST(Phaser, BypassFadesOutThenSkips)
{
    Phaser unit = deep();
    Phaser twin = deep();
    Stereo warm = noise(kSecond);
    Stereo warm2 = warm;
    run(unit, warm);
    run(twin, warm2);

    unit.setBypass(true);
    // Switching the bypass on takes the first step of 0.002 from 1 at once. The remaining 0.998
    // needs 499 more samples.
    EXPECT_EQ(unit.getFadeValue(), 0.998);
    Stereo in = noise(600, 1.0, 31);
    for (int i = 0; i < 499; ++i) {
        // Read before process(), which scales the sample by this value and then lowers it.
        const double fade = unit.getFadeValue();
        const KXSample x{in.l[i], in.r[i]};
        const KXSample y = unit.process(x);
        const KXSample full = twin.process(x);
        EXPECT_NEAR(y.left - x.left, (full.left - x.left) * fade, 1e-12) << i;
        EXPECT_NEAR(unit.getFadeValue(), 0.998 - 0.002 * (i + 1), 1e-12) << i;
    }
    ASSERT_EQ(unit.getFadeValue(), 0.0);
    const double phase = unit.getLfoPhase();
    Stereo out = in;
    // After the fade the input comes through bit for bit and the sweep stands still.
    run(unit, out, 499);
    EXPECT_TRUE(sameBits(in, out, 499));
    EXPECT_EQ(unit.getLfoPhase(), phase);
}

TEST(Phaser, FloatFormNarrowsTheDoubleResult)
{
    Phaser d = deep(0.5);
    Phaser f = deep(0.5);
    const Stereo in = noise(4 * kBlock);
    std::vector<float> fl(in.l.begin(), in.l.end()), fr(in.r.begin(), in.r.end());
    // The double unit is fed the floats widened back, not the original noise. Both units then
    // start from the same values, and exact equality can be asked for.
    Stereo widened(in.size());
    widened.l.assign(fl.begin(), fl.end());
    widened.r.assign(fr.begin(), fr.end());

    run(d, widened);
    for (int i = 0; i < in.size(); i += kBlock) {
        float* ch[2] = {fl.data() + i, fr.data() + i};
        f.process(ch, kBlock);
    }
    for (int i = 0; i < in.size(); ++i) {
        ASSERT_EQ(fl[i], static_cast<float>(widened.l[i])) << i;
        ASSERT_EQ(fr[i], static_cast<float>(widened.r[i])) << i;
    }
}

TEST(Phaser, SilentTailReachesZero)
{
    Phaser unit = deep();
    Stereo loud = noise(kSecond);
    run(unit, loud);
    // Ten seconds of silence let the feedback decay through the range where values would turn
    // subnormal. They must go to zero without passing through it, in the states as well as in the
    // output.
    for (int i = 0; i < 10 * kSecond; ++i) {
        const KXSample y = unit.process(KXSample{0.0, 0.0});
        ASSERT_NE(std::fpclassify(y.left), FP_SUBNORMAL) << i;
        ASSERT_NE(std::fpclassify(y.right), FP_SUBNORMAL) << i;
        ASSERT_FALSE(anyStateSubnormal(unit)) << i;
    }
    EXPECT_TRUE(allStatesZero(unit));
}

TEST(Phaser, NonFiniteInputDoesNotStick)
{
    Phaser unit = deep();
    Stereo s = noise(20 * kBlock);
    const int nanAt = 70, infAt = 300;
    s.l[nanAt] = kNaN;
    s.r[infAt] = kInf;
    run(unit, s);
    // The bad samples themselves are not judged, but from the next one on both channels must be
    // finite. A NaN kept in the feedback memory would come back for good.
    for (int i = nanAt + 1; i < s.size(); ++i) {
        if (i == infAt)
            continue;
        ASSERT_TRUE(std::isfinite(s.l[i]) && std::isfinite(s.r[i])) << i;
    }
}

TEST(Phaser, ProcessDoesNotAllocate)
{
    Phaser unit = deep(1.0);
    Stereo s = noise(64 * kBlock);
    std::vector<float> fl(kBlock, 0.25f), fr(kBlock, -0.25f);
    AllocCounter::Scope scope;
    for (int b = 0; b < 64; ++b) {
        // The bypass toggles at blocks 8, 24, 40 and 56. Each stretch between toggles has 16 * 64
        // = 1024 samples, more than a fade needs, so fading, skipping and returning are all
        // counted.
        if (b % 16 == 8)
            unit.setBypass(!unit.isBypassed());
        run(unit, s, b * kBlock, (b + 1) * kBlock);
        float* ch[2] = {fl.data(), fr.data()};
        unit.process(ch, kBlock);
    }
    EXPECT_EQ(scope.stop(), 0u);
}
