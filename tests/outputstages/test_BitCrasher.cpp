#include "BitCrasher.h"

#include "OutputStageFixture.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

using Kraxwerke::BitCrasher;

namespace {

// One frame: x on the left, -x on the right. Returns the left output.
double frame(BitCrasher& b, double x)
{
    StereoBlock block(std::vector<double>{x}, std::vector<double>{-x});
    b.process(block.data(), 1);
    EXPECT_EQ(block.right[0], -block.left[0]);
    return block.left[0];
}

} // namespace

TEST(BitCrasher, OneBitTruncatesTowardZeroInHalves)
{
    BitCrasher b;
    EXPECT_EQ(b.setQuantization(0.0), 2.0);
    EXPECT_EQ(b.getBitDepth(), 1.0);
    const struct {
        double x, y;
    } rows[] = {{0.7, 0.5}, {-0.7, -0.5}, {0.49, 0.0}, {1.0, 1.0}, {-1.2, -1.0}, {0.5, 0.5}};
    for (const auto& row : rows)
        EXPECT_EQ(frame(b, row.x), row.y) << row.x;
}

TEST(BitCrasher, BitDepthFollowsSquareOfSetting)
{
    BitCrasher b;
    const double levels = b.setQuantization(0.5);
    EXPECT_EQ(b.getQuantization(), 0.25);
    EXPECT_DOUBLE_EQ(b.getBitDepth(), 16.75);
    EXPECT_NEAR(levels, 110217.97, 0.01);
    EXPECT_EQ(levels, b.getLevels());
    // Every output is a whole number of steps, at most one step nearer zero.
    for (double x : TestSignals::whiteNoise(200, 1.0, 91)) {
        const double y = frame(b, x);
        ASSERT_NEAR(y * levels, std::round(y * levels), 1e-6) << x;
        ASSERT_LE(std::fabs(y), std::fabs(x)) << x;
        ASSERT_LT(std::fabs(x) - std::fabs(y), 1.0 / levels + 1e-15) << x;
    }
}

// Near 64 bits the steps are far finer than a double's spacing for loud
// samples; they come back as they went in, with no integer overflow.
TEST(BitCrasher, NearSixtyFourBitsLoudSamplesPass)
{
    BitCrasher b;
    b.setQuantization(0.999);
    EXPECT_NEAR(b.getBitDepth(), 63.874063, 1e-9);
    for (double x : {4.0, -4.0, 0.55, -0.9, 1.0})
        EXPECT_NEAR(frame(b, x), x, 1e-15 * std::fabs(x)) << x;
}

TEST(BitCrasher, FullSettingAndBypassLeaveBlockUntouched)
{
    const StereoBlock noise = stereoNoise(100, 1.0, 101);

    BitCrasher full;
    full.setQuantization(0.3);
    full.setQuantization(1.0);
    EXPECT_EQ(full.getBitDepth(), 64.0);
    StereoBlock block = noise;
    full.process(block.data(), block.frames());
    EXPECT_TRUE(block == noise);

    for (double setting : {0.0, 0.5, 0.999}) {
        BitCrasher bypassed;
        bypassed.setQuantization(setting);
        bypassed.setBypass(true);
        EXPECT_TRUE(bypassed.getBypass());
        block = noise;
        bypassed.process(block.data(), block.frames());
        EXPECT_TRUE(block == noise) << setting;
    }
}
