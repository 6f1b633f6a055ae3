/*
 * Checks a stereo delay whose echo time is one beat, from its delay lengths and parameter ranges
 * to the exact samples it puts out. Most tests send an impulse through the unit and look for the
 * first sample that is not zero, which works because the delay's idle output is exactly zero. The
 * expected positions follow from tempo, rate and spread, the expected levels from the low-pass in
 * the echo path. Delay changes are crossfaded, while amount and feedback glide per sample once the
 * first block has taken their targets directly.
 */
#include "AllocCounter.h"
#include "EqDelayTestSupport.h"
#include "KxFilterPaulKellett.h"
#include "TempoDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using Kraxwerke::TempoDelay;
using namespace EqDelayTest;

namespace {

constexpr double kEcho = 0.31640625; // 0.75^4: four stages of pole 0.75
// 60 / 120 = 0.5 s, times 44100.
constexpr int kBeat = 22050;          // one beat at 120 BPM and 44100 Hz

// The core's reset sequence.
void resetAt(TempoDelay& d, double rate = kRate, double tempo = 120.0)
{
    d.setSampleRate(rate);
    d.setBlockSize(kBlock);
    d.reset();
    d.setTempo(tempo);
}

// Amount 1, feedback 0: the output is the input plus one echo.
void singleEcho(TempoDelay& d)
{
    resetAt(d);
    d.setAmount(1.0);
    d.setFeedback(0.0);
}

Stereo impulse(int n, int at = 0, double value = 1.0)
{
    Stereo s(n);
    s.left[std::size_t(at)] = s.right[std::size_t(at)] = value;
    return s;
}

// Compares with exact zero, so the smallest leftover of a filter tail counts as a hit. Returns −1
// when the rest of the signal is silent.
int firstNonzero(const std::vector<double>& x, int from)
{
    for (int i = from; i < int(x.size()); ++i)
        if (x[std::size_t(i)] != 0.0)
            return i;
    return -1;
}

// Both ends are included, so `to` must be a valid index.
double sum(const std::vector<double>& x, int from, int to)
{
    return std::accumulate(x.begin() + from, x.begin() + to + 1, 0.0);
}

} // namespace

TEST(TempoDelay, ConstructionGivesOneBeatAt44100)
{
    TempoDelay d;
    // Four seconds plus one sample: 4 · 44100 + 1. The longest usable delay is therefore 176400.
    EXPECT_EQ(d.getLineLength(), 176401);
    EXPECT_EQ(d.getCurrentDelayLeft(), 22050.0);
    EXPECT_EQ(d.getNextDelayRight(), 22050.0);
    EXPECT_EQ(d.getCrossfadeLength(), 882);
    // A counter equal to the crossfade length (20 ms, 882 samples) means that no crossfade is
    // running.
    EXPECT_EQ(d.getCrossfadeCounter(), 882);
    EXPECT_EQ(d.getTempo(), 120.0);
    EXPECT_EQ(d.getBeatLength(), 0.5);
    EXPECT_EQ(d.getSmoothedAmount(), 0.0);
    EXPECT_EQ(d.getSmoothedFeedback(), 0.5);
    EXPECT_EQ(d.getDumpFilterLeft().getLastCutoff(), 0.75);
    EXPECT_EQ(d.getDumpFilterRight().getPoleTarget(), 0.75);
}

TEST(TempoDelay, EchoLandsOnTheBeatThroughTheDumpLowPass)
{
    TempoDelay d;
    singleEcho(d);
    Stereo s = impulse(23000);
    runBlocks(d, s);
    EXPECT_EQ(s.left[0], 1.0);
    // The search starts at 1 to skip the dry impulse at sample 0.
    EXPECT_EQ(firstNonzero(s.left, 1), kBeat);
    EXPECT_EQ(firstNonzero(s.right, 1), kBeat);
    EXPECT_EQ(s.left[kBeat], kEcho);
    // The low-pass has unit gain at DC, so it spreads the echo over many samples but their sum
    // stays 1; 350 samples hold the whole tail to within rounding.
    EXPECT_NEAR(sum(s.left, kBeat, 22400), 1.0, 1e-12);
    EXPECT_NEAR(sum(s.right, kBeat, 22400), 1.0, 1e-12);
}

TEST(TempoDelay, FullSpreadLengthensLeftAndShortensRight)
{
    TempoDelay d;
    singleEcho(d);
    d.setStereoFx(1.0);
    double l = 0.0, r = 0.0;
    d.getTargetDelays(l, r);
    // 22050 · 1.125 and 22050 · 0.875.
    EXPECT_EQ(l, 24806.25);
    EXPECT_EQ(r, 19293.75);
    Stereo s = impulse(25300);
    runBlocks(d, s);
    EXPECT_EQ(firstNonzero(s.left, 1), 24806);
    EXPECT_EQ(firstNonzero(s.right, 1), 19293);
    // A fractional delay is split linearly between two neighbouring samples. The left delay of
    // 24806.25 puts 0.75 of the echo on sample 24806 and the rest on the next; the right one of
    // 19293.75 puts only 0.25 on sample 19293.
    EXPECT_DOUBLE_EQ(s.left[24806], 0.75 * kEcho);
    EXPECT_DOUBLE_EQ(s.right[19293], 0.25 * kEcho);
    EXPECT_NEAR(sum(s.left, 24806, 25200), 1.0, 1e-12);
    EXPECT_NEAR(sum(s.right, 19293, 19700), 1.0, 1e-12);
}

TEST(TempoDelay, SpreadFactors)
{
    struct Row {
        double spread, left, right;
    };
    // The spread is held to 0 .. 1 and the left factor is 1 + (spread − 0.5) / 4, so 0.75 gives
    // 1.0625. The right factor mirrors it, and the two sum to 2.
    for (const Row& row : {Row{0.5, 1.0, 1.0}, Row{1.0, 1.125, 0.875}, Row{3.0, 1.125, 0.875},
                           Row{0.75, 1.0625, 0.9375}, Row{0.0, 0.875, 1.125}, Row{-1.0, 0.875, 1.125}}) {
        TempoDelay d;
        d.setStereoFx(row.spread);
        EXPECT_EQ(d.getSpreadLeft(), row.left) << row.spread;
        EXPECT_EQ(d.getSpreadRight(), row.right) << row.spread;
        d.setStereoFx(kNaN);
        d.setStereoFx(kInf);
        EXPECT_EQ(d.getSpreadLeft(), row.left) << "non-finite spread ignored";
    }
}

TEST(TempoDelay, TempoSetsTheBeatAndLongBeatsAreHeldToTheLine)
{
    TempoDelay d;
    resetAt(d);
    double l = 0.0, r = 0.0;
    // A beat at 10 BPM lasts 6 s, or 264600 samples, more than the line holds, so both delays stop
    // at 176400.
    d.setTempo(10.0);
    d.getTargetDelays(l, r);
    EXPECT_EQ(l, 176400.0);
    EXPECT_EQ(r, 176400.0);

    // 60 / 0.5 would be 120 s, but the beat length stops at 60 s, the beat of 1 BPM.
    d.setTempo(0.5);
    EXPECT_EQ(d.getBeatLength(), 60.0);
    d.getTargetDelays(l, r);
    EXPECT_EQ(l, 176400.0);

    d.setTempo(100.0);
    for (double bad : {0.0, -5.0, kNaN, kInf}) {
        d.setTempo(bad);
        EXPECT_EQ(d.getTempo(), 100.0) << bad;
        EXPECT_EQ(d.getBeatLength(), 0.6) << bad;
    }
}

TEST(TempoDelay, SettersHoldTheirRanges)
{
    TempoDelay d;
    struct Row {
        double in, feedback, amount;
    };
    // Feedback stops at 0.999, below 1, so the loop always loses level. An infinite value is
    // dropped, not clamped: −infinity leaves an amount of 1.0 where it was.
    for (const Row& row : {Row{1.0, 0.999, 1.0}, Row{-1.0, 0.0, 0.0}, Row{0.3, 0.3, 0.3}, Row{2.0, 0.999, 1.0}}) {
        d.setFeedback(row.in);
        d.setAmount(row.in);
        EXPECT_EQ(d.getFeedback(), row.feedback) << row.in;
        EXPECT_EQ(d.getAmount(), row.amount) << row.in;
        d.setFeedback(kNaN);
        d.setAmount(-kInf);
        EXPECT_EQ(d.getFeedback(), row.feedback) << "non-finite ignored";
        EXPECT_EQ(d.getAmount(), row.amount) << "non-finite ignored";
    }
}

TEST(TempoDelay, DumpCutoffFollowsTheRateCap)
{
    struct Row {
        double rate, dump, cutoff;
    };
    // The rate sets an upper limit and does not scale the dump: at 44100 Hz 1.0 comes back as 0.99
    // while 0.75 passes unchanged. At 22050 Hz the limit is low enough to hold 0.75 as well.
    for (const Row& row : {Row{44100, 1.0, 0.99}, Row{44100, 0.75, 0.75}, Row{44100, 0.0, 0.0},
                           Row{22050, 0.75, 0.6578073089700996}, Row{48000, 1.0, 1.0}}) {
        TempoDelay d;
        resetAt(d, row.rate);
        d.setDump(row.dump);
        for (const auto* f : {&d.getDumpFilterLeft(), &d.getDumpFilterRight()})
            EXPECT_NEAR(f->getLastCutoff(), row.cutoff, 1e-15) << row.rate << " " << row.dump;
    }
    TempoDelay d;
    resetAt(d);
    d.setDump(0.0);
    EXPECT_NEAR(d.getDumpFilterLeft().getPoleTarget(), 0.01, 1e-15) << "the filter's law lifts cutoff 0";
    d.setDump(2.0);
    EXPECT_NEAR(d.getDumpFilterLeft().getLastCutoff(), 0.99, 1e-15) << "dump above 1 is held to 1";
    d.setDump(kNaN);
    EXPECT_NEAR(d.getDumpFilterLeft().getLastCutoff(), 0.99, 1e-15);
}

TEST(TempoDelay, TempoChangeCrossfadesOverTwentyMilliseconds)
{
    TempoDelay d;
    singleEcho(d);
    Stereo s = impulse(27000);
    // A block start 34 samples before the first echo, so that echo falls early in the crossfade.
    const int change = 22016;
    int counterAfterChangeBlock = -1;
    runBlocks(d, s, kBlock, [&](int start) {
        if (start == change)
            d.setTempo(100.0);
        if (start == change + kBlock)
            counterAfterChangeBlock = d.getCrossfadeCounter();
    });
    EXPECT_EQ(counterAfterChangeBlock, kBlock) << "the crossfade started with the block";
    // The 882 steps run from 0 to 881, hence the divisor, and the last one reaches full weight.
    // Sample 22050 is step 34, so the smoothstep w is about 0.00435 and the old delay still
    // carries 0.99565 of the echo. The new delay adds nothing yet, as it reads the impulse only at
    // sample 26460.
    const double u = 34.0 / 881.0;
    const double w = (3.0 - 2.0 * u) * u * u;
    EXPECT_NEAR(s.left[kBeat], (1.0 - w) * kEcho, 1e-15);
    EXPECT_NEAR(s.left[kBeat], 0.3150289, 1e-7);
    EXPECT_EQ(d.getCurrentDelayLeft(), 26460.0);
    EXPECT_EQ(d.getCurrentDelayRight(), 26460.0);
    // The search begins where the crossfade ends, at 22898; by then the first echo's tail must
    // have reached exact zero.
    EXPECT_EQ(firstNonzero(s.left, change + 882), 26460);
    EXPECT_EQ(s.left[26460], kEcho);
}

TEST(TempoDelay, ChangeDuringACrossfadeWaitsForItsEnd)
{
    TempoDelay d;
    singleEcho(d);
    Stereo s = impulse(30000);
    int counterAt22898 = -1;
    for (int start = 0; start < s.size(); ++start) {
        // Blocks of 32 except one sample at a time around the hand-over.
        if (start == 22016)
            d.setTempo(100.0);
        // This lands 32 samples into the first crossfade. The new delay, 44100 · 60 / 90 = 29400,
        // has to wait until sample 22016 + 882 = 22898.
        if (start == 22048)
            d.setTempo(90.0);
        // Single-sample calls let the counter be read on both sides of sample 22898, which lies
        // inside a block of 32.
        const int n = (start >= 22880 && start < 22910) ? 1 : std::min(kBlock, s.size() - start);
        if (start == 22898)
            counterAt22898 = d.getCrossfadeCounter();
        double* ch[2] = {s.left.data() + start, s.right.data() + start};
        d.process(ch, n);
        if (start == 22898) {
            EXPECT_EQ(d.getCrossfadeCounter(), 1) << "the second crossfade runs from 22898";
            EXPECT_EQ(d.getNextDelayLeft(), 29400.0);
        }
        start += n - 1;
    }
    EXPECT_EQ(counterAt22898, 882) << "the first crossfade ended at 22898";
    // The second crossfade is over by 23780, before the 100 BPM echo would sound at 26460, so that
    // echo never appears and the next sound is at 29400.
    EXPECT_EQ(firstNonzero(s.left, 22900), 29400);
    EXPECT_EQ(firstNonzero(s.right, 22900), 29400);
}

TEST(TempoDelay, AmountAndFeedbackGlideAfterTheFirstBlock)
{
    TempoDelay d;
    resetAt(d);
    d.setAmount(1.0);
    d.setFeedback(0.5);
    Stereo s(kBlock);
    runBlocks(d, s);
    EXPECT_EQ(d.getSmoothedAmount(), 1.0) << "the first block takes the targets";
    EXPECT_EQ(d.getSmoothedFeedback(), 0.5);

    d.setAmount(0.0);
    // One-pole smoothing with a time constant of 5 ms, 220.5 samples at 44100 Hz. The first step
    // takes the amount from 1 to about 0.9955.
    const double step = 1.0 - std::exp(-1.0 / 220.5);
    EXPECT_DOUBLE_EQ(step, 0.004524879139899407);
    double expected = 1.0;
    for (int i = 0; i < 20000; ++i) {
        Stereo one(1);
        runBlocks(d, one);
        expected += step * (0.0 - expected);
        // A glide of this kind never arrives by itself, so the unit jumps to the target once it is
        // within 1e-12. From 1.0 that takes about 27.6 · 220.5, or 6100 samples, well inside the
        // loop's limit.
        if (expected < 1e-12) {
            EXPECT_EQ(d.getSmoothedAmount(), 0.0) << "snapped at sample " << i;
            break;
        }
        ASSERT_NEAR(d.getSmoothedAmount(), expected, 1e-12) << i;
    }
    EXPECT_EQ(d.getSmoothedAmount(), 0.0);
    EXPECT_EQ(d.getSmoothedFeedback(), 0.5);
}

TEST(TempoDelay, NearSilentLoopIsParkedAfter64Samples)
{
    TempoDelay d;
    Kraxwerke::KxFilterPaulKellett filter;
    filter.setFilterMode(Kraxwerke::kFilterModeLowPass);
    filter.updateTargets(0.75);
    filter.setSampleRate(kRate);
    // The caller owns this count of successive near-silent samples, and filterSample updates it.
    // It stops at 64, where the output becomes exact zero, and a louder sample sets it back to 0.
    int counter = 0;
    for (int call = 1; call <= 63; ++call) {
        EXPECT_NE(d.filterSample(filter, 1e-25, 0.0, counter), 0.0) << call;
        EXPECT_EQ(counter, call);
    }
    for (int call = 64; call <= 100; ++call) {
        EXPECT_EQ(d.filterSample(filter, 1e-25, 0.0, counter), 0.0) << call;
        EXPECT_EQ(counter, 64);
    }
    EXPECT_NE(d.filterSample(filter, 1e-20, 0.0, counter), 0.0);
    EXPECT_EQ(counter, 0);
}

TEST(TempoDelay, SilenceAfterNoiseEndsExactlyAtZero)
{
    TempoDelay d;
    singleEcho(d);
    const int n = 44100 + kBeat + 2000;
    const std::vector<double> noise = TestSignals::whiteNoise(44100, 1.0, 17);
    Stereo s(n);
    std::copy(noise.begin(), noise.end(), s.left.begin());
    // The right channel gets the noise backwards, so the two sides carry different signals.
    std::copy(noise.rbegin(), noise.rend(), s.right.begin());
    runBlocks(d, s);
    // The last noise sample echoes at 44099 + 22050. The 200 samples after that leave room for the
    // filter tail to fade and for the 64 quiet samples that park the loop.
    EXPECT_EQ(firstNonzero(s.left, 44100 + kBeat + 200), -1);
    EXPECT_EQ(firstNonzero(s.right, 44100 + kBeat + 200), -1);
}

TEST(TempoDelay, NonFiniteInputCountsAsZero)
{
    {
        TempoDelay d;
        resetAt(d);
        d.setAmount(0.0);
        Stereo s = Stereo::both({0.5, kNaN, -kInf, 0.25});
        runBlocks(d, s);
        // With amount 0 the output is the dry signal alone, so the replacement by zero applies to
        // that path too, not just to what enters the line.
        EXPECT_EQ(s.left, (std::vector<double>{0.5, 0.0, 0.0, 0.25}));
        EXPECT_EQ(s.right, s.left);
    }
    TempoDelay d;
    resetAt(d);
    d.setAmount(1.0);
    d.setFeedback(0.5);
    // Three beats are long enough for sample 100 to return at 22150 and again, through the
    // feedback, at 44200; a NaN kept in the loop would show there.
    Stereo s = Stereo::both(TestSignals::whiteNoise(3 * kBeat, 0.5, 3));
    s.left[100] = kNaN;
    s.right[100] = kInf;
    runBlocks(d, s);
    EXPECT_TRUE(allFinite(s));
}

TEST(TempoDelay, OverflowingSumComesOutAsZero)
{
    TempoDelay d;
    singleEcho(d);
    // The echo adds 0.316 · 1.7e308 to a second 1.7e308, giving about 2.24e308, beyond the largest
    // double of about 1.8e308. The infinite sum is replaced by 0, and the samples after it stay
    // finite.
    Stereo s = impulse(kBeat + 10, 0, 1.7e308);
    s.left[kBeat] = s.right[kBeat] = 1.7e308;
    runBlocks(d, s);
    EXPECT_EQ(s.left[kBeat], 0.0);
    EXPECT_EQ(s.right[kBeat], 0.0);
    EXPECT_TRUE(allFinite(s));
}

TEST(TempoDelay, BypassChangesNothing)
{
    TempoDelay a, b;
    for (TempoDelay* d : {&a, &b}) {
        resetAt(*d);
        d->setAmount(0.7);
        d->setFeedback(0.6);
    }
    // Both units have equal settings and differ in this flag alone; equal output shows that
    // process does not act on it. The 30000 samples reach past the first echo, so wet signal is
    // compared as well.
    b.setBypass(true);
    Stereo sa = Stereo::both(TestSignals::whiteNoise(30000, 1.0, 5));
    Stereo sb = sa;
    runBlocks(a, sa);
    runBlocks(b, sb);
    EXPECT_EQ(sa.left, sb.left);
    EXPECT_EQ(sa.right, sb.right);
}

TEST(TempoDelay, SampleRateOutsideTheRangeIsIgnored)
{
    for (double bad : {500.0, 1000000.0, 0.0, kNaN, -44100.0, kInf}) {
        TempoDelay d;
        resetAt(d);
        d.setSampleRate(bad);
        EXPECT_EQ(d.getLineLength(), 176401) << bad;
        EXPECT_EQ(d.getSampleRate(), kRate) << bad;
        EXPECT_EQ(d.getCurrentDelayLeft(), 22050.0) << bad;
        EXPECT_EQ(d.getCrossfadeLength(), 882) << bad;
    }
    struct Row {
        double rate;
        int line, crossfade;
    };
    // Both ends of the accepted range are valid, and the sizes scale with the rate: 4 · 1000 + 1 =
    // 4001 samples of line and 0.02 · 1000 = 20 of crossfade.
    for (const Row& row : {Row{1000.0, 4001, 20}, Row{768000.0, 3072001, 15360}}) {
        TempoDelay d;
        resetAt(d, row.rate);
        EXPECT_EQ(d.getLineLength(), row.line);
        EXPECT_EQ(d.getCrossfadeLength(), row.crossfade);
        EXPECT_EQ(d.getCurrentDelayLeft(), 0.5 * row.rate);
    }
}

TEST(TempoDelay, ProcessDoesNotAllocateAcrossTempoChangesAndGlides)
{
    TempoDelay d;
    resetAt(d);
    d.setAmount(0.5);
    Stereo s = Stereo::both(TestSignals::whiteNoise(20000, 1.0, 9));
    AllocCounter::Scope scope;
    runBlocks(d, s, kBlock, [&](int start) {
        // The tempo flips every 512 samples, less than the 882 of a crossfade, so new delays also
        // arrive while one is still running.
        d.setTempo(start % 1024 < 512 ? 120.0 : 121.0);
        d.setAmount(start % 2048 < 1024 ? 0.2 : 0.9);
    });
    EXPECT_EQ(scope.stop(), 0u);
}
