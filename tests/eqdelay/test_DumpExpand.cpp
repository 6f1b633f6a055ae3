/*
 * Checks a unit whose single amount knob drives a low-pass and a high-pass filter: their cutoffs,
 * levels and glides, the display curve, the bypass fade and the handling of unusable input. Tests
 * prepare their own units with resetAt, set the amount, and then either query the unit or send
 * sines or noise through runBlocks, which overwrites the Stereo buffers in place. Results are held
 * against fixed numbers, against the untouched input, or against a twin unit fed the same signal.
 */
#include "AllocCounter.h"
#include "DumpExpand.h"
#include "EqDelayTestSupport.h"

#include <gtest/gtest.h>

#include <array>

using Kraxwerke::DumpExpand;
using namespace EqDelayTest;

namespace {

// 10 × 2204^0.5: the low-pass at 0.25 and the high-pass at 0.75.
constexpr double kQuarterHz = 469.4677837722201;
// An even-order Chebyshev with 0.01 dB ripple sits on the ripple trough at DC.
constexpr double kRippleTrough = 0.998849;

// Also used on a unit already in use: the amount's cutoffs survive it, which the test of cutoffs
// above half the rate relies on.
void resetAt(DumpExpand& u, double rate = kRate, int block = kBlock)
{
    u.setSampleRate(rate);
    u.setBlockSize(block);
    u.reset();
}

// Gain at hz after one second of settling, measured over the next second.
double settledGainDb(double amount, double hz)
{
    DumpExpand u;
    resetAt(u);
    u.setDumpExpand(amount);
    return toDb(settledGain(u, hz));
}

} // namespace

TEST(DumpExpand, CutoffsFollowTheKnob)
{
    struct Row {
        double rate, amount, lowPassHz, highPassHz;
    };
    // The rows fit 10 * 2204^p, where p runs from 0 to 1 over the lower half of the knob for the
    // low-pass and over the upper half for the high-pass. At 0.25 p is 0.5, giving 469.47 Hz. At
    // 48000 the ends are 10 and 22040 Hz; at 44100 they are held to 20 and 21000.
    const Row rows[] = {
        {44100, 0.0, 20, 20},
        {44100, 0.25, kQuarterHz, 20},
        {44100, 0.5, 21000, 20},
        {44100, 0.75, 21000, kQuarterHz},
        {44100, 1.0, 21000, 21000},
        {48000, 0.0, 10, 10},
        {48000, 0.5, 22040, 10},
        {48000, 1.0, 22040, 22040},
    };
    for (const Row& row : rows) {
        DumpExpand u;
        resetAt(u, row.rate);
        u.setDumpExpand(row.amount);
        EXPECT_NEAR(u.getLowPassCutoff(), row.lowPassHz, 1e-9 * row.lowPassHz) << row.rate << " " << row.amount;
        EXPECT_NEAR(u.getHighPassCutoff(), row.highPassHz, 1e-9 * row.highPassHz) << row.rate << " " << row.amount;
    }
}

// Finite values are clamped to 0..1, but NaN and infinity are dropped: after 0.3 the infinite
// value leaves 0.3 in place and does not become 1.
TEST(DumpExpand, AmountIsHeldToItsRange)
{
    DumpExpand u;
    resetAt(u);
    u.setDumpExpand(-1.0);
    EXPECT_EQ(u.getDumpExpand(), 0.0);
    EXPECT_EQ(u.getLowPassCutoff(), 20.0);
    u.setDumpExpand(2.0);
    EXPECT_EQ(u.getDumpExpand(), 1.0);
    EXPECT_NEAR(u.getHighPassCutoff(), 21000.0, 1e-9);
    u.setDumpExpand(0.3);
    u.setDumpExpand(kNaN);
    u.setDumpExpand(kInf);
    EXPECT_EQ(u.getDumpExpand(), 0.3);
}

TEST(DumpExpand, NeutralAndDumpedLevels)
{
    // Each filter costs about 0.01 dB of ripple, hence -0.020 for the pair; a neutral setting that
    // skipped them would measure 0.
    EXPECT_NEAR(settledGainDb(0.5, 1000.0), -0.020, 0.002) << "both filters stay in the path";
    EXPECT_NEAR(settledGainDb(0.25, 5000.0), -21.50, 0.02);
}

TEST(DumpExpand, CutoffChangesGlide)
{
    DumpExpand u;
    resetAt(u);
    u.setDumpExpand(0.5);
    // 44096 is 1378 blocks of 32. The callback compares block starts for equality, so a value off
    // the block grid would never trigger the change.
    const int change = 44096; // a block boundary after a second of settling
    const std::vector<double> in = sine(change + 4000, 5000.0);
    Stereo s = Stereo::both(in);
    runBlocks(u, s, kBlock, [&](int start) {
        if (start == change)
            u.setDumpExpand(0.25);
    });
    // The 56-sample window holds about six periods of 5 kHz, enough to catch a true peak while the
    // cutoff is still high. By 3000 samples the glide is over and the peak matches the -21.5 dB of
    // the level test, a gain of 0.0842.
    EXPECT_GE(peak(s.left, change + 200, change + 256), 0.9) << "a jump would cut at once";
    EXPECT_NEAR(peak(s.left, change + 3000, change + 4000), 0.0842, 0.0842 * 0.01);
}

// The curve shows one filter at a time: the low-pass below 0.5, the high-pass from 0.5 upwards.
// The call returns the current amount whether or not it writes points.
TEST(DumpExpand, DisplayCurveOfTheActiveFilter)
{
    DumpExpand u;
    resetAt(u);
    std::array<double, 30> points{};

    u.setDumpExpand(0.25);
    EXPECT_EQ(u.updateGUIData(points.data(), 30), 0.25);
    EXPECT_NEAR(points[0], kRippleTrough, 1e-4);
    EXPECT_NEAR(points[10], 0.356676, 1e-4);
    EXPECT_NEAR(points[20], 0.016566, 1e-4);

    u.setDumpExpand(1.0);
    EXPECT_EQ(u.updateGUIData(points.data(), 30), 1.0);
    EXPECT_NEAR(points[25], 0.213067, 1e-4);
    EXPECT_EQ(points[29], 1.0);

    u.setDumpExpand(0.5);
    u.updateGUIData(points.data(), 30);
    EXPECT_LT(points[0], 1e-9) << "at 0.5 the 20 Hz high-pass is the active one";
    EXPECT_NEAR(points[29], kRippleTrough, 1e-4) << "the last point is left as computed";

    // The marker value shows that a count of zero writes nothing into the buffer.
    points.fill(-7.0);
    EXPECT_EQ(u.updateGUIData(points.data(), 0), 0.5);
    EXPECT_EQ(u.updateGUIData(nullptr, 30), 0.5);
    EXPECT_EQ(points[0], -7.0);
}

// Amounts 0.25 and 0.75 give the same frequency, so only the response at DC tells the filters
// apart: near 1 for the low-pass, near 0 for the high-pass.
TEST(DumpExpand, ActiveFilterFrequencyAndResponse)
{
    DumpExpand u;
    resetAt(u);
    u.setDumpExpand(0.25);
    EXPECT_NEAR(u.getDumpExpandFreq(), kQuarterHz, 1e-9);
    EXPECT_NEAR(u.getDumpExpandFreqResponse(0.0), kRippleTrough, 1e-6);
    u.setDumpExpand(0.75);
    EXPECT_NEAR(u.getDumpExpandFreq(), kQuarterHz, 1e-9);
    EXPECT_LT(u.getDumpExpandFreqResponse(0.0), 1e-9) << "the high-pass";
}

TEST(DumpExpand, BlocksBeyondTheCapacityAndEmptyBlocksAreLeftAlone)
{
    DumpExpand u;
    resetAt(u, kRate, 1024);
    u.setDumpExpand(0.1);
    const std::vector<double> in = TestSignals::whiteNoise(2048, 1.0, 21);
    // One sample more than the capacity of 1024, passed as a single block. The whole block must
    // come back unchanged, not just the part beyond the capacity.
    Stereo s = Stereo::both({in.begin(), in.begin() + 1025});
    runBlocks(u, s, 1025);
    EXPECT_EQ(s.left, std::vector<double>(in.begin(), in.begin() + 1025));
    double* none[2] = {nullptr, nullptr};
    u.process(none, 32);
    u.process(nullptr, 32);
    double* ch[2] = {s.left.data(), s.right.data()};
    u.process(ch, 0);
    u.process(ch, -5);
    EXPECT_EQ(s.left, std::vector<double>(in.begin(), in.begin() + 1025));

    u.setBlockSize(2048);
    u.setBlockSize(16); // never shrinks
    Stereo big = Stereo::both(in);
    runBlocks(u, big, 2048);
    // Being changed at all proves the 2048-sample block was accepted, so the later request for 16
    // did not reduce the capacity.
    EXPECT_NE(big.left, in);
    EXPECT_EQ(big.left, big.right);
}

// The twin supplies the fully filtered signal, so each output sample can be checked as dry * (1 -
// fade) + wet * fade. Both units run one sample per call to keep them in step.
TEST(DumpExpand, BypassFadesToTheDrySignal)
{
    DumpExpand wetTwin, u;
    for (DumpExpand* d : {&wetTwin, &u}) {
        resetAt(*d);
        d->setDumpExpand(0.2);
    }
    const std::vector<double> in = TestSignals::whiteNoise(1200, 1.0, 4);
    Stereo wet = Stereo::both(in);
    runBlocks(wetTwin, wet, 1);
    Stereo s = Stereo::both(in);
    u.setBypass(true);
    int faded = -1;
    for (int i = 0; i < s.size(); ++i) {
        // Read before process, since this is the value applied to the coming sample.
        const double fade = u.getFadeValue();
        if (fade == 0.0 && faded < 0)
            faded = i;
        double* ch[2] = {s.left.data() + i, s.right.data() + i};
        u.process(ch, 1);
        EXPECT_NEAR(s.left[std::size_t(i)], in[std::size_t(i)] * (1.0 - fade) + wet.left[std::size_t(i)] * fade, 1e-15)
            << i;
        if (fade == 0.0) {
            ASSERT_EQ(s.left[std::size_t(i)], in[std::size_t(i)]) << i;
        }
    }
    // The fade lasts about 500 samples, with one either way for rounding. If it never reached
    // zero, faded would still be -1 and fail here.
    EXPECT_GE(faded, 499);
    EXPECT_LE(faded, 501);
}

// The first unit finishes before the second starts, so any filter state or glide shared between
// instances would make the second output differ.
TEST(DumpExpand, TwoInstancesAgree)
{
    DumpExpand a, b;
    for (DumpExpand* d : {&a, &b}) {
        resetAt(*d);
        d->setDumpExpand(0.66);
    }
    Stereo sa = Stereo::both(TestSignals::whiteNoise(8000, 1.0, 8));
    Stereo sb = sa;
    runBlocks(a, sa);
    runBlocks(b, sb);
    EXPECT_EQ(sa.left, sb.left);
    EXPECT_EQ(a.getLowPassCutoff(), b.getLowPassCutoff());
    EXPECT_EQ(a.getHighPassCutoff(), b.getHighPassCutoff());
}

// Half of 22050 and of 32000 is 11025 and 16000, below the cutoffs these amounts ask for. The
// noise peaks at about 1, so a bound of 10 catches a filter that grows without yet reaching
// infinity.
TEST(DumpExpand, CutoffsAboveHalfTheRateStayStable)
{
    struct Row {
        double rate, amount;
    };
    for (const Row& row : {Row{22050, 1.0}, Row{22050, 0.5}, Row{32000, 1.0}, Row{32000, 0.5}}) {
        DumpExpand u;
        resetAt(u, row.rate);
        u.setDumpExpand(row.amount);
        Stereo s = Stereo::both(TestSignals::whiteNoise(int(row.rate), 1.0, 12));
        runBlocks(u, s);
        EXPECT_TRUE(allFinite(s)) << row.rate << " " << row.amount;
        EXPECT_LT(std::max(peak(s.left, 0, s.size()), peak(s.right, 0, s.size())), 10.0) << row.rate;
    }
    DumpExpand u;
    // Here the cutoff is set at a high rate and then carried down to 32000, where 22040 Hz lies
    // above the half rate of 16000.
    resetAt(u, 96000);
    u.setDumpExpand(1.0);
    resetAt(u, 32000);
    EXPECT_NEAR(u.getHighPassCutoff(), 22040.0, 1e-9) << "the stored cutoff is kept";
    Stereo s = Stereo::both(TestSignals::whiteNoise(32000, 1.0, 13));
    runBlocks(u, s);
    EXPECT_TRUE(allFinite(s));
    EXPECT_LT(peak(s.left, 0, s.size()), 10.0);
}

TEST(DumpExpand, UnusableSampleRatesAreIgnored)
{
    for (double bad : {0.0, -1.0, kNaN, kInf}) {
        // The twin never sees the bad rate. Comparing outputs catches filters that were altered
        // even though the stored rate still reads correctly.
        DumpExpand u, twin;
        resetAt(u);
        resetAt(twin);
        u.setSampleRate(bad);
        EXPECT_EQ(u.getSampleRate(), kRate) << bad;
        Stereo a = Stereo::both(TestSignals::whiteNoise(4000, 1.0, 2));
        Stereo b = a;
        runBlocks(u, a);
        runBlocks(twin, b);
        EXPECT_EQ(a.left, b.left) << bad;
    }
}

TEST(DumpExpand, ProcessDoesNotAllocateWhileGliding)
{
    DumpExpand u;
    resetAt(u);
    Stereo s = Stereo::both(TestSignals::whiteNoise(8192, 1.0, 6));
    // Counting starts after the unit and the noise are set up, so their own allocations stay out
    // of the total.
    AllocCounter::Scope scope;
    runBlocks(u, s, kBlock, [&](int start) {
        // 512 is a multiple of the block size, so the amount flips every 16 blocks: 0.8 at sample
        // 0, 0.2 at 512, and so on. This moves both filters again and again during the count.
        if (start % 512 == 0)
            u.setDumpExpand((start / 512) % 2 ? 0.2 : 0.8);
    });
    EXPECT_EQ(scope.stop(), 0u);
}
