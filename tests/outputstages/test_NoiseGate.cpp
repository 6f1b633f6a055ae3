/*
 * Checks the gate's law through its getters and single-frame calls: input below the smoothed
 * threshold becomes zero, input inside a narrow band above it is lifted, and louder input passes
 * unchanged. Each case sets a level, whose fourth power is the target, and most then process
 * frames so that the smoothed threshold glides there. Cases about the settled law first run
 * silence until the glide has died out.
 */
#include "NoiseGate.h"

#include "OutputStageFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Kraxwerke::NoiseGate;

namespace {

// With the coefficient 0.9944 the remaining distance shrinks to about 1e-49 of the change, far
// below the tolerances used here.
constexpr int kSettleFrames = 20000;

void settleAt(NoiseGate& g, double level)
{
    g.setThreshold(level);
    runSilence(kSettleFrames, [&](double** block, int n) { g.process(block, block, n); });
}

// One frame in place: x on the left, -x on the right. Returns the left output.
double frame(NoiseGate& g, double x)
{
    StereoBlock b(std::vector<double>{x}, std::vector<double>{-x});
    g.process(b.data(), b.data(), 1);
    // NaN compares unequal even to itself, so the mirror check would fail for it.
    if (!std::isnan(x)) {
        EXPECT_EQ(b.right[0], -b.left[0]);
    }
    return b.left[0];
}

} // namespace

TEST(NoiseGate, ThresholdIsFourthPowerOfLevel)
{
    const struct {
        double level, threshold;
    } rows[] = {{0.1, 1e-4}, {0.25, 0.00390625}, {0.5, 0.0625}, {1.0, 1.0}};
    for (const auto& row : rows) {
        NoiseGate g;
        g.setThreshold(row.level);
        EXPECT_EQ(g.getLevel(), row.level);
        EXPECT_NEAR(g.getThreshold(), row.threshold, 1e-15 * row.threshold) << row.level;
    }
}

TEST(NoiseGate, SettledLawCutsBelowLiftsBandPassesAbove)
{
    NoiseGate g;
    settleAt(g, 0.5);
    EXPECT_NEAR(g.getSmoothedThreshold(), 0.0625, 1e-15);
    EXPECT_NEAR(g.getKneeWidth(), 0.01, 1e-15);
    EXPECT_NEAR(g.getKneeEnd(), 0.0725, 1e-15);

    // In the band the magnitude is y = x + (x - 0.0625) / 0.01 * 0.0725: 0.063 lies 0.05 of the
    // way up, giving 0.063 + 0.003625 = 0.066625.
    const struct {
        double x, y;
    } rows[] = {
        {0.05, 0.0}, {0.063, 0.066625}, {0.07, 0.124375}, {-0.07, -0.124375}, {0.08, 0.08}, {-0.5, -0.5},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(frame(g, row.x), row.y, 1e-12) << row.x;
    EXPECT_TRUE(std::isnan(frame(g, std::numeric_limits<double>::quiet_NaN())));
}

TEST(NoiseGate, OutOfPlaceLeavesInputAndMatchesInPlace)
{
    NoiseGate inPlace;
    NoiseGate apart;
    for (NoiseGate* g : {&inPlace, &apart})
        g->setThreshold(0.6);
    expectOutOfPlaceMatchesInPlace(inPlace, apart, 0.3);
}

// From level 0 the smoothed threshold rises toward 0.5^4 with the
// coefficient 0.9944: about 179 frames to 63 % of the way.
TEST(NoiseGate, ThresholdGlidesInFromZero)
{
    NoiseGate g;
    g.setThreshold(0.5);
    for (int k = 0; k < 179; ++k)
        frame(g, 0.0);
    EXPECT_NEAR(g.getSmoothedThreshold(), 0.0625 * (1.0 - std::pow(0.9944, 179)), 1e-15);
}

TEST(NoiseGate, LevelZeroWritesNothing)
{
    NoiseGate g;
    settleAt(g, 0.5);
    const double smoothed = g.getSmoothedThreshold();
    g.setThreshold(0.0);
    // Processing at level 0 must not run the smoother either, or the value would start to fall
    // toward 0.
    expectWritesNothing(g);
    EXPECT_EQ(g.getSmoothedThreshold(), smoothed);
}

// While the smoothed threshold glides after a change of level, samples are
// cut, lifted within the narrow band, or passed: never multiplied.
TEST(NoiseGate, LevelChangeGlidesWholeLaw)
{
    const struct {
        double from, to;
    } changes[] = {{1.0, 0.3}, {0.5, 0.3}, {0.3, 1.0}, {0.0, 0.5}};
    const std::vector<double> signal = sineThenAlternatingRamp(0.6, 0.6, 1500);

    for (const auto& change : changes) {
        SCOPED_TRACE(testing::Message() << change.from << " -> " << change.to);
        NoiseGate g;
        settleAt(g, change.from);
        g.setThreshold(change.to);
        for (std::size_t k = 0; k < signal.size(); ++k) {
            const double x = signal[k];
            const double y = frame(g, x);
            // Read after the frame, because the threshold moves first and the sample is then
            // judged against the moved value.
            const double ts = g.getSmoothedThreshold();
            const double u = g.getKneeEnd();
            const double m = std::fabs(x);
            if (m < ts) {
                ASSERT_EQ(y, 0.0) << k;
            } else if (m >= u) {
                ASSERT_EQ(y, x) << k;
            } else {
                ASSERT_EQ(std::signbit(y), std::signbit(x)) << k;
                ASSERT_LE(m, std::fabs(y)) << k;
                // The lift grows to one knee end at the top of the band, so the output stays below
                // twice the knee end.
                ASSERT_LT(std::fabs(y), 2.0 * u) << k;
            }
            ASSERT_LE(std::fabs(y), 2.0 * m + 0.02) << k;
        }
    }

    // Switched on from level 0 the gate starts open and closes as its
    // threshold rises.
    NoiseGate g;
    g.setThreshold(0.5);
    // After one frame the threshold is only about 0.00035, so 0.03 passes; a thousand frames later
    // it is near 0.0623 and 0.03 is cut.
    EXPECT_EQ(frame(g, 0.03), 0.03);
    for (int k = 0; k < 1000; ++k)
        frame(g, 0.0);
    EXPECT_EQ(frame(g, 0.03), 0.0);
}
