/*
 * Checks the ADSR envelope one step per sample, from its shape ratios and stage lengths to a full
 * run and the curve drawn for display. A test sets duration and stage fractions, puts the envelope
 * in the attack stage at output 0, then steps it. Attack moves on to decay and decay to a nonzero
 * sustain unaided, while release begins only when the test sets that stage. Expected step counts
 * come from the exponential segment formula, with one step of tolerance where rounding may shift
 * the end.
 */
#include "ADSR.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Kraxwerke::ADSR;

namespace {

// Steps from the given stage until the envelope leaves it.
int stepsInStage(ADSR& env, int stage, int limit = 10000000)
{
    // The step that causes the stage change is counted too. An envelope already in another stage
    // gives 0, and one that never leaves gives the limit instead of hanging the test.
    int steps = 0;
    while (env.getStage() == stage && steps < limit) {
        env.step();
        ++steps;
    }
    return steps;
}

// A 50 ms envelope of the given sustain, started as a voice starts it.
void startShortEnvelope(ADSR& env, double sustain)
{
    // The stage time is five times this value, so 0.01 gives 50 ms, or 2205 samples at 44100 Hz.
    // An attack of 0.1 then takes 220.5 samples.
    env.setDuration(0.01);
    env.setAttack(0.1);
    env.setDecay(0.2);
    env.setSustain(sustain);
    env.setRelease(0.2);
    env.setStage(ADSR::kStageAttack);
    env.setOutput(0.0);
}

int attackSteps(ADSR& env)
{
    // Stage and output are both reset, so this can run on an envelope left in any state and still
    // measures a full rise from 0.
    env.setStage(ADSR::kStageAttack);
    env.setOutput(0.0);
    return stepsInStage(env, ADSR::kStageAttack);
}

} // namespace

TEST(ADSR, NewEnvelopeHasDefaultsAndShapeRatios)
{
    ADSR env("Volume Envelope");
    EXPECT_EQ(env.getName(), "Volume Envelope");
    EXPECT_EQ(env.getStage(), ADSR::kStageIdle);
    EXPECT_EQ(env.getOutput(), 0.0);
    EXPECT_EQ(env.getSampleRate(), 44100.0);
    EXPECT_EQ(env.getDuration(), 0.2);
    EXPECT_EQ(env.getSustain(), 1.0);
    EXPECT_EQ(env.getShape(), 0.3);
    // The ratios grow with the cube of the shape: 0.3 cubed is 0.027, times 20 gives 0.54 for the
    // attack and times 4 gives 0.108 for decay and release.
    EXPECT_NEAR(env.getTargetRatioA(), 0.54 + ADSR::kMinRatio, 1e-15);
    EXPECT_NEAR(env.getTargetRatioDR(), 0.108 + ADSR::kMinRatio, 1e-15);
    EXPECT_EQ(ADSR::kMinRatio, 1.9800523e-6);
}

TEST(ADSR, ShapeSetsCubedRatios)
{
    ADSR env("e");
    env.setShape(0.0);
    EXPECT_EQ(env.getTargetRatioA(), 1.9800523e-6);
    EXPECT_EQ(env.getTargetRatioDR(), 1.9800523e-6);
    env.setShape(1.0);
    EXPECT_DOUBLE_EQ(env.getTargetRatioA(), 20.0000019800523);
    EXPECT_DOUBLE_EQ(env.getTargetRatioDR(), 4.0000019800523);
    env.setShape(0.5);
    EXPECT_DOUBLE_EQ(env.getTargetRatioA(), 2.5 + ADSR::kMinRatio);
    // The low limit only bites for ratios set directly.
    env.setTargetRatioA(0.0);
    env.setTargetRatioDR(-1.0);
    // Both 0 and a negative ratio end at the same floor, which lies below the smallest ratio a
    // shape can produce.
    EXPECT_EQ(env.getTargetRatioA(), 1e-9);
    EXPECT_EQ(env.getTargetRatioDR(), 1e-9);
}

TEST(ADSR, CoefficientReachesEndPointAfterItsLength)
{
    // A length of zero or less gives coefficient 0 rather than a division by zero, which lets an
    // empty stage finish in a single step.
    EXPECT_EQ(ADSR::calcCoef(0.0, 0.5), 0.0);
    EXPECT_EQ(ADSR::calcCoef(-3.0, 0.5), 0.0);
    // (1 + R)(1 - c^L) = 1 is the attack's end point.
    const double r = 0.54;
    const double c = ADSR::calcCoef(100.0, r);
    // The attack aims at 1.54, beyond its end point. After 100 steps c^100 is 0.54 / 1.54, about
    // 0.351, and 1.54 x 0.649 is 1.
    EXPECT_NEAR((1.0 + r) * (1.0 - std::pow(c, 100.0)), 1.0, 1e-12);
}

TEST(ADSR, StageLengthsFollowDurationAndFractions)
{
    ADSR env("e");
    env.setDuration(1.0);
    env.setAttack(0.2);
    // 0.2 of five times 1.0 s is one second, hence 44100 samples.
    EXPECT_DOUBLE_EQ(env.getAttackLength(), 44100.0);
    const int steps = attackSteps(env);
    EXPECT_NEAR(steps, 44100, 1);
    EXPECT_EQ(env.getOutput(), 1.0);
    EXPECT_EQ(env.getStage(), ADSR::kStageDecay);

    env.setDuration(0.2);
    env.setAttack(0.3);
    env.setDecay(0.5);
    env.setRelease(0.7);
    const double a = env.getAttackLength(), d = env.getDecayLength(), r = env.getReleaseLength();
    // Only the duration changes here, so the fractions set before it must be applied again: the
    // attack goes from 13230 to 26460 samples.
    env.setDuration(0.4);
    EXPECT_DOUBLE_EQ(env.getAttackLength(), 2.0 * a);
    EXPECT_DOUBLE_EQ(env.getDecayLength(), 2.0 * d);
    EXPECT_DOUBLE_EQ(env.getReleaseLength(), 2.0 * r);

    // Below the minimum the duration is 5 ms, not 5 x the value.
    env.setDuration(0.0009);
    EXPECT_EQ(env.getDuration(), 0.005);
    EXPECT_DOUBLE_EQ(env.getAttackLength(), 0.3 * 0.005 * 44100.0);
    env.setDuration(0.001);
    EXPECT_DOUBLE_EQ(env.getDuration(), 0.005);
}

TEST(ADSR, NewSampleRateKeepsStageTimes)
{
    // The rate arrives after the setters, as when a program loads before
    // the stream starts, or before them; both must agree.
    ADSR late("late");
    late.setDuration(1.0);
    late.setAttack(0.2);
    late.setDecay(0.1);
    late.setRelease(0.05);
    late.setSampleRate(48000.0);

    ADSR early("early");
    early.setSampleRate(48000.0);
    early.setDuration(1.0);
    early.setAttack(0.2);
    early.setDecay(0.1);
    early.setRelease(0.05);

    for (ADSR* env : {&late, &early}) {
        EXPECT_DOUBLE_EQ(env->getAttackLength(), 48000.0);
        EXPECT_DOUBLE_EQ(env->getDecayLength(), 24000.0);
        EXPECT_DOUBLE_EQ(env->getReleaseLength(), 12000.0);
        // At shape 0.3 rounding leaves the attack one step late.
        EXPECT_EQ(attackSteps(*env), 48001);
        // A duration set after the rate change must use the new rate as well, so every length
        // halves exactly.
        env->setDuration(0.5);
        EXPECT_DOUBLE_EQ(env->getAttackLength(), 24000.0);
        EXPECT_DOUBLE_EQ(env->getDecayLength(), 12000.0);
        EXPECT_DOUBLE_EQ(env->getReleaseLength(), 6000.0);
    }

    // Zero, negative, NaN and infinite rates are ignored, and the lengths keep the values they had
    // at 48000 Hz.
    for (double bad : {0.0, -44100.0, std::nan(""), HUGE_VAL}) {
        late.setSampleRate(bad);
        EXPECT_EQ(late.getSampleRate(), 48000.0);
        EXPECT_DOUBLE_EQ(late.getAttackLength(), 24000.0);
    }
}

TEST(ADSR, RunsThroughAllStages)
{
    ADSR env("e");
    startShortEnvelope(env, 0.5);

    const int attack = stepsInStage(env, ADSR::kStageAttack);
    EXPECT_NEAR(attack, 0.1 * 0.05 * 44100, 1);
    // Decay is stepped by hand rather than through stepsInStage so that each output can be checked
    // never to rise.
    int decay = 0;
    double prev = env.getOutput();
    while (env.getStage() == ADSR::kStageDecay) {
        const double y = env.step();
        EXPECT_LE(y, prev);
        prev = y;
        ++decay;
    }
    // The segment aims at sustain - R and would reach 0 after its length;
    // from 1 to the sustain level it takes ln(R / (1 - s + R)) / ln(c).
    const double rdr = env.getTargetRatioDR();
    const double length = 0.2 * 0.05 * 44100;
    // With R near 0.108 and a length of 441 samples this comes to about 327 steps, since the decay
    // stops at 0.5 instead of running down to 0.
    const double expected = std::log(rdr / (1.0 - 0.5 + rdr)) / std::log(ADSR::calcCoef(length, rdr));
    EXPECT_LT(expected, length);
    EXPECT_NEAR(decay, expected, 1);
    EXPECT_EQ(env.getStage(), ADSR::kStageSustain);
    EXPECT_EQ(env.getOutput(), 0.5);
    for (int i = 0; i < 1000; ++i)
        EXPECT_DOUBLE_EQ(env.step(), 0.5);
    EXPECT_EQ(env.getStage(), ADSR::kStageSustain);

    env.setStage(ADSR::kStageRelease);
    const int release = stepsInStage(env, ADSR::kStageRelease);
    // Release falls from 0.5 to 0, the same distance as the decay from 1 to 0.5, so it also takes
    // about 327 steps.
    EXPECT_NEAR(release, std::log(rdr / (0.5 + rdr)) / std::log(ADSR::calcCoef(length, rdr)), 1);
    EXPECT_EQ(env.getOutput(), 0.0);
    EXPECT_EQ(env.getStage(), ADSR::kStageIdle);
    EXPECT_EQ(env.step(), 0.0);
    EXPECT_EQ(env.getStage(), ADSR::kStageIdle);
}

TEST(ADSR, SustainGlidesToANewLevel)
{
    ADSR env("e");
    env.setSustain(0.8);
    env.setStage(ADSR::kStageAttack);
    env.setOutput(0.0);
    stepsInStage(env, ADSR::kStageAttack);
    stepsInStage(env, ADSR::kStageDecay);
    ASSERT_EQ(env.getStage(), ADSR::kStageSustain);
    env.setSustain(0.4);
    // Sustain moves 1% of the remaining distance per step: the first goes from 0.8 to 0.796, and
    // after 5000 more the difference is negligible.
    EXPECT_DOUBLE_EQ(env.step(), 0.8 * 0.99 + 0.4 * 0.01);
    for (int i = 0; i < 5000; ++i)
        env.step();
    EXPECT_NEAR(env.getOutput(), 0.4, 1e-12);
}

TEST(ADSR, ZeroSustainEndsWithoutRelease)
{
    ADSR env("e");
    startShortEnvelope(env, 0.0);
    int steps = 0;
    // No release is ever set, so the envelope has to reach idle by itself. Attack and decay need
    // about 660 steps; the limit stops a stuck envelope from looping forever.
    while (env.getStage() != ADSR::kStageIdle && steps < 100000) {
        env.step();
        ++steps;
    }
    EXPECT_EQ(env.getStage(), ADSR::kStageIdle);
    EXPECT_EQ(env.getOutput(), 0.0);
    EXPECT_LT(steps, 2000);
}

TEST(ADSR, ZeroLengthStagesCompleteInOneStep)
{
    ADSR env("e");
    env.setAttack(0.0);
    env.setDecay(0.0);
    env.setRelease(0.0);
    env.setSustain(0.3);
    env.setStage(ADSR::kStageAttack);
    env.setOutput(0.0);
    // The step that ends a stage returns its exact end value, not an overshoot towards the target
    // beyond it.
    EXPECT_EQ(env.step(), 1.0);
    EXPECT_EQ(env.getStage(), ADSR::kStageDecay);
    EXPECT_EQ(env.step(), 0.3);
    EXPECT_EQ(env.getStage(), ADSR::kStageSustain);
    env.setStage(ADSR::kStageRelease);
    EXPECT_EQ(env.step(), 0.0);
    EXPECT_EQ(env.getStage(), ADSR::kStageIdle);
}

TEST(ADSR, DisplaySplitsAttackMiddleAndRelease)
{
    ADSR env("e");
    env.setAttack(1.0);
    env.setRelease(1.0);
    env.setDecay(0.5);
    env.setSustain(1.0);
    // The -1 fill makes a point that was never written fail the checks below.
    std::vector<double> full(142, -1.0), half(142, -1.0);
    env.getGuiData(full.data(), 142, 1.0);
    env.getGuiData(half.data(), 142, 0.5);

    EXPECT_EQ(full[0], 0.0);
    EXPECT_EQ(full[141], 0.0);
    // A fraction of 1 takes a third of the width: 142 / 3 gives 47 points each for attack and
    // release, leaving 48 in the middle. Sustain 1 keeps that middle flat.
    for (int i = 1; i <= 46; ++i) {
        EXPECT_LT(full[i], 1.0) << i;
        EXPECT_GT(full[i], full[i - 1]) << i;
    }
    for (int i = 47; i <= 94; ++i)
        EXPECT_EQ(full[i], 1.0) << i;
    for (int i = 95; i <= 140; ++i) {
        EXPECT_LT(full[i], 1.0) << i;
        EXPECT_LT(full[i], full[i - 1]) << i;
    }
    for (int i = 0; i < 142; ++i)
        EXPECT_EQ(half[i], 0.5 * full[i]) << i;
}

TEST(ADSR, DisplayDecaysToSustainAndStaysInItsPoints)
{
    ADSR env("e");
    env.setAttack(0.1);
    env.setDecay(0.2);
    env.setSustain(0.4);
    env.setRelease(0.2);
    std::vector<double> pts(142);
    env.getGuiData(pts.data(), 142, 1.0);
    // 4 attack points (0.1 x 142 / 3 = 4.7), 9 release points (9.5).
    for (int i = 1; i < 4; ++i)
        EXPECT_GT(pts[i], pts[i - 1]) << i;
    for (int i = 5; i <= 132; ++i) {
        EXPECT_LE(pts[i], pts[i - 1]) << i;
        EXPECT_GE(pts[i], 0.4) << i;
    }
    // Point 4 is the first after the attack and already lies below the peak, so the drawn curve
    // need not touch 1.
    EXPECT_LT(pts[4], 1.0);
    EXPECT_NEAR(pts[132], 0.4, 1e-6);
    EXPECT_LT(pts[133], pts[132]);
    for (int i = 134; i <= 140; ++i)
        EXPECT_LE(pts[i], pts[i - 1]) << i;
    EXPECT_EQ(pts[141], 0.0);

    // Fractions above 1 must not write past the points; n < 1 writes nothing.
    env.setAttack(5.0);
    env.setRelease(5.0);
    std::vector<double> guarded(12, 7.0);
    // The curve gets the ten inner cells, so the 7.0 at either end reveals a write before or after
    // them.
    env.getGuiData(guarded.data() + 1, 10, 1.0);
    EXPECT_EQ(guarded[0], 7.0);
    EXPECT_EQ(guarded[11], 7.0);
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(std::isfinite(guarded[static_cast<size_t>(i)]));
    double untouched = 3.0;
    env.getGuiData(&untouched, 0, 1.0);
    EXPECT_EQ(untouched, 3.0);
}
