#include "PitchEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Kraxwerke::PitchEnvelope;

TEST(PitchEnvelope, DefaultsAndSetters)
{
    PitchEnvelope env;
    EXPECT_FALSE(env.getBypass());
    EXPECT_EQ(env.getPitchAmount(), 0.0);
    EXPECT_DOUBLE_EQ(env.getPitchDurationSec(), 0.1);
    EXPECT_DOUBLE_EQ(env.getPitchDuration(), 0.05);
    EXPECT_EQ(env.getPitchPower(), 0.002);
    EXPECT_EQ(env.getPitchDown(), 0.0);
    EXPECT_EQ(env.getSampleRate(), 44100.0);

    env.setPitchDuration(0.5);
    EXPECT_EQ(env.getPitchDurationSec(), 1.0);
    EXPECT_EQ(env.getPitchDuration(), 0.5);
    env.setPitchPower(0.0);
    EXPECT_EQ(env.getPitchPower(), 0.002);
    env.setPitchPower(0.7);
    EXPECT_EQ(env.getPitchPower(), 0.7);
    env.setSampleRate(96000.0);
    EXPECT_EQ(env.getSampleRate(), 96000.0);
}

TEST(PitchEnvelope, FactorOverTime)
{
    struct Row {
        double amount, duration, power, down;
        bool bypass;
        std::vector<std::pair<double, double>> points; // t, f
    };
    const Row rows[] = {
        {0.0, 0.3, 0.6, 0.0, false, {{0.0, 1.0}, {0.05, 1.0}, {3.0, 1.0}}},
        {0.5, 0.05, 0.05, 0.0, false, {{0.0, 1.0}, {0.0005, 6.0}, {0.001, 11.0}, {0.051, 6.0}, {0.101, 1.0}}},
        // Power 0 is stored as 0.002: exponent 0.04 keeps the factor high.
        {1.0, 0.5, 0.0, 0.0, false, {{0.501, 20.45309894824571}}},
        {0.0, 0.5, 0.4, 0.5, false, {{0.5005, 0.75}, {1.001, 0.5}, {5.0, 0.5}}},
        // Power 1: exponent 20, a fast fall right after the peak.
        {1.0, 0.5, 1.0, 0.0, false, {{0.101, 1.0 + 20.0 * std::pow(0.9, 20.0)}}},
        {1.0, 0.5, 0.3, 1.0, true, {{0.0, 1.0}, {0.0005, 1.0}, {0.3, 1.0}, {9.0, 1.0}}},
    };
    for (const Row& r : rows) {
        PitchEnvelope env;
        env.setPitchAmount(r.amount);
        env.setPitchDuration(r.duration);
        env.setPitchPower(r.power);
        env.setPitchDown(r.down);
        env.setBypass(r.bypass);
        for (auto [t, f] : r.points)
            EXPECT_NEAR(env.getPitchFactor(t), f, 1e-12)
                << "amount " << r.amount << " duration " << r.duration << " t " << t;
    }
}

TEST(PitchEnvelope, Display)
{
    std::vector<double> pts(199, 5.0);

    PitchEnvelope flat;
    flat.updateGUIData(pts.data(), 199);
    for (double p : pts)
        EXPECT_EQ(p, 0.0);

    PitchEnvelope bypassed;
    bypassed.setPitchAmount(1.0);
    bypassed.setPitchDown(1.0);
    bypassed.setBypass(true);
    pts.assign(199, 5.0);
    bypassed.updateGUIData(pts.data(), 199);
    for (double p : pts)
        EXPECT_EQ(p, 0.0);

    // The drift shows at full scale over the longest sweep.
    PitchEnvelope down;
    down.setPitchDown(1.0);
    down.setPitchDuration(1.0);
    down.updateGUIData(pts.data(), 199);
    EXPECT_DOUBLE_EQ(pts[198], -0.9949748743718593);
    EXPECT_EQ(pts[0], 0.0);

    // The rise is scaled into 0..1: amount 1 peaks at 1.
    PitchEnvelope rise;
    rise.setPitchAmount(1.0);
    rise.setPitchDuration(1.0);
    rise.setPitchPower(0.05);
    rise.updateGUIData(pts.data(), 199);
    // Point 1 is at t = 2.001 / 199, in the fall: 1 - (t - A) / D.
    const double t1 = 2.001 / 199.0;
    EXPECT_NEAR(pts[1], 1.0 - (t1 - 0.001) / 2.0, 1e-12);
    for (double p : pts) {
        EXPECT_GE(p, 0.0);
        EXPECT_LE(p, 1.0);
    }

    double untouched = 3.0;
    rise.updateGUIData(&untouched, 0);
    EXPECT_EQ(untouched, 3.0);
}

// Voices ask at whole samples since their start, in turn; a factor once
// kept must give way to a setter between two asks at once. Only the envelope
// given a rate keeps factors, so the fresh one computes every answer.
TEST(PitchEnvelope, EverySetterReachesTheNextFactorAtTheSameTime)
{
    using Setter = void (*)(PitchEnvelope&);
    const Setter setters[] = {
        [](PitchEnvelope& e) { e.setPitchAmount(0.9); }, [](PitchEnvelope& e) { e.setPitchDuration(0.4); },
        [](PitchEnvelope& e) { e.setPitchPower(0.2); },  [](PitchEnvelope& e) { e.setPitchDown(0.3); },
        [](PitchEnvelope& e) { e.setBypass(true); },
    };
    constexpr double kRate = 44100.0;
    const double t = 1327.0 / kRate;
    const double other = 17.0 / kRate + t;
    for (std::size_t k = 0; k < std::size(setters); ++k) {
        PitchEnvelope cached, fresh;
        cached.setSampleRate(kRate);
        for (PitchEnvelope* e : {&cached, &fresh}) {
            e->setPitchAmount(0.2);
            e->setPitchDuration(0.25);
            e->setPitchPower(0.75);
        }
        const double before = cached.getPitchFactor(t);
        EXPECT_EQ(before, fresh.getPitchFactor(t));
        EXPECT_EQ(cached.getPitchFactor(other), fresh.getPitchFactor(other));
        EXPECT_EQ(cached.getPitchFactor(t), before);
        setters[k](cached);
        setters[k](fresh);
        EXPECT_NE(cached.getPitchFactor(t), before) << "setter " << k;
        EXPECT_EQ(cached.getPitchFactor(t), fresh.getPitchFactor(t)) << "setter " << k;
    }
}

// Every sample of a sweep, asked by voices at different times and again on
// a second pass, gives the factor an envelope without kept values computes;
// so does a time off the grid and one past the longest sweep.
TEST(PitchEnvelope, KeptFactorsEqualComputedOnes)
{
    constexpr double kRate = 48000.0;
    PitchEnvelope kept, reference;
    kept.setSampleRate(kRate);
    for (PitchEnvelope* e : {&kept, &reference}) {
        e->setPitchAmount(0.3);
        e->setPitchDuration(1.0);
        e->setPitchPower(0.6);
        e->setPitchDown(0.1);
    }
    const int end = static_cast<int>(2.1 * kRate);
    for (int pass = 0; pass < 2; ++pass)
        for (int n = pass; n < end; n += 7) {
            const double t = n / kRate;
            ASSERT_EQ(kept.getPitchFactor(t), reference.getPitchFactor(t)) << "n " << n;
        }
    // 0.4000001 s lies nearest sample 19200 (0.4 s): off the grid and on it
    // in turn, each asks for its own time's factor.
    for (double t : {0.4000001, 0.4, 0.4000001, 0.4, 2.5, -1.0})
        EXPECT_EQ(kept.getPitchFactor(t), reference.getPitchFactor(t)) << "t " << t;
}
