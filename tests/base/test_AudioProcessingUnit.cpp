/*
 * Checks the bypass fade of an effect unit, whose value runs from 1 (processed signal) to 0 (input
 * untouched) in steps of 0.002 per sample. A small unit with a constant processed signal is fed
 * block by block, so the output reveals the fade directly. The tests switch the bypass first and
 * feed samples afterwards, because a started fade advances with the samples processed.
 */
#include "AudioProcessingUnit.h"

#include <gtest/gtest.h>

#include <vector>

using Kraxwerke::AudioProcessingUnit;

namespace {

// A unit whose processed signal is a constant, so the output shows the fade.
class ConstUnit : public AudioProcessingUnit {
public:
    double processed = 0.0;

    // Applies the fade as the effect units do; returns false when skipped.
    bool process(std::vector<double>& buf)
    {
        // Once faded out, the block stays as it came in.
        if (canSkipBlock())
            return false;
        // The fade is asked for on each sample, since it can end in the middle of a block; samples
        // after that must be the processed value itself.
        for (double& s : buf)
            s = isFading() ? fadeSample(s, processed) : processed;
        return true;
    }

    // Moves a running fade on by n samples; the silent buffer is thrown away.
    void step(int n)
    {
        std::vector<double> buf(static_cast<size_t>(n), 0.0);
        process(buf);
    }
};

} // namespace

TEST(AudioProcessingUnit, FreshUnitIsActiveAndPassesProcessedExactly)
{
    ConstUnit u;
    EXPECT_EQ(u.getSampleRate(), 44100.0);
    EXPECT_FALSE(u.isBypassed());
    EXPECT_EQ(u.getFadeValue(), 1.0);
    EXPECT_EQ(u.getFadeStep(), 0.002);
    u.processed = 0.123456789;
    std::vector<double> buf(16, 5.0);
    EXPECT_TRUE(u.process(buf));
    for (double s : buf)
        EXPECT_EQ(s, 0.123456789);

    u.setBypass(false);
    EXPECT_FALSE(u.isBypassed());
    EXPECT_EQ(u.getFadeValue(), 1.0);
    EXPECT_EQ(u.getFadeStep(), 0.002);
}

TEST(AudioProcessingUnit, SampleRateIsStored)
{
    ConstUnit u;
    u.setSampleRate(96000.0);
    EXPECT_EQ(u.getSampleRate(), 96000.0);
}

TEST(AudioProcessingUnit, SwitchOffStartsFadeFromEndPoint)
{
    ConstUnit u;
    u.setBypass(true);
    EXPECT_TRUE(u.isBypassed());
    EXPECT_EQ(u.getFadeStep(), -0.002);
    // The switch itself takes the first step: 1 - 0.002.
    EXPECT_DOUBLE_EQ(u.getFadeValue(), 0.998);
}

TEST(AudioProcessingUnit, SwitchingOffTwiceDoesNotRestartFade)
{
    ConstUnit u;
    u.setBypass(true);
    u.step(100);
    const double afterHundred = u.getFadeValue();
    // 0.998 - 100 * 0.002 = 0.798.
    EXPECT_NEAR(afterHundred, 0.798, 1e-12);
    u.setBypass(true);
    EXPECT_EQ(u.getFadeValue(), afterHundred);
    u.step(1);
    EXPECT_LT(u.getFadeValue(), afterHundred);
}

TEST(AudioProcessingUnit, ReversalRestartsFromEndPoint)
{
    ConstUnit u;
    u.setBypass(true);
    u.step(250);
    EXPECT_NEAR(u.getFadeValue(), 0.498, 1e-12);
    u.setBypass(false);
    // Not continued from 0.498: the new fade starts one step above 0.
    EXPECT_EQ(u.getFadeValue(), 0.002);
    EXPECT_EQ(u.getFadeStep(), 0.002);
}

TEST(AudioProcessingUnit, FadeOutEndsExactlyAtZeroAndSkips)
{
    ConstUnit u;
    u.setBypass(true);
    // From 0.998 there are 499 steps to 0, so after 498 about 0.002 remains. The exact comparison
    // after the next step fails on any rounding residue.
    u.step(498);
    EXPECT_GT(u.getFadeValue(), 0.0);
    u.step(1);
    EXPECT_EQ(u.getFadeValue(), 0.0);
    u.step(10);
    EXPECT_EQ(u.getFadeValue(), 0.0);

    u.processed = 9.0;
    std::vector<double> buf{0.25, -0.5, 1.0};
    EXPECT_FALSE(u.process(buf));
    EXPECT_EQ(buf, (std::vector<double>{0.25, -0.5, 1.0}));
}

TEST(AudioProcessingUnit, FadeInEndsExactlyAtOneAndPassesProcessed)
{
    ConstUnit u;
    u.setBypass(true);
    u.step(600);
    ASSERT_EQ(u.getFadeValue(), 0.0);
    u.setBypass(false);
    EXPECT_EQ(u.getFadeValue(), 0.002);
    u.step(498);
    EXPECT_LT(u.getFadeValue(), 1.0);
    u.step(1);
    EXPECT_EQ(u.getFadeValue(), 1.0);

    u.processed = 0.3;
    std::vector<double> buf(8, 0.7);
    u.process(buf);
    for (double s : buf)
        EXPECT_EQ(s, 0.3);
}

TEST(AudioProcessingUnit, MidFadeMixesInputAndProcessed)
{
    ConstUnit u;
    u.setBypass(true);
    // 0.998 - 37 * 0.002 = 0.924, so the first output is 0.076; twenty more samples stay clear of
    // both ends.
    u.step(37);
    u.processed = 0.0;
    std::vector<double> buf(20, 1.0);
    // Each sample uses the fade value of that sample, then steps.
    double fade = u.getFadeValue();
    u.process(buf);
    for (double s : buf) {
        EXPECT_DOUBLE_EQ(s, 1.0 - fade);
        fade -= 0.002;
    }
}
