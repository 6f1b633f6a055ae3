/*
 * Feeds known samples to the scope feed, the peak meter, the level follower and the double-to-int
 * conversion, and checks exact results. For the scope, each sample carries its own stream number,
 * so a captured point reveals where it was taken and how it was averaged. A rate of 1000 Hz gives
 * one point per sample, which makes the ring index easy to predict. The tests also cover limits
 * and awkward input: index wrap, zoom ends, NaN and blocks of no samples.
 */
#include "EnvFollower.h"
#include "PeakMeter.h"
#include "ScopeFeed.h"
#include "WholePart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Kraxwerke;

namespace {

// Shorter than the capture step of 44 samples at kRate, so the second point falls into the second
// block and shows that the count carries over.
constexpr int kBlock = 32;
constexpr double kRate = 44100.0;

// One block of scope input: the output ramps with the stream sample number,
// so every point tells which samples it was taken from.
struct ScopeBlock {
    explicit ScopeBlock(int n) : left(n), right(n), modulation(n), env1(n), env2(n) {}
    void rampFrom(int first)
    {
        for (std::size_t i = 0; i < left.size(); ++i) {
            left[i] = first + static_cast<double>(i);
            right[i] = -left[i];
            // The last two slots hold 9.0, unlike env1 and env2, so an envelope taken from here
            // would show up in the checks for 0.5 and -0.5.
            modulation[i] = {{0.1, 0.2, 0.3, 9.0, 9.0}};
            env1[i] = 0.5;
            env2[i] = -0.5;
        }
    }
    void feed(ScopeFeed& scope, double rate = kRate)
    {
        scope.process(left.data(), right.data(), modulation.data(), env1.data(), env2.data(),
                      static_cast<int>(left.size()), rate);
    }
    std::vector<double> left, right;
    std::vector<Types::KxSignalSet> modulation;
    std::vector<double> env1, env2;
};

struct ScopeMeters : ::testing::Test {
    // Sets up the ring before any block is fed. The feeds made inside the zoom test go without it,
    // as they capture nothing.
    ScopeMeters() { scope.initVisBuffer(); }
    ScopeFeed scope;
};

} // namespace

TEST_F(ScopeMeters, CapturesEveryStepAcrossBlocks)
{
    ScopeBlock block(kBlock);
    block.rampFrom(0);
    block.feed(scope);
    block.rampFrom(kBlock);
    block.feed(scope);
    ASSERT_EQ(scope.points().writeIndex(), 2) << "stream samples 0 and 44";
    const Types::VisSample first = scope.points().at(0);
    const Types::VisSample second = scope.points().at(1);
    // A point is the mean of its sample and the next one: (0 + 1) / 2 = 0.5, and (44 + 45) / 2 =
    // 44.5 for the second.
    EXPECT_DOUBLE_EQ(first.outputLeft, 0.5);
    EXPECT_DOUBLE_EQ(second.outputLeft, 44.5);
    EXPECT_DOUBLE_EQ(second.outputRight, -44.5);
    EXPECT_EQ(second.modulation3, 0.3);
    EXPECT_EQ(second.envelope1, 0.5);
    EXPECT_EQ(second.envelope2, -0.5);
    EXPECT_EQ(second.inputLeft, 0.0);
    EXPECT_FALSE(second.cleared);
    EXPECT_EQ(scope.sampleCounter(), 64u);
}

TEST_F(ScopeMeters, LastSampleOfABlockIsNotAveraged)
{
    ScopeBlock block(kBlock);
    block.rampFrom(0);
    block.feed(scope, 1000.0); // a point per sample
    ASSERT_EQ(scope.points().writeIndex(), kBlock);
    // Sample 30 is averaged with 31. Sample 31 has no successor within the block and is stored as
    // it is.
    EXPECT_DOUBLE_EQ(scope.points().at(kBlock - 2).outputLeft, 30.5);
    EXPECT_DOUBLE_EQ(scope.points().at(kBlock - 1).outputLeft, 31.0);
}

TEST(ScopeMetersStep, CaptureStepFollowsRateAndZoom)
{
    struct Case {
        double rate;
        double zoom;
        uint32_t step;
    };
    // The step is rate * zoom / 1000, cut to a whole number: 44.1 becomes 44 and 4.41 becomes 4.
    // It is at least 1, so 0.9 and 0.999 both give 1.
    const Case cases[] = {{44100, 1, 44}, {44100, 0.1, 4}, {44100, 4, 176}, {48000, 1, 48},
                          {192000, 4, 768}, {9000, 0.1, 1}, {999, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ScopeFeed::captureStep(c.rate, c.zoom), c.step) << c.rate << " Hz, zoom " << c.zoom;
}

TEST_F(ScopeMeters, ZoomStepsAndLimits)
{
    for (int i = 0; i < 10; ++i)
        scope.zoomScope(true, 1.0);
    // Each unit changes the factor by 0.1 and the percentage by 10, in opposite directions. Ten
    // units in would give a factor of 0, which is held at 0.1, while the percentage reaches 200.
    // Repeated steps of 0.1 are inexact in binary, hence the tolerance.
    EXPECT_NEAR(scope.getZoomFactor(), 0.1, 1e-12);
    EXPECT_EQ(scope.getZoomPercent(), 200);

    ScopeFeed out;
    for (int i = 0; i < 10; ++i)
        out.zoomScope(false, 1.0);
    // Going out, the factor reaches 2.0 unhindered, while the percentage would be 0 and is held at
    // 10.
    EXPECT_NEAR(out.getZoomFactor(), 2.0, 1e-12);
    EXPECT_EQ(out.getZoomPercent(), 10) << "the two drift apart at their limits";

    ScopeFeed four;
    EXPECT_EQ(four.zoomScope(true, 4.0), 140);
    EXPECT_NEAR(four.getZoomFactor(), 0.6, 1e-12);
    EXPECT_EQ(four.zoomScope(false, 4.0), 100);
    EXPECT_NEAR(four.getZoomFactor(), 1.0, 1e-12);

    ScopeFeed nan;
    nan.zoomScope(true, std::numeric_limits<double>::quiet_NaN());
    // A NaN amount leaves the factor exactly as it was, so it cannot spread into later capture
    // steps.
    EXPECT_EQ(nan.getZoomFactor(), 1.0);
}

TEST_F(ScopeMeters, FreezeHoldsTheRingAndItsReleaseMarksTheGap)
{
    ScopeBlock block(kBlock);
    block.rampFrom(0);
    block.feed(scope, 1000.0);
    scope.setFreeze(true);
    // Same block again while frozen: the samples are counted but add no point.
    block.feed(scope, 1000.0);
    EXPECT_EQ(scope.points().writeIndex(), kBlock);
    EXPECT_EQ(scope.sampleCounter(), 2u * kBlock) << "the counter runs on while frozen";

    scope.initVisBuffer();
    EXPECT_EQ(scope.points().writeIndex(), kBlock) << "initVisBuffer while frozen changes nothing";
    EXPECT_DOUBLE_EQ(scope.points().at(5).outputLeft, 5.5);

    scope.setFreeze(false);
    EXPECT_EQ(scope.points().writeIndex(), kBlock + ScopeFeed::kFreezeMarkPoints);
    for (int i = 0; i < ScopeFeed::kFreezeMarkPoints; ++i)
        EXPECT_TRUE(scope.points().at(static_cast<uint16_t>(kBlock + i)).cleared);
    // The position after the marks still holds an untouched point, so the gap has exactly
    // kFreezeMarkPoints marks.
    EXPECT_FALSE(scope.points().at(kBlock + ScopeFeed::kFreezeMarkPoints).cleared);

    // Once released, the same call does reset the ring, index included.
    scope.initVisBuffer();
    EXPECT_EQ(scope.points().capacity(), ScopeFeed::kCapacity);
    EXPECT_EQ(scope.points().writeIndex(), 0);
    EXPECT_FALSE(scope.points().at(0).cleared);
}

TEST_F(ScopeMeters, ClearingKeepsTheIndex)
{
    ScopeBlock block(kBlock);
    block.rampFrom(0);
    block.feed(scope, 1000.0);
    scope.clear();
    // Points are marked in place, also those never written, and the next capture goes on from
    // position 32.
    EXPECT_EQ(scope.points().writeIndex(), kBlock);
    for (uint16_t pos = 0; pos < ScopeFeed::kCapacity; ++pos)
        ASSERT_TRUE(scope.points().at(pos).cleared);
}

TEST_F(ScopeMeters, WriteIndexWrapsToPositionZero)
{
    // Even rounds freeze and odd ones release. The last round, 65535, is a release, so the feed is
    // live again for the block below.
    for (int i = 0; i < 65536; ++i)
        scope.setFreeze(i % 2 == 0); // a release writes its 20 points
    // 32768 releases of 20 points: 655360 points, a multiple of 65536.
    EXPECT_EQ(scope.points().writeIndex(), 0);
    EXPECT_EQ(scope.points().writePosition(), 0);
    // A block of one sample has nothing to average with, so the point is exactly 7.0.
    ScopeBlock block(1);
    block.rampFrom(7);
    block.feed(scope, 1000.0);
    EXPECT_DOUBLE_EQ(scope.points().at(0).outputLeft, 7.0) << "the point after the wrap goes to position 0, not 536";
}

TEST(ScopeMetersPeaks, OutputIsLimitedAndPeaksHeld)
{
    PeakMeter meter;
    double left[2] = {5.0, -0.1};
    double right[2] = {0.0, -4.0};
    // The result tells whether a peak changed. The buffers are limited in place, while the held
    // peaks are magnitudes, so -4.0 is cut to -3.1622777 yet held as positive.
    EXPECT_TRUE(meter.process(left, right, 2));
    EXPECT_EQ(left[0], 3.1622777);
    EXPECT_EQ(right[1], -3.1622777);
    EXPECT_EQ(meter.getPeakLeft(), 3.1622777);
    EXPECT_EQ(meter.getMaxSampleValue(), 3.1622777);

    meter.resetMaxLevels(false);
    EXPECT_EQ(meter.getMaxSampleValue(), 0.0) << "idle: at once";
    double quietLeft[1] = {-0.5};
    double quietRight[1] = {0.25};
    EXPECT_TRUE(meter.process(quietLeft, quietRight, 1));
    EXPECT_EQ(meter.getPeakLeft(), 0.5);
    EXPECT_EQ(meter.getPeakRight(), 0.25);
    EXPECT_FALSE(meter.process(quietLeft, quietRight, 1)) << "nothing new";

    // While playing, the reset is only noted. The old peaks stay readable until the next block
    // carries it out, and that block reports a change even with no samples.
    meter.resetMaxLevels(true);
    EXPECT_EQ(meter.getPeakLeft(), 0.5) << "playing: the next block resets";
    EXPECT_TRUE(meter.process(quietLeft, quietRight, 0)) << "also a block of 0 samples";
    EXPECT_EQ(meter.getMaxSampleValue(), 0.0);
    EXPECT_FALSE(meter.isResetPending());

    double nanLeft[1] = {std::numeric_limits<double>::quiet_NaN()};
    double zero[1] = {0.0};
    meter.process(nanLeft, zero, 1);
    EXPECT_TRUE(std::isnan(nanLeft[0])) << "a NaN is not masked";
}

TEST(ScopeMetersVu, AttackAndReleaseTimes)
{
    EnvFollower vu;
    vu.setTimes(0.01, 0.5);
    // A coefficient is exp(-1 / (time * rate)): 0.01 s at 44100 Hz is 441 samples, 0.5 s is 22050.
    EXPECT_EQ(vu.getAttackCoefficient(), std::exp(-1.0 / 441.0));
    EXPECT_EQ(vu.getReleaseCoefficient(), std::exp(-1.0 / 22050.0));

    // From 0 the level follows 1 - exp(-n / 441). After 2030 samples it is about 0.98998, and
    // sample 2031 takes it just past 0.99.
    std::vector<double> full(2030, 1.0);
    std::vector<double> overload(1, 2.0); // held to 1
    vu.process(full.data(), full.data(), 2030);
    EXPECT_LT(vu.getLeftLevel(), 0.99);
    vu.process(overload.data(), overload.data(), 1);
    EXPECT_GE(vu.getLeftLevel(), 0.99) << "within 1 % after 0.046 s";

    // One second is 100 attack times, so the level is practically 1 before the release. The
    // negative input shows that the magnitude is followed.
    std::vector<double> settle(44100, -1.0);
    vu.process(settle.data(), settle.data(), 44100);
    // The fall to 1 % takes 22050 * ln(100), about 101544 samples. 2.29 s stops some 550 samples
    // short of that, and the further 0.02 s goes past it.
    std::vector<double> silence(static_cast<std::size_t>(2.29 * kRate), 0.0);
    vu.process(silence.data(), silence.data(), static_cast<int>(silence.size()));
    EXPECT_GT(vu.getRightLevel(), 0.01);
    std::vector<double> more(static_cast<std::size_t>(0.02 * kRate), 0.0);
    vu.process(more.data(), more.data(), static_cast<int>(more.size()));
    EXPECT_LT(vu.getRightLevel(), 0.01) << "back to 1 % after 2.30 s";

    // A new rate recalculates the coefficients from the stored times: 0.01 s is now 960 samples.
    vu.setSampleRate(96000.0);
    EXPECT_EQ(vu.getAttackCoefficient(), std::exp(-1.0 / 960.0));
    const double before = vu.getLeftLevel();
    // Applies ten samples of release at once, without any input.
    vu.release(10);
    EXPECT_DOUBLE_EQ(vu.getLeftLevel(), before * std::pow(vu.getReleaseCoefficient(), 10));
}

TEST(ScopeMetersWholePart, StoredDoublesBecomeIntsSafely)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int whole;
    };
    // Fractions are cut towards zero, so -0.5 gives 0. NaN, infinities and values beyond int give
    // -1, as converting them directly is undefined in C++. 2147483647.5 still fits once its
    // fraction is cut, 2147483648.0 does not. A result of -1 can also be a real value, as for
    // -1.5.
    const Case cases[] = {{1.9, 1}, {2.0, 2}, {-0.5, 0}, {-1.5, -1}, {nan, -1}, {inf, -1},
                          {-inf, -1}, {1e300, -1}, {-1e300, -1}, {2147483647.5, 2147483647}, {2147483648.0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(wholePart(c.value), c.whole) << c.value;
}
