/*
 * Drives a stereo ring modulator through its public calls and checks its output bit for bit, as
 * tone levels in dB, or through its getters. Most cases set the unit up with `running`, feed a
 * buffer through `run` in one or more ranges, and read state between the ranges. Order matters
 * throughout: a frequency or waveform set before the first processed sample takes effect at once,
 * one set later glides, while the amount is smoothed from 0 even on a fresh unit. Tone levels are
 * read only after a settling stretch has been dropped.
 */
#include "AllocCounter.h"
#include "ModulationRig.h"
#include "RingModulator.h"
#include "ToneLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

using Kraxwerke::RingModulator;
using namespace ModulationRig;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The 2 ms glide at 44100 Hz.
const double kGlide = std::exp(-1.0 / 88.2);
constexpr int kSecond = 44100;

// The left channel of a DC input of 1 after `settle` samples: the carrier,
// through both filters, for one second.
std::vector<double> carrierOf(RingModulator& unit, int settle, double rate = kRate)
{
    // One second beyond the settling part, so a tone of whole hertz fits a whole number of cycles
    // into the measured stretch.
    Stereo s(settle + static_cast<int>(rate), 1.0);
    run(unit, s);
    return std::vector<double>(s.l.begin() + settle, s.l.end());
}

// The unit has processed nothing yet, so its carrier already sits at the target, but the smoothed
// amount is still 0 and has to rise during the first samples.
RingModulator running(double frequency, double amount)
{
    RingModulator unit;
    unit.setFrequency(frequency);
    unit.setAmount(amount);
    return unit;
}

} // namespace

TEST(RingModulator, ConstructionValues)
{
    RingModulator unit;
    EXPECT_EQ(RingModulator::kMaxRingRate, 4000.0);
    EXPECT_EQ(unit.getMaxFrequency(), 4000.0);
    EXPECT_EQ(unit.getFrequency(), 0.1);
    EXPECT_EQ(unit.getAmount(), 0.0);
    EXPECT_EQ(unit.getWaveform(), 0.0);
    EXPECT_STREQ(unit.getWaveformText(), "Sine");
    EXPECT_EQ(unit.getSmoothedAmount(), 0.0);
    // 0.1 of the 4000 Hz maximum.
    EXPECT_EQ(unit.getCarrierFrequencyHz(), 400.0);
    EXPECT_EQ(unit.getTargetFrequencyHz(), 400.0);
    EXPECT_EQ(unit.getWeights(), (std::array<double, 5>{1, 0, 0, 0, 0}));
    // A full fade takes 1 / 0.002 = 500 samples at 44100 Hz.
    EXPECT_EQ(unit.getOwnFadeStep(), 0.002);
    EXPECT_FALSE(unit.hasStartedProcessing());
    EXPECT_EQ(unit.getFadeValue(), 1.0);
    EXPECT_FALSE(unit.isBypassed());
    // f, 2f and 4f at four times the rate.
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(unit.getOscillator(i).getdt(), 400.0 * (1 << i) / 176400.0) << i;
}

// Every section comes from the design (a design of fewer sections would
// leave one at its default), and the gain was copied with them.
TEST(RingModulator, AntiAliasFilterCopiesTheDesign)
{
    RingModulator unit;
    for (int i = 0; i < RingModulator::kNumSections; ++i)
        EXPECT_NE(unit.getSection(i), Dsp::Biquad{}) << i;

    RingModulator::FilterMemory state{};
    double y = 0.0;
    // Feeding a constant 1 long enough leaves only the filter's gain at 0 Hz: 0.99885 is about
    // -0.01 dB, which a wrong or missing overall gain would shift.
    for (int i = 0; i < 20000; ++i)
        y = unit.filterSample(1.0, state);
    EXPECT_NEAR(y, 0.9988493699365052, 1e-9);

    // 0.47 of the unit's rate at the fourfold rate; a whole second of it.
    const double rate = 4.0 * kRate;
    // 0.1175 * 176400 = 20727 Hz, the same as 0.47 * 44100.
    const double hz = 0.1175 * rate;
    // Clears the memory left by the constant input, so its decay does not leak into the stop-band
    // reading.
    state = {};
    std::vector<double> out;
    for (int i = 0; i < 4096 + static_cast<int>(rate); ++i) {
        const double v = unit.filterSample(std::sin(2.0 * std::numbers::pi * hz * i / rate), state);
        // The first 4096 outputs hold the filter's onset, which would hide a level as low as -75
        // dB.
        if (i >= 4096)
            out.push_back(v);
    }
    EXPECT_LE(ToneLevel::db(out, hz, rate), -75.0);
}

TEST(RingModulator, InvalidBuffersChangeNothing)
{
    // With an amount of 1 a single processed sample would lift the smoothed amount above 0, so the
    // last check notices even one.
    RingModulator unit = running(1.0, 1.0);
    double l[4] = {1, 1, 1, 1};
    double* half[2] = {l, nullptr};
    double* full[2] = {l, l};
    unit.process(nullptr, 4);
    unit.process(half, 4);
    unit.process(full, 0);
    unit.process(full, -1);
    EXPECT_FALSE(unit.hasStartedProcessing());
    EXPECT_EQ(unit.getSmoothedAmount(), 0.0);
}

TEST(RingModulator, AmountZeroIsBitTransparent)
{
    RingModulator unit = running(1.0, 0.0);
    // Non-finite samples are planted because even 0 * NaN or 0 * infinity gives NaN: the dry path
    // must leave them out of the arithmetic. The comparison is by bits since NaN does not equal
    // itself.
    Stereo in = noise(10 * kBlock);
    in.l[3] = kNaN;
    in.r[40] = kInf;
    in.l[200] = -kInf;
    Stereo out = in;
    run(unit, out);
    EXPECT_TRUE(sameBits(in, out));
}

// While wet is 0 the oscillators, the carrier glide and the weights stand
// still: a unit that waited in silence sounds like a fresh one.
TEST(RingModulator, FrozenWhileSilent)
{
    RingModulator a = running(1.0, 0.0);
    RingModulator b = running(1.0, 1.0);
    a.setWaveform(0.75);
    b.setWaveform(0.75);
    Stereo waited = noise(1000 + 2048, 0.5, 3);
    // Unit a spends 1000 samples at amount 0; b gets no such wait. Any movement of a's phases in
    // that time would show in the comparison below.
    run(a, waited, 0, 1000);
    a.setAmount(1.0);
    run(a, waited, 1000);

    Stereo fresh = noise(1000 + 2048, 0.5, 3);
    Stereo expect(2048);
    // Skips the 1000 samples a has passed through, so b hears exactly the input that a hears from
    // the moment its amount is raised.
    expect.l.assign(fresh.l.begin() + 1000, fresh.l.end());
    expect.r.assign(fresh.r.begin() + 1000, fresh.r.end());
    run(b, expect);

    Stereo got(2048);
    got.l.assign(waited.l.begin() + 1000, waited.l.end());
    got.r.assign(waited.r.begin() + 1000, waited.r.end());
    EXPECT_TRUE(sameBits(expect, got));
}

TEST(RingModulator, FrequencyZeroGoesTransparent)
{
    RingModulator unit = running(1.0, 1.0);
    Stereo settle = noise(4410);
    run(unit, settle);
    ASSERT_EQ(unit.getSmoothedAmount(), 1.0);

    unit.setFrequency(0.0);
    Stereo in = noise(2000, 1.0, 5);
    Stereo out = in;
    int silentFrom = -1;
    for (int i = 0; i < in.size() && silentFrom < 0; ++i) {
        // One sample per call, so the exact sample at which the smoothed amount becomes 0 can be
        // found. If it does not happen, silentFrom stays -1 and the next check fails.
        run(unit, out, i, i + 1);
        if (unit.getSmoothedAmount() == 0.0)
            silentFrom = i + 1;
    }
    // The amount shrinks by 0.9777 per sample, and 0.9777 to the power 1021 is about 1e-10. The
    // smoothed amount is expected to land on exactly 0 around there instead of decaying on.
    EXPECT_NEAR(silentFrom, 1021, 2);
    run(unit, out, silentFrom);
    // Compares from silentFrom - 1, the sample during which the amount reached 0: that one must
    // already be dry.
    EXPECT_TRUE(sameBits(in, out, silentFrom - 1));
}

TEST(RingModulator, FirstSmoothingStep)
{
    RingModulator unit;
    unit.setAmount(1.0);
    Stereo one = noise(1);
    run(unit, one);
    // One step from 0 towards 1 with coefficient 0.9777 covers 0.0223 of the way.
    EXPECT_NEAR(unit.getSmoothedAmount(), 1.0 - 0.9777, 1e-15);
}

// The carrier's level with a DC input: the largest bin at the carrier, within
// the two filters' pass-band ripple.
TEST(RingModulator, CarrierFrequencyHeldInsideThePassBand)
{
    struct Case {
        double rate, carrierHz, levelDb;
    };
    // At 8000 Hz the carrier stops at 0.43 of the rate, 3440 Hz. At 44100 Hz that share would be
    // 18963 Hz, so the 4000 Hz maximum decides.
    for (const Case& c : {Case{44100.0, 4000.0, -0.01}, Case{8000.0, 3440.0, -0.02}}) {
        RingModulator unit;
        unit.setSampleRate(c.rate);
        unit.setFrequency(1.0);
        unit.setAmount(1.0);
        EXPECT_EQ(unit.getTargetFrequencyHz(), c.carrierHz) << c.rate;
        const std::vector<double> out = carrierOf(unit, 4410, c.rate);
        const double level = ToneLevel::db(out, c.carrierHz, c.rate);
        EXPECT_NEAR(level, c.levelDb, 0.03) << c.rate;
        EXPECT_LT(ToneLevel::restDb(out, c.carrierHz, c.rate), level - 60.0) << c.rate;
    }
}

TEST(RingModulator, RateChangeAfterStartHoldsTheCarrier)
{
    RingModulator unit = running(1.0, 1.0);
    Stereo s = noise(256);
    run(unit, s);
    ASSERT_EQ(unit.getCarrierFrequencyHz(), 4000.0);
    unit.setSampleRate(8000.0);
    // The carrier drops at once although the unit has started. A glide down would begin at 4000
    // Hz, which is half the new rate.
    EXPECT_EQ(unit.getCarrierFrequencyHz(), 3440.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(unit.getOscillator(i).getdt(), 3440.0 * (1 << i) / 32000.0) << i;
}

TEST(RingModulator, FrequencyJumpsBeforeStartAndGlidesAfter)
{
    RingModulator before = running(0.5, 1.0);
    EXPECT_EQ(before.getCarrierFrequencyHz(), 2000.0);
    EXPECT_DOUBLE_EQ(before.getOscillator(2).getdt(), 8000.0 / 176400.0);

    RingModulator after = running(0.25, 1.0);
    Stereo s = noise(kBlock + static_cast<int>(kRate));
    // The first block marks the unit as started; the carrier was at its target of 1000 Hz before
    // it and stays there.
    run(after, s, 0, kBlock);
    ASSERT_NEAR(after.getCarrierFrequencyHz(), 1000.0, 1e-9);
    after.setFrequency(0.5);
    EXPECT_NEAR(after.getCarrierFrequencyHz(), 1000.0, 1e-9);
    run(after, s, kBlock, 2 * kBlock);
    // The distance to the target shrinks by kGlide per sample. After a block of 32 samples 0.6957
    // of the 1000 Hz is left, so the carrier is near 1304.3 Hz.
    EXPECT_NEAR(after.getCarrierFrequencyHz(), 2000.0 - 1000.0 * std::pow(kGlide, kBlock), 1e-9);
    run(after, s, 2 * kBlock);
    EXPECT_NEAR(after.getCarrierFrequencyHz(), 2000.0, 1e-6);
}

TEST(RingModulator, WeightsJumpBeforeStartAndGlideAfter)
{
    RingModulator before = running(0.25, 1.0);
    before.setWaveform(0.5);
    EXPECT_EQ(before.getWeights(), (std::array<double, 5>{0, 0, 1, 0, 0}));

    RingModulator after = running(0.25, 1.0);
    Stereo s = noise(2 * kBlock);
    run(after, s, 0, kBlock);
    after.setWaveform(0.5);
    // The setter moves only the target; the weights themselves change while samples are processed.
    EXPECT_EQ(after.getWeights()[0], 1.0);
    run(after, s, kBlock);
    EXPECT_NEAR(after.getWeights()[0], std::exp(-32.0 / 88.2), 1e-12);
    EXPECT_NEAR(after.getWeights()[0], 0.695717, 1e-6);
    // What the old waveform loses the new one gains, 1 - 0.695717 = 0.304283, so the sum stays 1
    // and a waveform not involved in the change stays at exactly 0.
    EXPECT_NEAR(after.getWeights()[2], 0.304283, 1e-6);
    EXPECT_EQ(after.getWeights()[1], 0.0);
}

// DC input shows the carrier; levels of its first four harmonics at 1 kHz.
TEST(RingModulator, CarrierShapes)
{
    constexpr double kQuiet = 1.0; // marks "at most -80 dB"
    struct Case {
        double selector;
        const char* text;
        double levels[4];
    };
    // The levels follow from the series, less about 0.02 dB for the two filters. The pulse is a
    // square with 4 / (pi n) on odd harmonics, 2.10 dB for the first. The saw has 2 / (pi n),
    // -3.92 dB for the first. Sine2 is half of f plus half of 2f, and Sine3 is 0.3 each of f, 2f
    // and 4f, -10.46 dB, which leaves the third harmonic empty.
    const Case cases[] = {
        {0.0, "Sine", {-0.02, kQuiet, kQuiet, kQuiet}},
        {0.25, "Pulse", {2.08, kQuiet, -7.46, kQuiet}},
        {0.5, "Saw", {-3.94, -9.96, -13.48, -15.99}},
        {0.75, "Sine2", {-6.04, -6.04, kQuiet, kQuiet}},
        {1.0, "Sine3", {-10.48, -10.47, kQuiet, -10.47}},
    };
    for (const Case& c : cases) {
        RingModulator unit = running(0.25, 1.0);
        unit.setWaveform(c.selector);
        EXPECT_STREQ(unit.getWaveformText(), c.text);
        const std::vector<double> out = carrierOf(unit, 8192);
        for (int h = 0; h < 4; ++h) {
            const double level = ToneLevel::db(out, 1000.0 * (h + 1), kRate);
            if (c.levels[h] == kQuiet)
                EXPECT_LE(level, -80.0) << c.text << " harmonic " << h + 1;
            else
                EXPECT_NEAR(level, c.levels[h], 0.05) << c.text << " harmonic " << h + 1;
        }
    }
}

// Once the pulse has faded out of a glide, the blends still read the sine.
TEST(RingModulator, Sine2AfterAGlideFromPulse)
{
    RingModulator unit = running(0.25, 1.0);
    unit.setWaveform(0.25);
    Stereo start(kBlock, 1.0);
    run(unit, start);
    unit.setWaveform(0.75);
    // A second of settling lets the weights land exactly on 0 and 1, which the comparison below
    // demands.
    const std::vector<double> out = carrierOf(unit, kSecond);
    ASSERT_EQ(unit.getWeights(), (std::array<double, 5>{0, 0, 0, 1, 0}));
    EXPECT_NEAR(ToneLevel::db(out, 1000.0, kRate), -6.04, 0.05);
    EXPECT_NEAR(ToneLevel::db(out, 2000.0, kRate), -6.04, 0.05);
    EXPECT_LE(ToneLevel::db(out, 3000.0, kRate), -80.0);
}

TEST(RingModulator, WaveformSelector)
{
    struct Case {
        double x;
        double stored;
        const char* text;
    };
    // The selector snaps to the nearest quarter, with halves going up: 0.125 * 4 = 0.5 becomes 1,
    // stored as 0.25, while 0.1 * 4 = 0.4 becomes 0. Finite values outside 0 to 1 are held at the
    // ends.
    const Case cases[] = {
        {0.1, 0.0, "Sine"}, {0.125, 0.25, "Pulse"}, {0.3, 0.25, "Pulse"}, {0.5, 0.5, "Saw"},
        {0.75, 0.75, "Sine2"}, {2.0, 1.0, "Sine3"}, {-1.0, 0.0, "Sine"},
    };
    for (const Case& c : cases) {
        RingModulator unit;
        unit.setWaveform(c.x);
        EXPECT_EQ(unit.getWaveform(), c.stored) << c.x;
        EXPECT_STREQ(unit.getWaveformText(), c.text) << c.x;
    }
    RingModulator unit;
    unit.setWaveform(0.5);
    // Infinity is ignored like NaN, not held at an end as 2.0 is.
    for (double bad : {kNaN, kInf, -kInf}) {
        unit.setWaveform(bad);
        EXPECT_EQ(unit.getWaveform(), 0.5);
    }
}

TEST(RingModulator, SettersHoldTheirRangeAndIgnoreNonFinite)
{
    RingModulator unit;
    unit.setFrequency(2.0);
    unit.setAmount(-1.0);
    EXPECT_EQ(unit.getFrequency(), 1.0);
    EXPECT_EQ(unit.getAmount(), 0.0);
    unit.setFrequency(0.5);
    unit.setAmount(0.5);
    for (double bad : {kNaN, kInf, -kInf}) {
        unit.setFrequency(bad);
        unit.setAmount(bad);
        unit.setMaxFrequency(bad);
    }
    // Zero and negative maxima are ignored and not clamped, so the 4000 Hz from construction
    // survives.
    unit.setMaxFrequency(0.0);
    unit.setMaxFrequency(-5.0);
    EXPECT_EQ(unit.getFrequency(), 0.5);
    EXPECT_EQ(unit.getAmount(), 0.5);
    EXPECT_EQ(unit.getMaxFrequency(), 4000.0);
    EXPECT_EQ(unit.getCarrierFrequencyHz(), 2000.0);

    RingModulator halved = running(1.0, 1.0);
    halved.setMaxFrequency(2000.0);
    EXPECT_EQ(halved.getMaxFrequency(), 2000.0);
    EXPECT_EQ(halved.getCarrierFrequencyHz(), 2000.0);
    EXPECT_EQ(halved.getTargetFrequencyHz(), 2000.0);
}

// The sum product of an 18.5 kHz input and a 4 kHz carrier lies above half
// the rate; multiplied at the base rate it would fold back to 21.6 kHz.
TEST(RingModulator, SumProductDoesNotAlias)
{
    const int settle = 8192;
    const int n = settle + static_cast<int>(kRate);
    RingModulator unit = running(1.0, 1.0);
    Stereo s = sine(n, 18500.0);
    run(unit, s);
    const std::vector<double> out(s.l.begin() + settle, s.l.end());
    // A product of two sines splits into the difference and the sum at half amplitude each, -6.02
    // dB. The difference here is 18500 - 4000 = 14500 Hz.
    EXPECT_NEAR(ToneLevel::db(out, 14500.0, kRate), -6.02, 0.05);
    EXPECT_LE(ToneLevel::db(out, 21600.0, kRate), -70.0);
    // The carrier has no constant part, so at full amount the input's own frequency must vanish.
    EXPECT_LE(ToneLevel::db(out, 18500.0, kRate), -70.0);

    // The same product at the base rate, as a control: it shows that the measurement would find
    // the folded tone at 44100 - 22500 = 21600 Hz if it were there.
    std::vector<double> naive(static_cast<size_t>(kRate));
    for (int i = 0; i < static_cast<int>(kRate); ++i)
        naive[i] = std::sin(2.0 * std::numbers::pi * 18500.0 * i / kRate)
            * std::sin(2.0 * std::numbers::pi * 4000.0 * i / kRate);
    EXPECT_NEAR(ToneLevel::db(naive, 21600.0, kRate), -6.02, 0.05);
}

TEST(RingModulator, FadeContinuesFromWhereItIs)
{
    RingModulator unit = running(1.0, 1.0);
    Stereo s = noise(200);
    unit.setBypass(true);
    EXPECT_EQ(unit.getFadeValue(), 1.0);
    // 100 samples at 0.002 each take the fade from 1 to 0.8.
    run(unit, s, 0, 100);
    EXPECT_NEAR(unit.getFadeValue(), 0.8, 1e-12);

    // Asking for the bypass again must not restart the fade.
    unit.setBypass(true);
    EXPECT_TRUE(unit.isBypassed());
    EXPECT_NEAR(unit.getFadeValue(), 0.8, 1e-12);

    unit.setBypass(false);
    EXPECT_FALSE(unit.isBypassed());
    EXPECT_NEAR(unit.getFadeValue(), 0.8, 1e-12);
    // Back up from 0.8: 50 samples add 0.1.
    run(unit, s, 100, 150);
    EXPECT_NEAR(unit.getFadeValue(), 0.9, 1e-12);
    // The base's step is never used here.
    EXPECT_EQ(unit.getFadeStep(), 0.002);
}

TEST(RingModulator, FadeLastsTheSameTimeAtEveryRate)
{
    RingModulator unit = running(1.0, 1.0);
    unit.setSampleRate(88200.0);
    // Twice the rate, half the step: 1000 samples at 88200 Hz last as long as 500 at 44100 Hz,
    // about 11.3 ms.
    EXPECT_EQ(unit.getOwnFadeStep(), 0.001);
    Stereo in = noise(4000);
    Stereo out = in;
    // Lets the amount rise fully first, so the closing fade starts from an audible effect.
    run(unit, out, 0, 2000);
    unit.setBypass(true);
    int closedAt = -1;
    for (int i = 2000; i < in.size() && closedAt < 0; ++i) {
        run(unit, out, i, i + 1);
        if (unit.getFadeValue() == 0.0)
            closedAt = i + 1;
    }
    EXPECT_EQ(closedAt - 2000, 1000);
    run(unit, out, closedAt);
    EXPECT_TRUE(sameBits(in, out, closedAt - 1));
}

TEST(RingModulator, InvalidSampleRatesChangeNothing)
{
    RingModulator unit = running(1.0, 0.0);
    unit.setSampleRate(48000.0);
    // 0.5 is positive and 1e308 is finite, yet both must be refused; four times 1e308 would
    // overflow to infinity at the fourfold rate.
    for (double bad : {0.0, -1.0, 0.5, kNaN, kInf, 1e308}) {
        unit.setSampleRate(bad);
        EXPECT_EQ(unit.getSampleRate(), 48000.0) << bad;
        EXPECT_EQ(unit.getTargetFrequencyHz(), 4000.0) << bad;
        EXPECT_EQ(unit.getOwnFadeStep(), 0.002 * 44100.0 / 48000.0) << bad;
        EXPECT_DOUBLE_EQ(unit.getOscillator(0).getdt(), 4000.0 / 192000.0) << bad;
    }
    // The amount smoother kept its 48 kHz coefficient.
    unit.setAmount(1.0);
    Stereo one = noise(1);
    run(unit, one);
    // Raising 0.9777 to 44100 / 48000 keeps the smoothing time in seconds the same. The first step
    // is then about 0.0205, not the 0.0223 of 44100 Hz.
    EXPECT_NEAR(unit.getSmoothedAmount(), 1.0 - std::pow(0.9777, 44100.0 / 48000.0), 1e-15);
}

TEST(RingModulator, NonFiniteInputDoesNotStick)
{
    RingModulator unit = running(1.0, 1.0);
    Stereo s = noise(4096);
    // The two faults hit different channels at different times, so each channel has to recover by
    // itself.
    const int nanAt = 500, infAt = 3000;
    s.l[nanAt] = kNaN;
    s.r[infAt] = kInf;
    run(unit, s);
    for (int i = 0; i < s.size(); ++i) {
        if (i == nanAt || i == infAt)
            continue;
        // Only the faulty sample itself may be non-finite. A recursive filter that took NaN into
        // its memory would return it for every later sample.
        ASSERT_TRUE(std::isfinite(s.l[i]) && std::isfinite(s.r[i])) << i;
    }
}

TEST(RingModulator, ProcessDoesNotAllocate)
{
    RingModulator unit = running(1.0, 1.0);
    Stereo s = noise(64 * kBlock);
    // Counting starts after the unit and the buffer exist, so their own allocations stay out of
    // it.
    AllocCounter::Scope scope;
    for (int b = 0; b < 64; ++b) {
        // Steps through all five waveforms, a new one each block, so the weights are still gliding
        // when the next change comes.
        unit.setWaveform(0.25 * (b % 5));
        // Toggles the bypass at blocks 8, 24, 40 and 56. The 16 blocks between are 512 samples,
        // just enough for a 500-sample fade to finish, so open, fading and closed states are all
        // covered.
        if (b % 16 == 8)
            unit.setBypass(!unit.isBypassed());
        run(unit, s, b * kBlock, (b + 1) * kBlock);
    }
    EXPECT_EQ(scope.stop(), 0u);
}
