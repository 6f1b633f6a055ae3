/*
 * Checks the saturator against a model rebuilt in the test: look up the type's curve at the input
 * held to ±1, multiply by 5 and the amount, clamp, then mix with the dry input while the amount is
 * below the threshold. Amount and factor are smoothed per frame, so cases either settle them first
 * or compute the glide. init must come before setDryWetThreshold, because it resets the threshold,
 * and an amount of 0 makes process leave block and smoothers alone.
 */
#include "Saturator.h"

#include "OutputStageFixture.h"
#include "SharedProvider.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using Kraxwerke::DistoData;
using Kraxwerke::DistortionDataProvider;
using Kraxwerke::Saturator;
using Kraxwerke::Types::eSaturatorType;
using Kraxwerke::Types::kFuzzyFilterDrive;
using Kraxwerke::Types::kOutputSaturation;

namespace {

// At init's coefficient 0.9777 the remaining distance after this many frames is about 3e-20 of the
// change, so amount and factor stand at their targets.
constexpr int kSettleFrames = 2000;

// init supplies the curve, the threshold 0.5 and the smoothing coefficient. The amount is still 0
// afterwards, so process does nothing until setAmount is called.
std::unique_ptr<Saturator> initialised(eSaturatorType type)
{
    auto s = std::make_unique<Saturator>(type);
    s->init(sharedProvider());
    return s;
}

// Call it after setAmount: at amount 0 process leaves the smoothers where they stand, and nothing
// would settle.
void settle(Saturator& s)
{
    runSilence(kSettleFrames, [&](double** block, int n) { s.process(block, n); });
}

// One frame through the unit; returns the left output (both channels carry x).
double frame(Saturator& s, double x)
{
    StereoBlock b(1, x);
    s.process(b.data(), 1);
    EXPECT_EQ(b.left[0], b.right[0]);
    return b.left[0];
}

// The catalogue curve at x, interpolated linearly between its points.
double curveAt(const DistoData& curve, double x)
{
    const double p = (std::clamp(x, -1.0, 1.0) + 1.0) / 2.0 * (curve.length - 1);
    // The cap keeps i + 1 inside the data: with 512 points x = 1 gives p = 511, so i becomes 510
    // and f becomes 1, which reads the last point. At x = 0, p is 255.5 and the result is the mean
    // of points 255 and 256.
    const int i = std::min(static_cast<int>(p), curve.length - 2);
    const double f = p - i;
    return (1.0 - f) * curve.data[i] + f * curve.data[i + 1];
}

const DistoData& catalogueCurve(eSaturatorType type)
{
    return type == kOutputSaturation ? sharedProvider().OutputSaturation : sharedProvider().FuzzyFilterDrive;
}

} // namespace

// Settled output: the curve times 5·amount, held to ±1, with the dry input
// blended in below the threshold amount.
TEST(Saturator, SettledOutputFollowsCurveGainAndDryBlend)
{
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        eSaturatorType type;
        double amount;
        double threshold; // set after init; NaN keeps init's 0.5
        double x;
        double quoted; // a figure worked out by hand; NaN where there is none
    };
    const Row rows[] = {
        {kOutputSaturation, 1.0, kNone, 0.05, 0.4550610},
        {kOutputSaturation, 1.0, kNone, 0.1, 0.9073191},
        {kOutputSaturation, 1.0, kNone, 0.3, 1.0},
        {kOutputSaturation, 1.0, kNone, -0.3, -1.0},
        {kOutputSaturation, 0.1, kNone, 0.05, 0.04910122},
        {kOutputSaturation, 0.1, kNone, 0.3, 0.2926628},
        // The dry share is the raw input, so a loud one partly passes.
        {kOutputSaturation, 0.1, kNone, 3.0, 2.5},
        {kFuzzyFilterDrive, 0.1, 0.25, 0.05, kNone},
        {kFuzzyFilterDrive, 0.1, 0.25, -0.4, kNone},
        {kFuzzyFilterDrive, 0.1, 0.25, 0.8, kNone},
        // Threshold 0: the blend never applies.
        {kOutputSaturation, 0.1, 0.0, 0.3, kNone},
        {kOutputSaturation, 0.1, 0.0, -0.05, kNone},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " amount " << row.amount << " x " << row.x);
        auto s = initialised(row.type);
        // Has to follow init, which puts the threshold back to 0.5.
        if (!std::isnan(row.threshold))
            s->setDryWetThreshold(row.threshold);
        s->setAmount(row.amount);
        settle(*s);

        const double threshold = std::isnan(row.threshold) ? 0.5 : row.threshold;
        // For amount 0.1, threshold 0.5 and x = 3 the wet share is 0.2 and the curve's end of 1
        // gives 0.5, so 0.2 * 0.5 + 0.8 * 3 = 2.5. Threshold 0 counts as fully wet, which also
        // avoids dividing by it.
        const double wet = threshold > 0.0 ? std::min(1.0, row.amount / threshold) : 1.0;
        const double shaped = std::clamp(5.0 * row.amount * curveAt(catalogueCurve(row.type), row.x), -1.0, 1.0);
        const double expected = wet * shaped + (1.0 - wet) * row.x;
        const double y = frame(*s, row.x);
        EXPECT_NEAR(y, expected, 1e-9);
        if (!std::isnan(row.quoted)) {
            // Looser than the check above because the quoted figures have only about seven digits.
            EXPECT_NEAR(y, row.quoted, 5e-8);
        }
    }
}

TEST(Saturator, InputsBeyondOneReadTheCurveEnds)
{
    auto s = initialised(kOutputSaturation);
    // At amount 1 the output is fully wet; an amount below the threshold would mix in the raw
    // input, and 3.0 would differ from 1.0.
    s->setAmount(1.0);
    settle(*s);
    EXPECT_EQ(frame(*s, 3.0), frame(*s, 1.0));
    EXPECT_EQ(frame(*s, -3.0), frame(*s, -1.0));
}

TEST(Saturator, AmountZeroLeavesBlockAndSmoothersUntouched)
{
    const StereoBlock noise = stereoNoise(256, 1.5, 11);

    auto fresh = initialised(kOutputSaturation);
    StereoBlock block = noise;
    fresh->process(block.data(), block.frames());
    EXPECT_TRUE(block == noise);
    EXPECT_EQ(fresh->getSmoothedAmount(), 0.0);
    EXPECT_EQ(fresh->getSmoothedFactor(), 0.0);

    // Stopped mid-glide: the smoothers freeze and later resume where they
    // stood, exactly as if the silent block had never come.
    auto paused = initialised(kOutputSaturation);
    auto twin = initialised(kOutputSaturation);
    for (Saturator* s : {paused.get(), twin.get()}) {
        s->setAmount(1.0);
        StereoBlock warm(100, 0.2);
        s->process(warm.data(), warm.frames());
    }
    // After 100 frames the amount stands near 0.895, so a smoother that moved during the idle
    // block would show.
    const double amount = paused->getSmoothedAmount();
    const double factor = paused->getSmoothedFactor();
    paused->setAmount(0.0);
    block = noise;
    paused->process(block.data(), block.frames());
    EXPECT_TRUE(block == noise);
    EXPECT_EQ(paused->getSmoothedAmount(), amount);
    EXPECT_EQ(paused->getSmoothedFactor(), factor);

    paused->setAmount(1.0);
    StereoBlock a = noise;
    StereoBlock b = noise;
    paused->process(a.data(), a.frames());
    twin->process(b.data(), b.frames());
    EXPECT_TRUE(a == b);
}

TEST(Saturator, SmoothersGlideFromZeroWithInitCoefficient)
{
    auto s = initialised(kOutputSaturation);
    s->setAmount(1.0);
    frame(*s, 0.0);
    // One step from 0 covers 1 - 0.9777 of the way to 5, which is 0.1115.
    EXPECT_EQ(s->getSmoothedFactor(), 5.0 * (1.0 - 0.9777));
    for (int k = 1; k < 30; ++k)
        frame(*s, 0.0);
    // Thirty frames have run, giving 1 - 0.9777^30 = 0.492; the next one brings 0.503 and crosses
    // the threshold 0.5.
    EXPECT_LT(s->getSmoothedAmount(), 0.5);
    frame(*s, 0.0);
    // From here the output saturator's dry share is gone.
    EXPECT_GE(s->getSmoothedAmount(), 0.5);

    // Before init the smoothers use their construction coefficient.
    Saturator bare(kOutputSaturation);
    bare.setAmount(1.0);
    frame(bare, 0.0);
    EXPECT_EQ(bare.getSmoothedFactor(), 5.0 * 0.01);
    EXPECT_EQ(bare.getDryWetThreshold(), 0.5);
}

// While the amount glides in from 0, gain and dry share both follow the
// smoothed amount s = 1 - 0.9777^n of frame n (the factor glides alike, to
// 5·s), not the target.
TEST(Saturator, GlidingAmountDrivesGainAndDryShare)
{
    constexpr double kX = 0.3;
    auto s = initialised(kOutputSaturation);
    s->setAmount(1.0);
    const double curve = curveAt(sharedProvider().OutputSaturation, kX);
    int n = 0;
    for (int at : {1, 15, 31}) {
        double y = 0.0;
        while (n < at) {
            y = frame(*s, kX);
            ++n;
        }
        const double amount = 1.0 - std::pow(0.9777, at);
        // The smoothed amount enters twice, once by itself and once in the factor 5·s, so the gain
        // grows with its square: at frame 15, s is about 0.287 and the gain 5 * 0.287^2 = 0.41,
        // while the wet share is 0.57.
        const double shaped = std::clamp(curve * 5.0 * amount * amount, -1.0, 1.0);
        const double wet = std::min(1.0, amount / 0.5);
        EXPECT_NEAR(y, wet * shaped + (1.0 - wet) * kX, 1e-12) << "frame " << at;
    }
}

TEST(Saturator, InitCopiesCleanedCurveOfItsType)
{
    // A provider of its own, since the points changed below would otherwise spoil the shared
    // curves for other tests.
    DistortionDataProvider own;
    own.OutputSaturation.data[100] = std::numeric_limits<double>::quiet_NaN();
    own.OutputSaturation.data[200] = 1.3;
    Saturator s(kOutputSaturation);
    s.init(own);
    // NaN becomes 0 and 1.3 is held to 1, while a point already in range is copied as it is.
    EXPECT_EQ(s.getCurve().primary()[100], 0.0);
    EXPECT_EQ(s.getCurve().primary()[200], 1.0);
    EXPECT_EQ(s.getCurve().primary()[300], own.OutputSaturation.data[300]);
    EXPECT_EQ(s.getCurve().interpolation, 1);

    auto drive = initialised(kFuzzyFilterDrive);
    EXPECT_TRUE(std::equal(drive->getCurve().primary(), drive->getCurve().primary() + 512,
                           sharedProvider().FuzzyFilterDrive.data.get()));

    // A stored type outside the enumeration keeps the identity curve.
    auto unknown = initialised(static_cast<eSaturatorType>(2));
    for (int k = 0; k < 512; ++k)
        ASSERT_NEAR(unknown->getCurve().primary()[k], 2.0 * k / 511.0 - 1.0, 1e-15) << k;
}

TEST(Saturator, ThresholdSetAfterInitOverridesIt)
{
    Saturator before(kOutputSaturation);
    before.setDryWetThreshold(Saturator::kFastDryWetThreshold);
    before.init(sharedProvider());
    EXPECT_EQ(before.getDryWetThreshold(), 0.5);

    auto after = initialised(kFuzzyFilterDrive);
    after->setDryWetThreshold(Saturator::kFastDryWetThreshold);
    EXPECT_EQ(after->getDryWetThreshold(), 0.25);
}

TEST(Saturator, BypassIsIgnored)
{
    const StereoBlock noise = stereoNoise(300, 1.0, 21);
    auto plain = initialised(kOutputSaturation);
    auto bypassed = initialised(kOutputSaturation);
    bypassed->setBypass(true);
    StereoBlock a = noise;
    StereoBlock b = noise;
    for (Saturator* s : {plain.get(), bypassed.get()})
        s->setAmount(0.7);
    plain->process(a.data(), a.frames());
    bypassed->process(b.data(), b.frames());
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == noise);
}

TEST(Saturator, ChannelsAreProcessedAlikeAndApart)
{
    const auto left = TestSignals::whiteNoise(300, 1.2, 31);
    auto s1 = initialised(kOutputSaturation);
    auto s2 = initialised(kOutputSaturation);
    StereoBlock same(left, left);
    // Same left channel, different right one: if one channel influenced the other, the left
    // outputs could differ.
    StereoBlock other(left, TestSignals::whiteNoise(300, 1.2, 32));
    for (Saturator* s : {s1.get(), s2.get()})
        s->setAmount(0.3);
    s1->process(same.data(), same.frames());
    s2->process(other.data(), other.frames());
    EXPECT_EQ(same.left, same.right);
    EXPECT_EQ(same.left, other.left);
}

TEST(Saturator, BlockBeyondCapacityIsLeftAloneUntilBuffersGrow)
{
    auto s = initialised(kOutputSaturation);
    s->setAmount(1.0);
    // One frame more than the capacity of 1024. Such a block is refused whole, and so are null
    // pointers and counts of 0 or less; the smoothers must not move either.
    const StereoBlock noise = stereoNoise(1025, 0.5, 41);

    StereoBlock block = noise;
    s->process(block.data(), block.frames());
    s->process(block.data(), 0);
    s->process(block.data(), -5);
    s->process(nullptr, 10);
    double* halfPair[2] = {block.left.data(), nullptr};
    s->process(halfPair, 10);
    EXPECT_TRUE(block == noise);
    EXPECT_EQ(s->getSmoothedAmount(), 0.0);
    EXPECT_EQ(s->getSmoothedFactor(), 0.0);

    // Asking for less never shrinks the buffers.
    s->setBlockSize(16);
    s->setBlockSize(0);
    EXPECT_EQ(s->getBlockCapacity(), 1024);
    s->process(block.data(), block.frames());
    EXPECT_TRUE(block == noise);

    s->setBlockSize(2048);
    s->process(block.data(), block.frames());
    EXPECT_FALSE(block == noise);
    // All 1025 frames ran this time: 1 - 0.9777^1025 is practically 1.
    EXPECT_GT(s->getSmoothedAmount(), 0.99);
}

TEST(Saturator, SetModeRestoresStandardFactor)
{
    Saturator s(kOutputSaturation);
    // Truncation would turn 0.3 into 0; the mode must read 1.
    s.setMode(0.3);
    EXPECT_EQ(s.getMode(), 1);
    EXPECT_EQ(s.getSaturationFactor(), Saturator::kStdSaturationFactor);
}
