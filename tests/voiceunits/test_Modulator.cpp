/*
 * Checks the LFO in Modulator, and the amplitude modulation in FmModulator, against values worked
 * out by hand or by std::sin. A normalised frequency is scaled by the maximum frequency and
 * divided by the sample rate to give the phase increment; step() returns the value at the current
 * phase and then moves on by that increment. valueAtPhase, valueAhead and valuesAhead evaluate the
 * signal without stepping, so several tests compare them with what stepping reaches.
 */
#include "FmModulator.h"
#include "Modulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using Kraxwerke::FmModulator;
using Kraxwerke::Modulator;
namespace Types = Kraxwerke::Types;

namespace {

// The cast lets the tables below pass numbers that name no shape, such as -1, 8 and 9, which must
// give 0.
Modulator::eModulatorWaveform shapeOf(int shape)
{
    return static_cast<Modulator::eModulatorWaveform>(shape);
}

} // namespace

TEST(Modulator, DefaultsAndFrequency)
{
    Modulator m;
    EXPECT_EQ(m.getAmount(), 0.5);
    EXPECT_EQ(m.getMaxFrequency(), 20.0);
    EXPECT_EQ(m.getFrequency(), 0.05);
    EXPECT_EQ(m.getFrequencyHz(), 1.0);
    EXPECT_EQ(m.getPhaseIncrement(), 1.0 / 44100.0);
    EXPECT_EQ(m.getShape(), Modulator::kModSine);
    EXPECT_EQ(m.getLfoMode(), Types::kLfoModeSine);

    m.setFrequency(0.5);
    EXPECT_EQ(m.getFrequencyHz(), 10.0);
    EXPECT_EQ(m.getPhaseIncrement(), 10.0 / 44100.0);
    m.setFrequencyHz(4.0);
    // 4 Hz is stored as its share of the 20 Hz maximum, 4 / 20 = 0.2. That share survives a new
    // maximum, which is why 40 Hz later turns it into 8 Hz.
    EXPECT_EQ(m.getFrequency(), 0.2);
    EXPECT_EQ(m.getPhaseIncrement(), 4.0 / 44100.0);

    // The maximum takes effect at the next frequency or rate change.
    m.setMaxFrequency(40.0);
    EXPECT_EQ(m.getFrequencyHz(), 4.0);
    m.setSampleRate(48000.0);
    EXPECT_EQ(m.getFrequencyHz(), 8.0);
    EXPECT_EQ(m.getPhaseIncrement(), 8.0 / 48000.0);
}

TEST(Modulator, SignalModeDecoding)
{
    // Values round to the nearest quarter with halves going up: 0.125 gives 4 x 0.125 + 0.5 = 1,
    // the positive mode, and 0.3 gives 1.7, also 1. Values below 0 and NaN end at the first mode,
    // those above 1 at the last.
    const struct {
        double value;
        Types::eLfoSignalMode mode;
    } rows[] = {
        {-0.1, Types::kLfoModeSine},         {std::numeric_limits<double>::quiet_NaN(), Types::kLfoModeSine},
        {0.1, Types::kLfoModeSine},          {0.125, Types::kLfoModeSinePositive},
        {0.3, Types::kLfoModeSinePositive},  {0.5, Types::kLfoModeSineNegative},
        {0.75, Types::kLfoModeSineAbsolute}, {0.875, Types::kLfoModeSineInverted},
        {1.0, Types::kLfoModeSineInverted},  {1.2, Types::kLfoModeSineInverted},
    };
    for (const auto& r : rows) {
        Modulator m;
        // Starts from another shape to show that setLfoMode also sets the shape to sine.
        m.setWaveform(Modulator::kModSawUp);
        m.setLfoMode(r.value);
        EXPECT_EQ(m.getLfoMode(), r.mode) << r.value;
        EXPECT_EQ(m.getShape(), Modulator::kModSine) << r.value;
    }
}

TEST(Modulator, ShapeValues)
{
    const double r0 = Modulator::cycleRandom(0);
    // The rows at 0.4999999998 and 0.4999999999 place the jump of shape 1 slightly before half a
    // cycle; the one at 1.125 shows that shape 3 takes a phase beyond 1 like 0.125.
    const struct {
        int shape;
        double phase;
        double value; // at amount 0.5
    } rows[] = {
        {0, 0.25, 0.5},           {0, 0.75, -0.5},
        {1, 0.2, -0.5},           {1, 0.4999999998, -0.5},  {1, 0.4999999999, 0.5}, {1, 0.9, 0.5},
        {2, 0.0, -0.5},           {2, 0.75, 0.25},
        {3, 0.125, 0.25},         {3, 0.5, 0.0},            {3, 0.875, -0.25},      {3, 1.125, 0.25},
        {4, 0.0, 0.5},            {4, 0.75, -0.25},
        {5, 0.1, 0.5 * r0},       {5, 0.9, 0.5 * r0},
        {6, 0.25, 0.5 * 0.5625},  {6, 1.0 / 12.0, 0.5 * 0.9140625},
        {7, 0.25, 0.5},           {7, 0.125, 0.5 * 0.9595496299847904},
        {8, 0.25, 0.0},           {-1, 0.25, 0.0},
    };
    for (const auto& r : rows) {
        // The default amount of 0.5 scales each row: shape 2 at phase 0.75 gives 2 x 0.75 - 1 =
        // 0.5, times 0.5 is 0.25.
        Modulator m;
        m.setWaveform(shapeOf(r.shape));
        EXPECT_NEAR(m.valueAtPhase(r.phase, 0), r.value, 1e-12) << "shape " << r.shape << " phase " << r.phase;
    }
}

TEST(Modulator, SignalModesOnSine)
{
    const double s = std::sin(2.0 * std::numbers::pi * 0.1);
    const struct {
        double modeValue;
        double at01, at06; // phases 0.1 and 0.6 (sin(0.6 x 2 pi) = -sin(0.1 x 2 pi))
    } rows[] = {
        {0.0, s, -s}, {0.25, s, 0.0}, {0.5, 0.0, -s}, {0.75, s, s}, {1.0, -s, s},
    };
    for (const auto& r : rows) {
        Modulator m;
        m.setAmount(1.0);
        m.setLfoMode(r.modeValue);
        EXPECT_NEAR(m.valueAtPhase(0.1, 0), r.at01, 1e-12) << r.modeValue;
        EXPECT_NEAR(m.valueAtPhase(0.6, 0), r.at06, 1e-12) << r.modeValue;
    }

    Modulator m;
    m.setAmount(0.5);
    m.setLfoMode(0.0);
    EXPECT_EQ(m.valueAtPhase(0.25, 0), 0.5);

    // The absolute mode works on every shape; the unknown shape stays 0.
    m.setLfoMode(0.75);
    m.setWaveform(Modulator::kModSawUp);
    EXPECT_NEAR(m.valueAtPhase(0.25, 0), 0.25, 1e-15);
    m.setWaveform(shapeOf(9));
    EXPECT_EQ(m.valueAtPhase(0.25, 0), 0.0);
}

TEST(Modulator, InvertedModeOnlyFlipsSineAndTriangle)
{
    for (int shape = 0; shape <= 7; ++shape) {
        Modulator plain, inverted;
        plain.setLfoMode(0.0);
        inverted.setLfoMode(1.0);
        // The shape goes in after the mode, because setLfoMode puts it back to sine.
        plain.setWaveform(shapeOf(shape));
        inverted.setWaveform(shapeOf(shape));
        const bool flips = shape == Modulator::kModSine || shape == Modulator::kModTriangle;
        for (double x : {0.1, 0.3, 0.6, 0.85}) {
            const double expected = flips ? -plain.valueAtPhase(x, 0) : plain.valueAtPhase(x, 0);
            EXPECT_EQ(inverted.valueAtPhase(x, 0), expected) << "shape " << shape << " phase " << x;
        }
    }
}

TEST(Modulator, CycleRandomHash)
{
    EXPECT_DOUBLE_EQ(Modulator::cycleRandom(0), 0.14679522197218065);
    EXPECT_DOUBLE_EQ(Modulator::cycleRandom(1), 0.17678756575510302);
    // The hash wraps modulo 2^32; extreme cycles stay in range.
    for (uint32_t c : {0xFFFFFFFFu, 0x61C88647u, 123456789u}) {
        const double r = Modulator::cycleRandom(c);
        EXPECT_GE(r, -1.0);
        EXPECT_LE(r, 1.0);
    }

    Modulator m;
    m.setAmount(1.0);
    m.setWaveform(Modulator::kModRandom);
    EXPECT_DOUBLE_EQ(m.valueAtPhase(0.5, 0), 0.14679522197218065);
    EXPECT_DOUBLE_EQ(m.valueAtPhase(0.5, 1), 0.17678756575510302);
}

TEST(Modulator, RandomLookAheadMatchesTheNextCycle)
{
    Modulator m;
    m.setAmount(1.0);
    m.setWaveform(Modulator::kModRandom);
    m.setSampleRate(80.0);
    m.setFrequency(1.0); // 20 Hz at 80 Hz: a quarter cycle per step
    const double ahead = m.valueAtPhase(0.3, 1);
    const double twoAhead = m.valueAtPhase(0.3, 2);
    // A quarter is exact in binary, so four steps sum to exactly one cycle and the count goes up
    // once.
    for (int i = 0; i < 4; ++i)
        m.step();
    ASSERT_EQ(m.getCycleCount(), 1);
    // One cycle on, each look-ahead distance shrinks by one while the values stay the same, since
    // they depend only on the cycle number.
    EXPECT_EQ(m.valueAtPhase(0.3, 0), ahead);
    EXPECT_EQ(m.valueAtPhase(0.3, 1), twoAhead);
    EXPECT_DOUBLE_EQ(ahead, Modulator::cycleRandom(1));

    m.reset();
    EXPECT_EQ(m.getCycleCount(), 0);
    EXPECT_EQ(m.getPhase(), 0.0);
    EXPECT_EQ(m.valueAtPhase(0.3, 0), Modulator::cycleRandom(0));
}

TEST(Modulator, WrapRules)
{
    for (int shape = 0; shape <= 7; ++shape) {
        Modulator m;
        m.setAmount(1.0);
        m.setWaveform(shapeOf(shape));
        m.setSampleRate(80.0);
        m.setFrequency(1.0);
        for (int i = 0; i < 8; ++i)
            m.step();
        // Eight quarter steps make two cycles. Sine and triangle wrap their phase too but leave
        // the count at 0.
        const bool counts = shape != Modulator::kModSine && shape != Modulator::kModTriangle;
        EXPECT_EQ(m.getCycleCount(), counts ? 2 : 0) << "shape " << shape;
        EXPECT_EQ(m.getPhase(), 0.0) << "shape " << shape;
    }

    // Ten steps of 0.1 sum to just below 1: the counting shapes still wrap
    // there, the sine subtracts only the integer part and does not.
    Modulator saw, sine;
    for (Modulator* m : {&saw, &sine}) {
        m->setAmount(1.0);
        m->setMaxFrequency(4410.0);
        m->setFrequency(1.0);
    }
    saw.setWaveform(Modulator::kModSawUp);
    for (int i = 0; i < 10; ++i) {
        saw.step();
        sine.step();
    }
    EXPECT_EQ(saw.getCycleCount(), 1);
    // Exactly 0: the wrap sets the phase and does not subtract 1, which would leave a tiny
    // negative value.
    EXPECT_EQ(saw.getPhase(), 0.0);
    EXPECT_LT(sine.getPhase(), 1.0);
    EXPECT_GT(sine.getPhase(), 0.99);
}

TEST(Modulator, StepSmoothsSteppedShapesOnly)
{
    // Share of the old value kept per sample with a 0.2 ms time constant: 44100 x 0.0002 = 8.82
    // samples, so a is about 0.893 and the first step from 0 towards -1 reaches about -0.107.
    const double a = std::exp(-1.0 / (44100.0 * 0.0002));
    Modulator square;
    square.setAmount(1.0);
    square.setWaveform(Modulator::kModSquare);
    EXPECT_EQ(square.step(), -1.0);
    EXPECT_EQ(square.getCurrentValue(), -1.0);
    EXPECT_DOUBLE_EQ(square.getSmoothedValue(), -(1.0 - a));
    EXPECT_EQ(square.getPhase(), 1.0 / 44100.0);

    const double a96 = std::exp(-1.0 / (96000.0 * 0.0002));
    // reset() puts the smoothed value back to 0, which the expected value starts from; the new
    // rate must also change the coefficient, to about 0.949.
    square.reset();
    square.setSampleRate(96000.0);
    square.step();
    EXPECT_DOUBLE_EQ(square.getSmoothedValue(), -(1.0 - a96));

    Modulator sine;
    sine.setAmount(1.0);
    sine.setFrequency(1.0);
    // This step returns the value at phase 0; the next one reads 20 / 44100 of a cycle, since
    // step() advances after it reads.
    sine.step();
    const double raw = sine.step();
    EXPECT_DOUBLE_EQ(raw, std::sin(2.0 * std::numbers::pi * 20.0 / 44100.0));
    EXPECT_EQ(sine.getSmoothedValue(), raw);
}

TEST(Modulator, StoppedModulatorHoldsPhaseAndValue)
{
    Modulator m;
    m.setAmount(1.0);
    m.setFrequency(1.0);
    for (int i = 0; i < 100; ++i)
        m.step();
    const double phase = m.getPhase();
    const double current = m.getCurrentValue();
    // Holding a value of 0 could not be told from clearing it.
    ASSERT_NE(current, 0.0);

    // Amount 0, frequency 0 and bypass each stop the modulator on their own, so each of the first
    // two is undone before the next is tried. step() then returns 0 and the smoothed value goes to
    // 0, but phase and current value stay where they were.
    m.setAmount(0.0);
    EXPECT_EQ(m.step(), 0.0);
    m.setAmount(1.0);
    m.setFrequency(0.0);
    EXPECT_EQ(m.step(), 0.0);
    m.setFrequency(1.0);
    m.setBypass(true);
    EXPECT_EQ(m.step(), 0.0);
    EXPECT_EQ(m.getPhase(), phase);
    EXPECT_EQ(m.getCurrentValue(), current);
    EXPECT_EQ(m.getSmoothedValue(), 0.0);

    m.init();
    EXPECT_EQ(m.getPhase(), 0.0);
    EXPECT_EQ(m.getPhaseIncrement(), 1.0 / 44100.0);
    EXPECT_EQ(m.getSmoothedValue(), 1.0 / 44100.0);
    EXPECT_EQ(m.getCurrentValue(), 0.0);
}

TEST(Modulator, FmModulatorDefaultsAndModulation)
{
    FmModulator fm;
    EXPECT_EQ(fm.getMaxFrequency(), 10000.0);
    EXPECT_EQ(fm.getFrequency(), 0.1);
    EXPECT_EQ(fm.getAmount(), 0.0);
    EXPECT_EQ(fm.getPhase(), 0.0);
    EXPECT_EQ(fm.getPhaseIncrement(), 1.0 / 44100.0);
    EXPECT_EQ(fm.modulate(0.8), 0.8);

    fm.setFrequencyHz(441.0);
    fm.setAmount(0.5);
    EXPECT_EQ(fm.modulate(0.8), 0.4); // sin(0) = 0
    fm.step();
    const double phase = fm.getPhase();
    // The amount blends the plain input with the input times the sine: 0.8 x 0.5 + 0.8 x 0.5 x
    // sin(phase).
    EXPECT_DOUBLE_EQ(fm.modulate(0.8), 0.4 + 0.4 * std::sin(phase));
    fm.setBypass(true);
    EXPECT_EQ(fm.modulate(0.8), 0.8);

    fm.init();
    EXPECT_EQ(fm.getPhase(), 0.0);
    EXPECT_EQ(fm.getPhaseIncrement(), 1.0 / 44100.0);
}

TEST(Modulator, FmModulatorBlock)
{
    std::vector<double> left(3, 1.0), right(3, -2.0);
    double* ch[2] = {left.data(), right.data()};

    FmModulator fm;
    fm.setFrequencyHz(441.0);
    fm.setAmount(0.0);
    // With amount 0 the samples stay as they are, yet the phase runs on by 441 / 44100 = 0.01 a
    // frame; bypass below holds it.
    fm.modulate(ch, 3);
    EXPECT_EQ(left, std::vector<double>(3, 1.0));
    EXPECT_DOUBLE_EQ(fm.getPhase(), 3.0 * 0.01);

    FmModulator bypassed;
    bypassed.setAmount(1.0);
    bypassed.setBypass(true);
    bypassed.modulate(ch, 3);
    EXPECT_EQ(left, std::vector<double>(3, 1.0));
    EXPECT_EQ(bypassed.getPhase(), 0.0);

    FmModulator on;
    on.setFrequencyHz(441.0);
    on.setAmount(1.0);
    on.modulate(ch, 2);
    // The block smooths the amount from 0 towards 1, keeping 0.9777 of the old value each frame:
    // s1 = 0.0223 and s2 is about 0.0441. Both channels use the same amount and phase in a frame,
    // so the sine is still 0 for right[0] and sin(0.01) belongs to the second frame.
    const double s1 = 1.0 - 0.9777;
    const double s2 = s1 * 0.9777 + (1.0 - 0.9777);
    EXPECT_DOUBLE_EQ(left[0], 1.0 - s1);
    EXPECT_DOUBLE_EQ(right[0], -2.0 * (1.0 - s1));
    EXPECT_DOUBLE_EQ(left[1], (1.0 - s2) + s2 * std::sin(0.01));
    EXPECT_EQ(left[2], 1.0);
    EXPECT_DOUBLE_EQ(on.getSmoothedAmount(), s2);
}

// A voice reads its LFOs ahead of their steps: the value `ahead` steps on,
// one at a time or a run at once, is the value stepping would reach. A step
// of 1/64 cycle keeps the summed phase exact, so the jumps of the edged
// shapes fall on the same sample either way.
TEST(Modulator, LookAheadMatchesTheSteps)
{
    // Unsorted, with a repeat and steps back, so valuesAhead cannot rely on rising distances; 2047
    // is the last index of stepped.
    const int aheads[] = {0, 1, 2, 3, 7, 40, 41, 300, 5, 1000, 999, 0, 2047};
    const int count = static_cast<int>(std::size(aheads));
    for (int shape = 0; shape <= 7; ++shape)
        for (const double mode : {0.0, 0.25, 0.5}) {
            Modulator m;
            m.setAmount(0.8);
            m.setWaveform(shapeOf(shape));
            m.setLfoMode(mode);
            m.setSampleRate(1280.0);
            m.setFrequency(1.0); // 20 Hz
            for (int i = 0; i < 13; ++i)
                m.step();
            double values[std::size(aheads)];
            m.valuesAhead(aheads, values, count);
            std::vector<double> stepped(2048);
            // Steps a copy, so m keeps the state that the look-ahead is measured from. The first
            // step reads the current phase, so stepped[0] matches ahead 0.
            Modulator walker = m;
            for (double& v : stepped)
                v = walker.step();
            for (int i = 0; i < count; ++i) {
                const int a = aheads[i];
                const double exact = m.valueAhead(a);
                EXPECT_NEAR(values[i], exact, 1e-13) << "shape " << shape << " mode " << mode << " ahead " << a;
                EXPECT_NEAR(m.valueAhead<Kraxwerke::ApproxMathOps>(a), exact, 1e-13) << "shape " << shape;
                EXPECT_NEAR(exact, stepped[static_cast<std::size_t>(a)], 1e-12)
                    << "shape " << shape << " mode " << mode << " ahead " << a;
            }
        }
}
