/*
 * Runs noise and sine tones through a bass unit that works in place, then compares the result with
 * the untouched input or measures the tone's level. The signal path has an old-bass part with a
 * high-pass and a band part with drive, and a test subclass sets how much of each is mixed in. The
 * run() helper copies the input and feeds it in blocks the unit has room for. Exact comparisons
 * cover the pass-through cases, and tolerances cover the filtered ones.
 */
#include "AllocCounter.h"
#include "HardcoreBass.h"
#include "ToneLevel.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using Kraxwerke::HardcoreBass;

namespace {

constexpr double kRate = 44100.0;

// The library never sets the amounts; a test may.
class MixedBass : public HardcoreBass {
public:
    MixedBass(double oldBass, double bass, double drive)
    {
        // Written straight to the inherited members, so the amounts hold from the first processed
        // block.
        mOldBassAmount = oldBass;
        mBassAmount = bass;
        mDrive = drive;
    }
};

// Holds the same signal in both channels. l must stay declared before r: it copies x, which r then
// moves from.
struct Stereo {
    std::vector<double> l, r;
    explicit Stereo(std::vector<double> x)
        : l(x)
        , r(std::move(x))
    {
    }
    double* ch[2] = {nullptr, nullptr};
    // Returns the same two-pointer array each time, so a later call redirects pointers handed out
    // before.
    double** at(int offset)
    {
        ch[0] = l.data() + offset;
        ch[1] = r.data() + offset;
        return ch;
    }
};

// Runs the whole signal through in blocks; returns the left channel.
std::vector<double> run(HardcoreBass& unit, const std::vector<double>& in, int block = 1024)
{
    Stereo s(in);
    // The last block may be short: 44100 samples make 43 blocks of 1024 and one of 68.
    for (int i = 0; i < int(in.size()); i += block)
        unit.process(s.at(i), std::min(block, int(in.size()) - i));
    return s.l;
}

bool bitIdentical(const std::vector<double>& a, const std::vector<double>& b)
{
    // Compares bytes, so 0.0 and -0.0 differ and equal NaN patterns match, unlike ==. The size
    // test comes first to keep memcmp inside both buffers.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

} // namespace

TEST(HardcoreBass, NewObjectPassesAudioBitForBit)
{
    const std::vector<double> noise = TestSignals::whiteNoise(4096, 1.0, 3);
    HardcoreBass unit;
    EXPECT_TRUE(bitIdentical(run(unit, noise), noise));
    unit.setSampleRate(48000.0);
    EXPECT_TRUE(bitIdentical(run(unit, noise), noise));
    EXPECT_EQ(unit.getOldBassAmountDb(), 0.0);
    EXPECT_EQ(unit.getBassAmountdB(), -std::numeric_limits<double>::infinity());
}

TEST(HardcoreBass, FrequencySettersMapAndHoldTheirRange)
{
    HardcoreBass unit;
    EXPECT_EQ(unit.getHighPassFrequency(), 50.0);
    EXPECT_EQ(unit.getCenterFrequency(), 150.0);
    struct Case {
        double x, highPass, centre;
    };
    // The points fit 20 + 60x Hz for the high-pass and 100 + 100x Hz for the centre, with x held
    // to 0..1: 1.5 reads like 1, and -1 like 0.
    for (const Case& c : {Case{0.5, 50, 150}, {1.0, 80, 200}, {0.0, 20, 100}, {1.5, 80, 200}, {-1.0, 20, 100}}) {
        unit.setBassHPFrequency(c.x);
        unit.setBassCenterFrequency(c.x);
        EXPECT_DOUBLE_EQ(unit.getHighPassFrequency(), c.highPass) << c.x;
        EXPECT_DOUBLE_EQ(unit.getCenterFrequency(), c.centre) << c.x;
    }
    // The last case left both at their lower ends. Non-finite input keeps them there, and even
    // positive infinity does not lead to the upper end.
    unit.setBassHPFrequency(std::nan(""));
    unit.setBassCenterFrequency(std::numeric_limits<double>::infinity());
    EXPECT_EQ(unit.getHighPassFrequency(), 20.0);
    EXPECT_EQ(unit.getCenterFrequency(), 100.0);
}

TEST(HardcoreBass, BlockAboveCapacityIsLeftUntouched)
{
    const std::vector<double> noise = TestSignals::whiteNoise(2048, 1.0, 4);
    // With the old-bass amount at 1 the high-pass is active, so a block that is really processed
    // must differ from the noise.
    MixedBass unit(1.0, 0.0, 0.0);
    Stereo s(noise);
    unit.process(s.at(0), 2048);
    EXPECT_TRUE(bitIdentical(s.l, noise));
    unit.setBlockSize(2048);
    EXPECT_EQ(unit.getBlockCapacity(), 2048);
    unit.process(s.at(0), 2048);
    EXPECT_FALSE(bitIdentical(s.l, noise));
}

TEST(HardcoreBass, MixOfThePaths)
{
    const int n = int(kRate);
    struct Case {
        double oldBass, bass, hz, expectedDb;
    };
    // The first level is that of a second-order filter: -10 log10(1 + (50/10)^4) = -10 log10(626)
    // = -27.966 dB. In the last row two equal parts add up to twice the input, 20 log10(2) =
    // 6.0206 dB.
    const Case cases[] = {
        {1.0, 0.0, 10.0, -27.966},   // the 50 Hz Butterworth high-pass alone
        {1.0, 0.0, 1000.0, 0.0},
        {0.0, 1.0, 111.807, 6.0206}, // input plus the band at its 0 dB centre
    };
    for (const Case& c : cases) {
        MixedBass unit(c.oldBass, c.bass, 0.0);
        const std::vector<double> out = run(unit, ToneLevel::sine(n, c.hz, kRate));
        // Measures the second half only, after the filters' start-up has died away.
        EXPECT_NEAR(ToneLevel::fitDb(out, n / 2, n, c.hz, kRate), c.expectedDb, 0.01)
            << c.oldBass << " " << c.bass << " " << c.hz;
    }
}

TEST(HardcoreBass, HighPassRunsOnlyAboveHalfTheOldBassAmount)
{
    const std::vector<double> in = TestSignals::whiteNoise(4096, 1.0, 5);
    // 0.3 lies below the half; the tiny tolerance leaves room for rounding.
    MixedBass unit(0.3, 0.0, 0.0);
    const std::vector<double> out = run(unit, in);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR(out[i], in[i], 1e-15) << i;
}

TEST(HardcoreBass, DriveClampsTheBandPath)
{
    const int n = int(kRate);
    const std::vector<double> in = ToneLevel::sine(n, 111.807, kRate, 0.5);
    MixedBass unit(0.0, 1.0, 1.0);
    const std::vector<double> out = run(unit, in);
    double largest = 0.0;
    int atLimit = 0;
    for (int i = 0; i < n; ++i) {
        // With no old bass the input passes plain, so the difference is the band path alone.
        const double d = std::fabs(out[i] - in[i]);
        largest = std::max(largest, d);
        atLimit += d > 1.0 - 1e-12;
    }
    EXPECT_LE(largest, 1.0 + 1e-12);
    // An unclamped sine touches its peak only briefly; more than 11025 of 44100 samples at the
    // limit means flat tops.
    EXPECT_GT(atLimit, n / 4); // plateaus, not single peaks
}

TEST(HardcoreBass, AmountsInDecibels)
{
    MixedBass unit(0.5, 0.5, 0.0);
    // 20 log10(0.5) = -6.0206.
    EXPECT_NEAR(unit.getOldBassAmountDb(), -6.0206, 1e-4);
    EXPECT_NEAR(unit.getBassAmountdB(), -6.0206, 1e-4);
}

TEST(HardcoreBass, BypassGlidesToThePlainInput)
{
    const std::vector<double> in = TestSignals::whiteNoise(2048, 1.0, 6);
    MixedBass unit(1.0, 1.0, 0.5);
    unit.setBypass(true);
    // Blocks of 256 make the fade cross a block boundary and end inside the second block.
    const std::vector<double> out = run(unit, in, 256);
    EXPECT_NE(out[0], in[0]);
    EXPECT_EQ(unit.getFadeValue(), 0.0);
    // Fade 0.998 falls by 0.002 per sample to 0 within 500 samples; then the
    // input passes, and the blocks after the fade are not touched at all.
    for (int i = 500; i < 2048; ++i)
        ASSERT_EQ(out[i], in[i]) << i;
}

TEST(HardcoreBass, ProcessDoesNotAllocate)
{
    // All amounts at 1, so the high-pass, band and drive paths are all part of the counted call.
    MixedBass unit(1.0, 1.0, 1.0);
    Stereo s(TestSignals::whiteNoise(1024, 1.0, 7));
    AllocCounter::Scope scope;
    unit.process(s.at(0), 1024);
    EXPECT_EQ(scope.stop(), 0u);
}
