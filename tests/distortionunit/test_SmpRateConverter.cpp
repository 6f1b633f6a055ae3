/*
 * Pins down how a stereo block is thinned in place: the setting is cubed to a factor, factor times
 * length gives the number of samples to keep, and each kept sample is repeated until the next
 * takes over. Inputs are index ramps, where an output value names its source, or noise compared
 * with a reference. Long blocks are cut into pieces of the buffer length, 1024 at first, and no
 * piece depends on an earlier one. The remaining cases cover bypass, out-of-range settings, empty
 * counts and the rate shown in the caption.
 */
#include "SameBits.h"
#include "SmpRateConverter.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using Kraxwerke::SmpRateConverter;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Sample i holds i on the left and 1000 + i on the right, so an output
// names the sample it was taken from.
struct IndexBlock {
    explicit IndexBlock(int n)
    {
        for (int i = 0; i < n; ++i) {
            left.push_back(i);
            right.push_back(1000 + i);
        }
    }
    std::vector<double> left, right;
};

// From output `start` on, the outputs repeat sample `source`.
struct HeldRun {
    // A run lasts until the next run's start, or to the end of the block for the last one.
    int start;
    // Can lie before start: with {11, 10}, output 10 still repeats sample 0 and only output 11
    // moves on to sample 10.
    int source;
};

struct Reduction {
    // The setting before cubing, so 0.5 stands for a factor of 0.125.
    double x;
    int count;
    // Must begin at output 0 and ascend, because the checking loop only looks one run ahead.
    std::vector<HeldRun> runs;
};

} // namespace

TEST(SmpRateConverter, KeepsEvenlySpacedSamplesAndHoldsThem)
{
    // 0.5 cubed is 0.125, and 0.125 of 64 samples keeps 8, which puts them 8 apart.
    std::vector<HeldRun> everyEighth;
    for (int s = 0; s < 64; s += 8)
        everyEighth.push_back({s, s});
    // The number kept is rounded down: 0.464 cubed is about 0.0999, times 32 gives 3.2, so 3
    // samples. They sit at 0, 10.67 and 21.33, read as 0, 10 and 21. Output i holds kept sample i
    // / 32 · 3 rounded down, which first reaches 1 at output 11 and 2 at output 22.
    const Reduction rows[] = {
        {0.5, 64, everyEighth},
        // Factor 0 still keeps 2: the first sample and the middle one.
        {0.0, 32, {{0, 0}, {16, 16}}},
        // Both kept samples are sample 0.
        {0.5, 1, {{0, 0}}},
        {0.464, 32, {{0, 0}, {11, 10}, {22, 21}}},
        // (3 / 11)·55 is 14.999… in double, so sample 14, not 15.
        {0.585, 55, {{0, 0}, {5, 5}, {10, 10}, {15, 14}, {20, 20}, {25, 25}, {30, 29}, {35, 35}, {40, 40}, {45, 45}, {50, 50}}},
        // 22 of 66 kept; (45 / 66)·22 is 14.999… in double, so output 45
        // still holds kept sample 14 (input 42).
        {0.7, 66, {{0, 0}, {3, 3}, {6, 6}, {9, 9}, {12, 12}, {15, 15}, {18, 18}, {21, 21}, {24, 24}, {27, 27},
                   {30, 30}, {33, 33}, {36, 36}, {39, 39}, {42, 42}, {46, 45}, {48, 48}, {51, 51}, {54, 54},
                   {57, 57}, {60, 60}, {63, 63}}},
    };
    for (const Reduction& row : rows) {
        SmpRateConverter c;
        c.setSampleRateConversion(row.x);
        IndexBlock b(row.count);
        c.process(b.left.data(), b.right.data(), row.count);
        std::size_t run = 0;
        for (int i = 0; i < row.count; ++i) {
            // Steps on exactly at a run's first output; the size test keeps the last run in force
            // to the end of the block.
            if (run + 1 < row.runs.size() && row.runs[run + 1].start == i)
                ++run;
            const double source = row.runs[run].source;
            ASSERT_EQ(b.left[static_cast<std::size_t>(i)], source) << "x " << row.x << " count " << row.count << " output " << i;
            // The offset of 1000 shows that the right channel was read from its own data, at the
            // same index as the left.
            ASSERT_EQ(b.right[static_cast<std::size_t>(i)], 1000 + source);
        }
    }
}

TEST(SmpRateConverter, FullFactorAndBypassLeaveTheBlockBitIdentical)
{
    const std::vector<double> in = TestSignals::whiteNoise(256, 1.0, 21);
    SmpRateConverter c;
    c.setSampleRateConversion(1.0);
    std::vector<double> l = in, r = in;
    c.process(l.data(), r.data(), 256);
    EXPECT_TRUE(sameBits(l, in) && sameBits(r, in));

    // Off at once, while the base's fade value has only just left 1.
    c.setSampleRateConversion(0.3);
    c.setBypass(true);
    // Guards the setup: the fade value must still be nonzero here, or the test would not show that
    // bypass acts without waiting for the fade to finish.
    ASSERT_NE(c.getFadeValue(), 0.0);
    c.process(l.data(), r.data(), 256);
    EXPECT_TRUE(sameBits(l, in) && sameBits(r, in));
}

TEST(SmpRateConverter, FactorIsTheCubeOfTheHeldSetting)
{
    struct Case {
        double x;
        double factor;
    };
    // Finite settings are limited to 0..1 before cubing, so 2.0 gives 1 and not 8. NaN counts as
    // full rate, and the infinities go to the nearer end.
    for (const Case& c : {Case{0.5, 0.125}, Case{2.0, 1.0}, Case{-1.0, 0.0}, Case{kNaN, 1.0}, Case{kInf, 1.0}, Case{-kInf, 0.0}}) {
        SmpRateConverter r;
        // A first setting of 0.7 makes the factor 0.343, so a call that ignored its argument would
        // leave a value that matches no row.
        r.setSampleRateConversion(0.7);
        r.setSampleRateConversion(c.x);
        EXPECT_EQ(r.getConversionFactor(), c.factor) << c.x;
    }
}

TEST(SmpRateConverter, CountBelowOneReadsNothing)
{
    SmpRateConverter c;
    c.setSampleRateConversion(0.3);
    IndexBlock b(64);
    c.process(b.left.data(), b.right.data(), 64);
    // Copies are needed because the getters return pointers into the converter, whose contents a
    // later call may change.
    const std::vector<double> heldL(c.getHeldLeft(), c.getHeldLeft() + c.getBufferLength());
    const std::vector<double> heldR(c.getHeldRight(), c.getHeldRight() + c.getBufferLength());
    for (int count : {0, -5}) {
        // With null pointers, a count of 0 or -5 has to return before any sample is touched, and
        // the held samples must stay as the 64-sample block left them.
        c.process(nullptr, nullptr, count);
        EXPECT_TRUE(sameBits(c.getHeldLeft(), heldL.data(), heldL.size())) << count;
        EXPECT_TRUE(sameBits(c.getHeldRight(), heldR.data(), heldR.size())) << count;
    }
}

TEST(SmpRateConverter, EachBlockAndEachPieceIsReducedOnItsOwn)
{
    const std::vector<double> in = TestSignals::whiteNoise(3000, 1.0, 4);

    // Reference: every block through a fresh converter.
    auto alone = [](std::vector<double> block) {
        SmpRateConverter c;
        c.setSampleRateConversion(0.3);
        std::vector<double> r = block;
        // The work is done in place, so block itself becomes the result; r only serves as the
        // second channel.
        c.process(block.data(), r.data(), static_cast<int>(block.size()));
        return block;
    };

    SmpRateConverter whole;
    whole.setSampleRateConversion(0.3);
    std::vector<double> l = in, r = in;
    whole.process(l.data(), r.data(), 3000);
    std::vector<double> pieces;
    // 3000 samples make two full pieces of 1024 and a rest of 952, and the rest is spread by its
    // own length, not by 1024.
    for (auto [start, n] : {std::pair{0, 1024}, std::pair{1024, 1024}, std::pair{2048, 952}}) {
        const std::vector<double> piece = alone(std::vector<double>(in.begin() + start, in.begin() + start + n));
        pieces.insert(pieces.end(), piece.begin(), piece.end());
    }
    EXPECT_TRUE(sameBits(l, pieces));
    EXPECT_TRUE(sameBits(r, pieces));
    // Without this, a converter that changed nothing would pass both comparisons above.
    EXPECT_FALSE(sameBits(l, in));

    // Two blocks in a row on one converter.
    SmpRateConverter c;
    c.setSampleRateConversion(0.3);
    for (int seed : {1, 2}) {
        std::vector<double> block = TestSignals::whiteNoise(100, 1.0, static_cast<unsigned>(seed)), right = block;
        const std::vector<double> expected = alone(block);
        c.process(block.data(), right.data(), 100);
        EXPECT_TRUE(sameBits(block, expected)) << seed;
    }
}

TEST(SmpRateConverter, CaptionRateUsesTheBufferLength)
{
    struct Case {
        double x;
        int rate;
    };
    // The caption counts kept samples in a full buffer: 0.464 keeps 102 of 1024, and 102 / 1024 ·
    // 44100 = 4392.8 is cut to 4392. Factor 0 keeps 2, which gives 86.
    for (const Case& c : {Case{1.0, 44100}, Case{0.0, 86}, Case{0.464, 4392}}) {
        SmpRateConverter r;
        r.setSampleRateConversion(c.x);
        EXPECT_EQ(r.getConvertedSampleRate(), c.rate) << c.x;
    }

    SmpRateConverter r;
    r.setSampleRateConversion(0.0);
    r.setBlockSize(2048);
    EXPECT_EQ(r.getBufferLength(), 2048);
    // Still 2 kept samples, but now out of 2048: 2 / 2048 · 44100 = 43.07.
    EXPECT_EQ(r.getConvertedSampleRate(), 43);

    IndexBlock b(64);
    r.process(b.left.data(), b.right.data(), 64);
    // Looks at the right channel because the left one's first sample is 0 and could not be told
    // from a cleared buffer.
    ASSERT_NE(r.getHeldRight()[0], 0.0);
    // A smaller block size does not shrink the buffer, but it does clear all 2048 held samples of
    // both channels.
    r.setBlockSize(512);
    EXPECT_EQ(r.getBufferLength(), 2048);
    for (int i = 0; i < 2048; ++i)
        ASSERT_TRUE(r.getHeldLeft()[i] == 0.0 && r.getHeldRight()[i] == 0.0) << i;

    // These rates give no value that fits an int, and converting such a double is undefined in
    // C++, so the caption must report 0.
    for (double rate : {kNaN, kInf, 1e300}) {
        r.setSampleRate(rate);
        EXPECT_EQ(r.getConvertedSampleRate(), 0) << rate;
    }
}
