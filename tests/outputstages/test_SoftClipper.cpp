/*
 * Checks the clipper as a limiter with ratio 1000: input below the knee passes, input above it
 * follows a line of slope 1/1000 from the threshold, and the knee joins the two. A threshold
 * change glides frame by frame, so settled cases first run silence, while gliding cases send one
 * frame at a time and read the smoothed threshold after it. Mode 0 writes nothing and stops the
 * glide.
 */
#include "SoftClipper.h"

#include "OutputStageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using Kraxwerke::SoftClipper;

namespace {

constexpr double kMinus3dB = 0.7079457843841379;
constexpr int kSettleFrames = 20000;

void settleAt(SoftClipper& c, double threshold)
{
    c.setThreshold(threshold);
    runSilence(kSettleFrames, [&](double** block, int n) { c.process(block, block, n); });
}

// One frame in place: x on the left, -x on the right. Returns the left output.
double frame(SoftClipper& c, double x)
{
    StereoBlock b(std::vector<double>{x}, std::vector<double>{-x});
    c.process(b.data(), b.data(), 1);
    // NaN never equals itself, so the mirror check has to leave it out.
    if (!std::isnan(x)) {
        EXPECT_EQ(b.right[0], -b.left[0]);
    }
    return b.left[0];
}

} // namespace

TEST(SoftClipper, StartsAsLimiterAtMinus3dB)
{
    SoftClipper c;
    EXPECT_EQ(c.getThreshold(), kMinus3dB);
    // The smoothed threshold starts at the target instead of 0, so the first block is limited
    // without a glide.
    EXPECT_EQ(c.getSmoothedThreshold(), kMinus3dB);
    EXPECT_EQ(c.getMode(), SoftClipper::kDefaultMode);
    EXPECT_EQ(c.getMode(), 1);
}

TEST(SoftClipper, SettledLimiterCurve)
{
    SoftClipper c;
    settleAt(c, 1.0);
    EXPECT_NEAR(c.getKneeStart(), 0.99, 1e-12);
    EXPECT_NEAR(c.getKneeEnd(), 1.01, 1e-12);
    EXPECT_EQ(c.getRatio(), 1000.0);

    // Above the knee y = 1 + (x - 1) / 1000, so 2 gives 1.001. At the knee's middle the output
    // lies 0.999 * 0.02 / 8 = 0.0024975 below the threshold.
    const struct {
        double x, y;
    } rows[] = {
        {0.5, 0.5},
        {2.0, 1.001},
        {-2.0, -1.001},
        {1.0, 1.0 - 0.999 * 0.02 / 8.0}, // the knee's middle
        {0.0, 0.0},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(frame(c, row.x), row.y, 1e-12) << row.x;
    EXPECT_NEAR(frame(c, 1.0), 0.9975025, 1e-12);
    EXPECT_TRUE(std::isnan(frame(c, std::numeric_limits<double>::quiet_NaN())));
}

TEST(SoftClipper, OutOfPlaceLeavesInputAndMatchesInPlace)
{
    SoftClipper inPlace;
    SoftClipper apart;
    for (SoftClipper* c : {&inPlace, &apart})
        c->setThreshold(0.4);
    expectOutOfPlaceMatchesInPlace(inPlace, apart, 1.5);
}

TEST(SoftClipper, ModeZeroWritesNothingAndFreezesThreshold)
{
    SoftClipper c;
    settleAt(c, 0.5);
    const double frozen = c.getSmoothedThreshold();
    c.setMode(0);
    // Set after switching off, so a smoother that still ran would move from 0.5 toward 0.1.
    c.setThreshold(0.1);
    expectWritesNothing(c);
    EXPECT_EQ(c.getSmoothedThreshold(), frozen);
}

TEST(SoftClipper, ThresholdZeroSettlesToInputOverRatioWithoutSubnormals)
{
    SoftClipper c;
    c.setThreshold(0.0);
    StereoBlock one(1, 0.3);
    for (int k = 0; k < kSettleFrames; ++k) {
        // Refilled because the call writes its output over the input.
        one.left[0] = 0.3;
        one.right[0] = -0.3;
        c.process(one.data(), one.data(), 1);
        // Geometric decay toward 0 would pass through subnormal numbers; the value has to reach
        // exact 0 without them.
        ASSERT_NE(std::fpclassify(c.getSmoothedThreshold()), FP_SUBNORMAL) << k;
    }
    EXPECT_EQ(c.getSmoothedThreshold(), 0.0);
    for (double x : {0.7, -1.3, 1e-3, 5.0})
        EXPECT_EQ(frame(c, x), x / 1000.0) << x;
}

// While the smoothed threshold glides after a change, the output keeps the
// input's sign and stays under both the input and the ratio line.
TEST(SoftClipper, ThresholdChangeGlidesWholeCurve)
{
    const struct {
        double from, to;
    } changes[] = {{1.0, 0.5}, {0.5, 1.0}, {0.7, 0.1}, {kMinus3dB, 0.0}};
    const std::vector<double> signal = sineThenAlternatingRamp(1.2, 1.5, 1500);

    for (const auto& change : changes) {
        SCOPED_TRACE(testing::Message() << change.from << " -> " << change.to);
        SoftClipper c;
        settleAt(c, change.from);
        c.setThreshold(change.to);
        double previous = c.getSmoothedThreshold();
        for (std::size_t k = 0; k < signal.size(); ++k) {
            const double x = signal[k];
            const double y = frame(c, x);
            const double ts = c.getSmoothedThreshold();
            ASSERT_TRUE(y == 0.0 || std::signbit(y) == std::signbit(x)) << k;
            const double m = std::fabs(x);
            // Below ts the input is the smaller bound, above it the line: with ts = 0.5, an input
            // of 0.2 allows 0.2 and one of 1.2 allows 0.5007.
            ASSERT_LE(std::fabs(y), std::min(m, ts + (m - ts) / 1000.0) + 1e-12) << k;
            ASSERT_GE(ts, std::min(change.from, change.to) - 1e-15) << k;
            ASSERT_LE(ts, std::max(change.from, change.to) + 1e-15) << k;
            ASSERT_TRUE(change.to < change.from ? ts <= previous : ts >= previous) << k;
            previous = ts;
        }
    }

    // The first sample after lowering 1.0 to 0.5 sits in the moving knee.
    SoftClipper c;
    settleAt(c, 1.0);
    c.setThreshold(0.5);
    // The threshold has already moved a little for this sample: unmoved it would give 0.9975, and
    // after a jump to 0.5 about 0.5005.
    EXPECT_NEAR(frame(c, 1.0), 0.9959, 5e-5);
}
