/*
 * Renders sines and noise through whole FilterUnit objects and checks the sound against four kinds
 * of reference: measured tone levels, sox, bare filter designs and twin units. Units come fresh
 * from makeUnit(), get their settings first and then process audio in place through run() or
 * process(), so parameter glides and filter state belong to one case. Comparisons are bit for bit
 * where two paths must do the same arithmetic, and use a tolerance where rounding or an outside
 * reference comes in. The later tests cover the bypass fade and sample rates too low for the
 * requested cutoff.
 */
#include "FilterUnitRig.h"
#include "SoxTools.h"
#include "TempDir.h"
#include "TestSignals.h"
#include "WaveBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace Kraxwerke;
using namespace FilterUnitRig;

namespace {

// Used as a marker, not a level: a table entry equal to it turns the check into an upper bound.
// The exact comparison with == works because the constant is copied into the table unchanged.
constexpr double kBelow60 = -1000.0; // marks "below −60 dB"

struct ResponseRow {
    int type;
    double at100, at1k, at5k;
};

// The level each type gives three tones with cutoff 1000 Hz and resonance 0.5.
constexpr ResponseRow kResponses[] = {
    {0, +0.04, 0.00, -28.53},     {1, -39.99, 0.00, +0.16},    {2, -19.95, +2.98, -14.10},
    {3, -0.02, kBelow60, -0.09},  {4, +0.09, +14.86, -28.37},  {5, -39.94, +14.86, +0.32},
    {6, +0.09, +11.84, -57.06},   {7, kBelow60, +11.84, +0.31}, {8, -50.75, -6.00, -5.51},
    {9, kBelow60, -6.00, -4.03},  {10, -5.87, -6.00, -39.29},  {11, -5.48, -6.00, kBelow60},
    {12, kBelow60, 0.00, kBelow60}, {13, 0.00, -37.34, 0.00},
};

TEST(FilterEffectUnitResponse, EachTypeInEitherSlotSoundsAsItsName)
{
    constexpr double kAmplitude = 0.1;
    // Must stay in the order of the at100, at1k and at5k columns, because both are read with the
    // same index k. Half a second holds 50, 500 and 2500 whole cycles of these tones, so they do
    // not leak into each other's measurement.
    constexpr double kTones[] = {100.0, 1000.0, 5000.0};
    constexpr int kHalfSecond = int(kRate / 2);
    std::vector<double> input(2 * kHalfSecond);
    for (double hz : kTones) {
        const std::vector<double> s = TestSignals::sine(2 * kHalfSecond, hz, kRate, kAmplitude);
        for (size_t i = 0; i < input.size(); ++i)
            input[i] += s[i];
    }
    for (const ResponseRow& row : kResponses) {
        for (int slot : {1, 2}) {
            SCOPED_TRACE(testing::Message() << FilterUti::getFilterModeText(static_cast<Types::eFilterType>(row.type))
                                            << " in slot " << slot);
            auto u = makeUnit();
            u->setCutoff(1000.0);
            u->setRezo(0.5);
            // Mix 0 lets only filter 1 through and mix 1 only filter 2, so the type left in the
            // other slot does not show in the levels.
            if (slot == 1) {
                u->setFilterType1(sel(row.type));
                u->setFilterMix(0.0);
            } else {
                u->setFilterType2(sel(row.type));
                u->setFilterMix(1.0);
            }
            Stereo s = Stereo::of(input);
            run(*u, s);
            const double expected[] = {row.at100, row.at1k, row.at5k};
            for (int k = 0; k < 3; ++k) {
                // Only the second half is measured; the first half second gives the parameter
                // glides and the filters' own transients time to die away.
                const double db = toneDb(s.left, kHalfSecond, kHalfSecond, kTones[k], kRate, kAmplitude);
                SCOPED_TRACE(kTones[k]);
                if (expected[k] == kBelow60)
                    EXPECT_LT(db, -60.0);
                else
                    EXPECT_NEAR(db, expected[k], 0.05);
            }
            // Both channels get the same input, so equal coefficients and separate state must give
            // identical samples.
            EXPECT_EQ(s.right, s.left);
        }
    }
}

// ---------------------------------------------------------------------------

// The cutoff and resonance laws, wired through the unit, against sox's
// cookbook biquads. sox holds samples as 32-bit integers, hence 1e-8.
TEST(FilterEffectUnitSox, LawsMatchSoxBiquads)
{
    if (!SoxTools::haveSox())
        GTEST_SKIP() << "sox is not installed";
    // Each row pairs a resonance setting with the Q or width it must produce. For the RBJ low-pass
    // and high-pass, 0.25 gives Q 0.25 and 0.5 gives Q 1, a factor of four per quarter turn. The
    // two 24 dB sections of type 7 appear as two chained highpass effects, of which only the
    // second follows the resonance.
    struct Row {
        int type;
        double cutoffHz;
        double rezo;
        const char* effects;
    };
    const Row rows[] = {
        {0, 1000.0, 0.5, "lowpass -2 1000 1q"},
        {1, 1000.0, 0.25, "highpass -2 1000 0.25q"},
        {2, 1000.0, 0.5, "bandpass -c 1000 1o"},
        {3, 1000.0, 0.5, "bandreject 1000 1o"},
        {4, 2500.0, 0.25, "lowpass -2 2500 1.9129126073623883q"},
        {7, 300.0, 0.3, "highpass -2 300 0.7071q highpass -2 300 2.4434671708797584q"},
    };
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    // The low level leaves headroom for resonant gain, since sox clips at full scale and a clipped
    // reference would no longer match.
    const std::vector<double> input = TestSignals::whiteNoise(int(kRate), 0.1, 31);
    const std::string in = dir.file("in.raw");
    const std::string out = dir.file("out.raw");
    // Raw samples carry no header, so the command line has to repeat the format, rate and channel
    // count.
    writeFile(in, WaveBytes::f64(input));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.effects);
        const std::string cmd = "sox -t f64 -r 44100 -c 1 " + SoxTools::quote(in) + " -t f64 " + SoxTools::quote(out) +
                                " " + row.effects;
        // The output file is reused by every row, so a failed command must end the test before an
        // older result is read as the new one.
        ASSERT_TRUE(SoxTools::run(cmd));
        const std::vector<double> expected = SoxTools::readF64(out);
        ASSERT_EQ(expected.size(), input.size());

        auto u = makeUnit();
        u->setFilterMix(0.0);
        u->setFilterType1(sel(row.type));
        u->setCutoff(row.cutoffHz);
        u->setRezo(row.rezo);
        Stereo quiet = Stereo::silence(2048); // the glide ends, no state is left
        run(*u, quiet);
        Stereo s = Stereo::of(input);
        run(*u, s);
        double worst = 0.0;
        for (size_t i = 0; i < input.size(); ++i)
            worst = std::max({worst, std::fabs(s.left[i] - expected[i]), std::fabs(s.right[i] - expected[i])});
        // One step of a 32-bit sample is 2^-31, about 4.7e-10, so the limit allows roughly twenty
        // steps.
        EXPECT_LT(worst, 1e-8);
    }
}

// ---------------------------------------------------------------------------

// Filter 1 is an RBJ low-pass, filter 2 an RBJ high-pass, both at 1000 Hz
// and Q 1; the references are the same designs on their own.
struct BalanceRig {
    std::unique_ptr<FilterUnit> unit = makeUnit();
    Dsp::FilterDesign<Dsp::RBJ::Design::LowPass, 2> lowPass;
    Dsp::FilterDesign<Dsp::RBJ::Design::HighPass, 2> highPass;

    explicit BalanceRig(double mix)
    {
        unit->setFilterType1(sel(Types::kFilterRbjLowPass));
        unit->setFilterType2(sel(Types::kFilterRbjHighPass));
        unit->setCutoff(1000.0);
        unit->setRezo(0.5);
        unit->setFilterMix(mix);
        // The comparisons start at the first input sample, so the unit has to have reached its
        // final cutoff, resonance and mix before a test feeds it anything.
        settle(*unit);
        // Resonance 0.5 corresponds to Q 1 here. No sample rate is set, so the references run at
        // the rate the designs start with, and the unit from makeUnit() has to run at that same
        // rate.
        for (Dsp::Filter* f : {static_cast<Dsp::Filter*>(&lowPass), static_cast<Dsp::Filter*>(&highPass)}) {
            f->setParamById(Dsp::idFrequency, 1000.0);
            f->setParamById(Dsp::idQ, 1.0);
        }
    }

    // Filters a copy of the input in place. The filter keeps its state between calls, so a second
    // call on the same rig would not start from rest; the tests call it once per filter.
    static Stereo reference(Dsp::Filter& f, const std::vector<double>& in)
    {
        Stereo s = Stereo::of(in);
        double* ch[2] = {s.left.data(), s.right.data()};
        f.process(int(in.size()), ch);
        return s;
    }
};

TEST(FilterEffectUnitBalance, MixBlendsTheTwoFilters)
{
    const std::vector<double> input = TestSignals::whiteNoise(8192, 0.5, 5);
    {
        // At mix 0 the output must be filter 1 alone without even a rounding error from the blend.
        // The other two mixes are allowed 1e-12.
        BalanceRig rig(0.0);
        Stereo s = Stereo::of(input);
        run(*rig.unit, s);
        EXPECT_EQ(s.left, BalanceRig::reference(rig.lowPass, input).left); // bit for bit
    }
    {
        BalanceRig rig(1.0);
        Stereo s = Stereo::of(input);
        run(*rig.unit, s);
        const Stereo expected = BalanceRig::reference(rig.highPass, input);
        for (size_t i = 0; i < input.size(); ++i)
            ASSERT_NEAR(s.right[i], expected.right[i], 1e-12) << i;
    }
    {
        // The blend is linear in amplitude: at 0.5 each filter counts half, with no equal-power
        // factor of 0.707.
        BalanceRig rig(0.5);
        Stereo s = Stereo::of(input);
        run(*rig.unit, s);
        const Stereo low = BalanceRig::reference(rig.lowPass, input);
        const Stereo high = BalanceRig::reference(rig.highPass, input);
        for (size_t i = 0; i < input.size(); ++i)
            ASSERT_NEAR(s.left[i], 0.5 * (low.left[i] + high.left[i]), 1e-12) << i;
    }
}

// A balance brought back to 0 must land on 0, not stick on a subnormal value.
TEST(FilterEffectUnitBalance, BalanceBroughtBackToZeroLandsExactlyOnZero)
{
    BalanceRig rig(1.0);
    // Takes the unit out of a temporary rig, whose reference designs are not needed. This twin
    // stays at mix 0 throughout and hears the same noise as the other unit.
    auto twin = std::move(BalanceRig(0.0).unit);
    Stereo loud = Stereo::of(TestSignals::whiteNoise(int(kRate), 0.5, 8));
    Stereo twinLoud = loud;
    run(*rig.unit, loud);
    run(*twin, twinLoud);
    rig.unit->setFilterMix(0.0);
    // Two seconds give the balance time to glide from 1 to 0. A glide that only closes a fraction
    // of the gap at each step needs a final snap to get there exactly.
    Stereo back = Stereo::of(TestSignals::whiteNoise(int(2 * kRate), 0.5, 9));
    Stereo twinBack = back;
    run(*rig.unit, back);
    run(*twin, twinBack);
    EXPECT_EQ(rig.unit->getBalance(), 0.0);
    Stereo after = Stereo::of(TestSignals::whiteNoise(1024, 0.5, 10));
    Stereo twinAfter = after;
    run(*rig.unit, after);
    run(*twin, twinAfter);
    // Bit equality also needs filter 1 to hold the same state in both units, although one of them
    // spent the first second at mix 1.
    EXPECT_EQ(after.left, twinAfter.left);
    EXPECT_EQ(after.right, twinAfter.right);
}

// The state-variable sections hold their cutoff to 20000 Hz.
TEST(FilterEffectUnitBalance, StateVariableLowPassesStopAt20kHz)
{
    const std::vector<double> input = TestSignals::whiteNoise(4096, 0.5, 12);
    for (int type : {4, 6}) {
        SCOPED_TRACE(type);
        Stereo outputs[2];
        const double cutoffs[2] = {21000.0, 20000.0};
        // Nothing is settled beforehand, so the two runs must agree from the first sample on,
        // including any glide towards the cutoff.
        for (int k = 0; k < 2; ++k) {
            auto u = makeUnit();
            u->setFilterType1(sel(type));
            u->setFilterMix(0.0);
            u->setCutoff(cutoffs[k]);
            outputs[k] = Stereo::of(input);
            run(*u, outputs[k]);
        }
        EXPECT_EQ(outputs[0].left, outputs[1].left);
    }
}

// ---------------------------------------------------------------------------

// Three runs on the same input from the start: the unit that is switched
// off, a twin that stays on, and the drive on its own.
struct BypassRig {
    static constexpr double kDrive = 0.5;
    // All three objects must see every block from the start. Only then do their smoothed values
    // and filter states stay in step, so that the twin shows what the unit would play without the
    // bypass.
    std::unique_ptr<FilterUnit> unit = makeUnit();
    std::unique_ptr<FilterUnit> twin = makeUnit();
    Saturator drive{Types::kFuzzyFilterDrive};

    BypassRig()
    {
        drive.init(sharedProvider());
        // The drive on its own has to be configured like the one inside the unit, or the dry side
        // of the fade would not match within 1e-12.
        drive.setDryWetThreshold(Saturator::kFastDryWetThreshold);
        for (FilterUnit* u : {unit.get(), twin.get()}) {
            u->setCutoff(800.0);
            u->setRezo(0.4);
            u->setFilterMix(0.3);
            u->getInputDrive().setAmount(kDrive);
        }
        drive.setAmount(kDrive);
    }

    // One block through all three; returns {unit, twin, drive} outputs.
    std::array<Stereo, 3> block(const std::vector<double>& in)
    {
        std::array<Stereo, 3> out{Stereo::of(in), Stereo::of(in), Stereo::of(in)};
        const int n = int(in.size());
        double* a[2] = {out[0].left.data(), out[0].right.data()};
        double* b[2] = {out[1].left.data(), out[1].right.data()};
        double* c[2] = {out[2].left.data(), out[2].right.data()};
        unit->process(a, n);
        twin->process(b, n);
        drive.process(c, n);
        return out;
    }
};

TEST(FilterEffectUnitBypass, FadesBetweenDrivenInputAndFilteredOutput)
{
    BypassRig rig;
    const std::vector<double> input = TestSignals::whiteNoise(64 * 200, 0.8, 21);
    // Cuts out block b of 64 samples. The test uses 53 of the 200 blocks: 40 before the switch, 8
    // for the fade, 4 faded out and 1 after switching on.
    auto chunk = [&](int b) { return std::vector<double>(input.begin() + 64 * b, input.begin() + 64 * (b + 1)); };
    int b = 0;
    for (; b < 40; ++b)
        rig.block(chunk(b));
    rig.unit->setBypass(true);
    int k = 0;
    for (; rig.unit->getFadeValue() > 0.0; ++b) {
        const auto out = rig.block(chunk(b));
        for (int i = 0; i < 64; ++i, ++k) {
            // Weight of the filtered signal at sample k after the switch. The first sample already
            // has 0.998, sample 100 has 0.798, and sample 499 reaches 0, where max() holds it. The
            // remaining 12 samples of the eighth block are pure driven input.
            const double f = std::max(0.0, 0.998 - 0.002 * k);
            ASSERT_NEAR(out[0].left[i], (1.0 - f) * out[2].left[i] + f * out[1].left[i], 1e-12) << k;
            ASSERT_NEAR(out[0].right[i], (1.0 - f) * out[2].right[i] + f * out[1].right[i], 1e-12) << k;
        }
    }
    EXPECT_EQ(k, 512); // the fade ends within the eighth block
    // Faded out: the block passes untouched and the drive stands still.
    rig.unit->getInputDrive().setAmount(1.0);
    // Read after the new target of 1.0 is set. The smoothing now has somewhere to go, so a drive
    // that still ran during the next four blocks would move these values.
    const double amount = rig.unit->getInputDrive().getSmoothedAmount();
    const double factor = rig.unit->getInputDrive().getSmoothedFactor();
    for (int i = 0; i < 4; ++i, ++b) {
        const auto out = rig.block(chunk(b));
        // The expected signal is the raw input, not the driven one: once the fade value is 0 the
        // drive is left out as well.
        EXPECT_EQ(out[0].left, chunk(b));
        EXPECT_EQ(out[0].right, chunk(b));
    }
    EXPECT_EQ(rig.unit->getInputDrive().getSmoothedAmount(), amount);
    EXPECT_EQ(rig.unit->getInputDrive().getSmoothedFactor(), factor);
    // Switched on again, it fades back in from the first step.
    rig.unit->setBypass(false);
    // The switch itself moves the fade one step, before any audio is processed. The next 64
    // samples take it to 0.130.
    EXPECT_DOUBLE_EQ(rig.unit->getFadeValue(), 0.002);
    const auto out = rig.block(chunk(b));
    EXPECT_NE(out[0].left, chunk(b));
    EXPECT_NEAR(rig.unit->getFadeValue(), 0.002 + 64 * 0.002, 1e-12);
}

// ---------------------------------------------------------------------------

// Rates where 21000 Hz lies above half the rate.
TEST(FilterEffectUnitLimits, EveryTypeStaysFiniteAtLowRates)
{
    // Half the rate is 16000 and 11025 Hz here, so a cutoff of 21000 Hz cannot be designed as
    // asked.
    for (double rate : {32000.0, 22050.0}) {
        const std::vector<double> input = TestSignals::whiteNoise(int(rate), 1.0, 44);
        for (int type = 0; type < Types::kNumFilterTypes; ++type) {
            for (int slot : {1, 2}) {
                for (double rezo : {0.0, 0.5, 1.0}) {
                    for (double cutoff : {21000.0, 20.0}) {
                        SCOPED_TRACE(testing::Message() << rate << " Hz, type " << type << ", slot " << slot
                                                        << ", rezo " << rezo << ", cutoff " << cutoff);
                        auto u = makeUnit(rate);
                        if (slot == 1) {
                            u->setFilterType1(sel(type));
                            u->setFilterMix(0.0);
                        } else {
                            u->setFilterType2(sel(type));
                        }
                        u->setCutoff(cutoff);
                        u->setRezo(rezo);
                        Stereo s = Stereo::of(input);
                        run(*u, s, 512);
                        // The test for finite values is needed because std::max(peak, y) keeps
                        // peak when y is NaN, which would hide the broken sample.
                        double peak = 0.0; // a NaN shows as infinity
                        for (size_t i = 0; i < input.size(); ++i)
                            for (double y : {s.left[i], s.right[i]})
                                peak = std::max(peak, std::isfinite(y) ? std::fabs(y) : HUGE_VAL);
                        // Allows 40 dB of gain over full-scale noise, enough for strong resonance
                        // while a growing output still fails.
                        ASSERT_LE(peak, 100.0);
                    }
                }
            }
        }
    }
}

TEST(FilterEffectUnitLimits, DesignsAskedAboveHalfTheRateStillSoundRight)
{
    // The cutoff of 21000 Hz is held to 0.49 times the rate, which gives the 15680 and 10804.5 Hz
    // named in the rows. Resonance 0 gives the RBJ low-pass its Q of 0.0625, so it already falls
    // off well below the cutoff.
    struct Row {
        double rate;
        int type;
        double hz;
        double expectedDb;
        double tolerance;
    };
    const Row rows[] = {
        {32000.0, 0, 10000.0, -1.94, 0.05},  // the design at 15680 Hz, Q 0.0625
        {22050.0, 0, 10000.0, -11.00, 0.05}, // at 10804.5 Hz
        {32000.0, 12, 15450.0, -0.01, 0.05}, // the band keeps its width under the limit
        {32000.0, 12, 10000.0, -46.3, 0.1},
        {32000.0, 13, 10000.0, 0.00, 0.02},
    };
    constexpr double kAmplitude = 0.1;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.rate << " Hz, type " << row.type << ", " << row.hz << " Hz");
        auto u = makeUnit(row.rate);
        u->setFilterType1(sel(row.type));
        u->setFilterMix(0.0);
        u->setRezo(0.0);
        u->setCutoff(21000.0);
        // Half a second again, skipped first and then measured. It holds a whole number of cycles
        // for each row, for example 7725 at 15450 Hz.
        const int half = int(row.rate / 2);
        Stereo s = Stereo::of(TestSignals::sine(2 * half, row.hz, row.rate, kAmplitude));
        run(*u, s);
        EXPECT_NEAR(toneDb(s.left, half, half, row.hz, row.rate, kAmplitude), row.expectedDb, row.tolerance);
    }
}

} // namespace
