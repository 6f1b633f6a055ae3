/*
 * Checks the gains, glides, captions and input handling of Equalizer, and the gains of Eq4Band, by
 * measuring what comes out of them. Most tests reset a unit, set its amounts, run a known signal
 * through it in blocks and compare the settled level or the samples themselves. Amounts are not
 * decibels: the gains asserted here lie on a line of 48 dB per unit with 0 dB at 0.5. Since a new
 * amount glides in, a measurement of steady gain has to let the unit run first.
 */
#include "AllocCounter.h"
#include "Eq4Band.h"
#include "EqDelayTestSupport.h"
#include "Equalizer.h"
#include "NumberText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using Kraxwerke::Eq4Band;
using Kraxwerke::Equalizer;
using namespace EqDelayTest;

namespace {

constexpr double kNyquistHz = 0.5 * kRate;
// 10^(24/20), the linear gain of an amount of 1.0.
constexpr double kPlus24dB = 15.848931924611133;
constexpr double kMinus6dB = 0.501187233627272; // 10^(−6/20)

// The block size set here is the largest block the unit will process, so a caller must not run
// longer ones unless it wants them left alone.
template <class Unit>
void resetAt(Unit& u, double rate = kRate, int block = kBlock)
{
    u.setSampleRate(rate);
    u.setBlockSize(block);
    u.reset();
}

// A unit at 44100 Hz with the given amounts set, then its settled gain.
template <class Unit>
double gainWith(const std::function<void(Unit&)>& amounts, double hz)
{
    Unit u;
    resetAt(u);
    amounts(u);
    return settledGain(u, hz);
}

// An explicit 0.5 is needed for a flat response: a fresh unit cuts bass and high by 6 dB until its
// amounts are set.
void neutral(Equalizer& eq)
{
    eq.setBassAmount(0.5);
    eq.setMidAmount(0.5);
    eq.setHighAmount(0.5);
}

// Settles on 1 s of noise, then compares the next 4096 samples with the input.
template <class Unit>
void expectIdentity(Unit& u)
{
    const int settle = 44100;
    const std::vector<double> l = TestSignals::whiteNoise(settle + 4096, 1.0, 31);
    // A different seed per channel makes a swap or mix of left and right show up.
    const std::vector<double> r = TestSignals::whiteNoise(settle + 4096, 1.0, 32);
    Stereo s = Stereo::fromChannels(l, r);
    runBlocks(u, s);
    for (int i = settle; i < s.size(); ++i) {
        ASSERT_NEAR(s.left[std::size_t(i)], l[std::size_t(i)], 1e-12) << i;
        ASSERT_NEAR(s.right[std::size_t(i)], r[std::size_t(i)], 1e-12) << i;
    }
}

std::string caption(double gainDb)
{
    char text[32];
    Kraxwerke::NumberText::formatFixed(text, sizeof text, gainDb, 1);
    return std::string(text) + "dB";
}

} // namespace

TEST(Equalizer, FreshUnitCutsBassAndHighBySixDecibels)
{
    for (double hz : {0.0, kNyquistHz}) {
        Equalizer eq;
        resetAt(eq);
        Stereo s = Stereo::both(tone(44100, hz, 0.001));
        runBlocks(eq, s);
        // At Nyquist the tone changes sign on every sample, so only the magnitude of the last one
        // is compared: 0.001 · 0.501 at either frequency.
        EXPECT_NEAR(std::abs(s.left.back()), 0.001 * kMinus6dB, 1e-9) << hz;
        EXPECT_NEAR(std::abs(s.right.back()), 0.001 * kMinus6dB, 1e-9) << hz;
    }
    Equalizer eq;
    // The getters report 0 dB for a unit whose amounts were never set, although the signal above
    // came out 6 dB lower.
    EXPECT_EQ(eq.getBassGainDb(), 0.0);
    EXPECT_EQ(eq.getMidGainDb(), 0.0);
    EXPECT_EQ(eq.getHighGainDb(), 0.0);
}

TEST(Equalizer, NeutralAmountsPassTheSignalUnchanged)
{
    Equalizer eq;
    resetAt(eq);
    neutral(eq);
    expectIdentity(eq);
}

TEST(Equalizer, BandGains)
{
    using Set = std::function<void(Equalizer&)>;
    // Gain and tolerance are linear, not in decibels. The 720 Hz row allows 0.02 dB, which is
    // 15.85 · 0.0023, or about 0.037.
    struct Row {
        const char* name;
        Set amounts;
        double hz, gain, tolerance;
    };
    // Each setting starts from neutral, so the other two bands add nothing to the measured gain.
    const Set bass24 = [](Equalizer& eq) { neutral(eq); eq.setBassAmount(1.0); };
    const Set bass48 = [](Equalizer& eq) { neutral(eq); eq.setBassAmount(1.5); };
    const Set mid24 = [](Equalizer& eq) { neutral(eq); eq.setMidAmount(1.0); };
    const Set high24 = [](Equalizer& eq) { neutral(eq); eq.setHighAmount(1.0); };
    const Row rows[] = {
        {"bass +24 at DC", bass24, 0.0, kPlus24dB, 1e-6 * kPlus24dB},
        {"bass +24 at Nyquist", bass24, kNyquistHz, 1.0, 1e-6},
        {"bass +48 at DC", bass48, 0.0, 251.18864315095797, 1e-6 * 251.18864315095797},
        {"mid +24 at 720 Hz", mid24, 720.0, kPlus24dB, kPlus24dB * (std::pow(10.0, 0.02 / 20.0) - 1.0)},
        {"mid +24 at DC", mid24, 0.0, 1.0, 1e-6},
        {"mid +24 at Nyquist", mid24, kNyquistHz, 1.0, 1e-6},
        {"high +24 at Nyquist", high24, kNyquistHz, kPlus24dB, 1e-6 * kPlus24dB},
        {"high +24 at DC", high24, 0.0, 1.0, 1e-6},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(gainWith<Equalizer>(row.amounts, row.hz), row.gain, row.tolerance) << row.name;

    Equalizer eq;
    eq.setBassAmount(1.5);
    EXPECT_EQ(eq.getBassGainDb(), 48.0) << "amounts are not limited";
}

TEST(Equalizer, GainChangesGlide)
{
    Equalizer eq;
    resetAt(eq);
    neutral(eq);
    // The callback sees block starts only, so this has to be a multiple of the block size (44096 =
    // 1378 · 32) or the change would never happen.
    const int change = 44096;
    Stereo s(change + 4000, 1.0);
    runBlocks(eq, s, kBlock, [&](int start) {
        if (start == change)
            eq.setBassAmount(1.0);
    });
    // 256 samples into the glide the level must have left 0 dB clearly without being near the
    // target; after 4000 samples, about 91 ms, it must have arrived.
    const double early = toDb(s.left[change + 255]);
    EXPECT_GT(early, 4.0) << "a jump would give about +23.3 dB";
    EXPECT_LT(early, 12.0);
    EXPECT_NEAR(toDb(s.left[change + 3999]), 24.0, 0.001);
}

TEST(Equalizer, GainCaptions)
{
    Equalizer eq;
    eq.setMidAmount(0.25);
    EXPECT_EQ(eq.getMidGainDb(), -12.0);
    EXPECT_EQ(caption(eq.getMidGainDb()), "-12.0dB");
    struct Row {
        double amount, gainDb;
        const char* text;
    };
    // The gains behind these names are near their label, not on it: 0.96 dB is 48 · 0.02, an
    // amount of 0.52, and reads 1.0dB once rounded to one decimal.
    for (const Row& row : {Row{Equalizer::k1dBEqAmount, 0.96, "1.0dB"}, Row{Equalizer::k2dBEqAmount, 2.016, "2.0dB"},
                           Row{Equalizer::k2_5dBEqAmount, 2.52, "2.5dB"}}) {
        eq.setBassAmount(row.amount);
        EXPECT_NEAR(eq.getBassGainDb(), row.gainDb, 1e-12);
        EXPECT_EQ(caption(eq.getBassGainDb()), row.text);
    }
}

TEST(Equalizer, BadInputIsRefused)
{
    Equalizer eq;
    resetAt(eq, kRate, 1024);
    // A valid amount goes in first, so the 12 dB read back (48 · 0.25) shows that NaN kept the
    // earlier value and did not restore a default.
    eq.setBassAmount(0.75);
    eq.setBassAmount(kNaN);
    eq.setMidAmount(kInf);
    EXPECT_EQ(eq.getBassGainDb(), 12.0);
    EXPECT_EQ(eq.getMidGainDb(), 0.0);

    const std::vector<double> in = TestSignals::whiteNoise(1025, 1.0, 3);
    Stereo s = Stereo::both(in);
    // The unit was set up for 1024 samples; one more and process returns with the buffer
    // unchanged, bit for bit.
    runBlocks(eq, s, 1025);
    EXPECT_EQ(s.left, in) << "a block beyond the capacity is left alone";
    double* none[2] = {nullptr, nullptr};
    eq.process(none, 32);
    eq.process(nullptr, 32);

    for (double bad : {0.0, -1.0, kNaN, kInf}) {
        eq.setSampleRate(bad);
        EXPECT_EQ(eq.getSampleRate(), kRate) << bad;
    }

    Equalizer at48;
    resetAt(at48, 48000.0);
    neutral(at48);
    at48.setBassAmount(1.0);
    EXPECT_NEAR(toDb(settledGain(at48, 0.0, 48000.0)), 24.0, 1e-6);
}

TEST(Equalizer, ProcessDoesNotAllocateWhileGliding)
{
    Equalizer eq;
    resetAt(eq);
    Stereo s = Stereo::both(TestSignals::whiteNoise(8192, 1.0, 6));
    AllocCounter::Scope scope;
    runBlocks(eq, s, kBlock, [&](int start) {
        if (start % 512 == 0) {
            // Bass and high swap between +12 and −12 dB every 512 samples while mid moves the
            // opposite way, so all three bands receive new targets throughout the run.
            const double a = (start / 512) % 2 ? 0.25 : 0.75;
            eq.setBassAmount(a);
            eq.setMidAmount(1.0 - a);
            eq.setHighAmount(a);
        }
    });
    EXPECT_EQ(scope.stop(), 0u);
}

TEST(Eq4Band, NeutralIsIdentityAndNamedAmountsGiveTheirGains)
{
    Eq4Band eq;
    resetAt(eq);
    eq.setBassAmount(0.5);
    eq.setLoMiAmount(0.5);
    eq.setHiMiAmount(0.5);
    eq.setHighAmount(0.5);
    expectIdentity(eq);

    struct Row {
        double amount, gainDb, tolerance;
    };
    // The 3 and 6 dB amounts must hit their gain to rounding error. The 1 and 2 dB ones may miss
    // by a few thousandths: 0.003 dB is an amount error of 0.003 / 48, about 0.00006.
    for (const Row& row : {Row{Eq4Band::k1dBEqAmountBoost, 1.0, 0.003}, Row{Eq4Band::k2dBEqAmountBoost, 2.0, 0.004},
                           Row{Eq4Band::k3dBEqAmountBoost, 3.0, 1e-12}, Row{Eq4Band::k2dBEqAmountCut, -2.0, 0.004},
                           Row{Eq4Band::k3dBEqAmountCut, -3.0, 1e-12}, Row{Eq4Band::k6dBEqAmountCut, -6.0, 1e-12}}) {
        eq.setHiMiAmount(row.amount);
        EXPECT_NEAR(eq.getHiMiGainDb(), row.gainDb, row.tolerance) << row.amount;
    }
}

TEST(Eq4Band, EachBandShapesItsOwnRange)
{
    using Set = std::function<void(Eq4Band&)>;
    const auto flat = [](Eq4Band& eq) {
        eq.setBassAmount(0.5);
        eq.setLoMiAmount(0.5);
        eq.setHiMiAmount(0.5);
        eq.setHighAmount(0.5);
    };
    // The two middle rows measure at the peaks, about 316 Hz for edges of 200 and 500 Hz and about
    // 1520 Hz for 1100 and 2100 Hz.
    struct Row {
        const char* name;
        Set amounts;
        double hz, gainDb;
    };
    // Band shelves peak at the geometric centre of their edges.
    const Row rows[] = {
        {"bass +24 at DC", [&](Eq4Band& eq) { flat(eq); eq.setBassAmount(1.0); }, 0.0, 24.0},
        {"low mid +3", [&](Eq4Band& eq) { flat(eq); eq.setLoMiAmount(Eq4Band::k3dBEqAmountBoost); },
         std::sqrt(200.0 * 500.0), 3.0},
        {"high mid −6", [&](Eq4Band& eq) { flat(eq); eq.setHiMiAmount(Eq4Band::k6dBEqAmountCut); },
         std::sqrt(1100.0 * 2100.0), -6.0},
        {"high +24 at Nyquist", [&](Eq4Band& eq) { flat(eq); eq.setHighAmount(1.0); }, kNyquistHz, 24.0},
        {"low mid leaves DC", [&](Eq4Band& eq) { flat(eq); eq.setLoMiAmount(1.0); }, 0.0, 0.0},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(toDb(gainWith<Eq4Band>(row.amounts, row.hz)), row.gainDb, 0.02) << row.name;

    // The shelves store the arithmetic centre and the width, not the peak: (200 + 500) / 2 = 350
    // Hz and 2100 − 1100 = 1000 Hz.
    Eq4Band eq;
    EXPECT_EQ(eq.getLoMiShelf().getParams()[eq.getLoMiShelf().findParamId(Dsp::idFrequency)], 350.0);
    EXPECT_EQ(eq.getHiMiShelf().getParams()[eq.getHiMiShelf().findParamId(Dsp::idBandwidthHz)], 1000.0);
}
