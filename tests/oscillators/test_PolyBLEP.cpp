#include "PolyBLEP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kDt = 0.001;
constexpr double kTwoPi = 6.283185307179586;

// An oscillator with increment kDt at the given phase.
PolyBLEP at(int shape, double phase, double width = 0.5, double dt = kDt)
{
    PolyBLEP osc(1000.0, static_cast<PolyBLEP::Waveform>(shape), 1000.0 * dt);
    osc.setPulseWidth(width);
    osc.sync(phase);
    return osc;
}

struct ShapeCase {
    int shape;
    double phase;
    double width;
    double expected;
};

// Away from every edge, then at the jumps (the midpoint) and the triangle's
// rounded peak: those rows catch sign slips in the residuals.
const ShapeCase kShapeCases[] = {
    {PolyBLEP::SIN, 0.25, 0.5, 1.0},
    {PolyBLEP::COS, 0.0, 0.5, 1.0},
    {PolyBLEP::TRI, 0.125, 0.5, 0.5},
    {PolyBLEP::SQR, 0.25, 0.5, 1.0},
    {PolyBLEP::RECT, 0.1, 0.25, 1.5},
    {PolyBLEP::RECT, 0.5, 0.25, -0.5},
    {PolyBLEP::SAW, 0.25, 0.5, 0.5},
    {PolyBLEP::RAMP, 0.25, 0.5, 0.5},
    {PolyBLEP::TRI2, 0.125, 0.5, 0.5},
    {PolyBLEP::SQR2, 0.3, 0.5, 1.0},
    {PolyBLEP::HALF, 0.25, 0.5, 2.0 - 2.0 / M_PI},
    {PolyBLEP::FULL, 0.25, 0.5, 2.0 - 4.0 / M_PI},
    {PolyBLEP::TRIP, 0.125, 0.5, 0.5},
    {PolyBLEP::TRAP, 0.25, 0.5, 1.0},
    {PolyBLEP::TRAP2, 0.25, 0.5, 1.0},
    {14, 0.3, 0.5, 0.0},
    {-1, 0.3, 0.5, 0.0},
    {1000, 0.3, 0.5, 0.0},
    // jumps and corners
    {PolyBLEP::SQR, 0.0, 0.5, 0.0},
    {PolyBLEP::SAW, 0.0, 0.5, 0.0},
    {PolyBLEP::RAMP, 0.0, 0.5, 0.0},
    {PolyBLEP::RECT, 0.0, 0.25, 0.5},
    {PolyBLEP::TRI, 0.25, 0.5, 1.0 - 4.0 * kDt / 3.0},
};

TEST(PolyBLEP, ShapeValues)
{
    for (const ShapeCase& c : kShapeCases) {
        const PolyBLEP osc = at(c.shape, c.phase, c.width);
        EXPECT_NEAR(osc.get(), c.expected, 1e-12) << "shape " << c.shape << " phase " << c.phase;
    }
}

TEST(PolyBLEP, NamedShapeOperationsMatchGet)
{
    using Op = double (PolyBLEP::*)() const;
    const Op ops[] = {&PolyBLEP::sin,  &PolyBLEP::cos,  &PolyBLEP::tri,  &PolyBLEP::sqr,  &PolyBLEP::rect,
                      &PolyBLEP::saw,  &PolyBLEP::ramp, &PolyBLEP::tri2, &PolyBLEP::sqr2, &PolyBLEP::half,
                      &PolyBLEP::full, &PolyBLEP::trip, &PolyBLEP::trap, &PolyBLEP::trap2};
    for (int shape = 0; shape < 14; ++shape) {
        for (double phase : {0.0, 0.0004, 0.37, 0.9995}) {
            const PolyBLEP osc = at(shape, phase, 0.3);
            EXPECT_EQ((osc.*ops[shape])(), osc.get()) << "shape " << shape;
        }
    }
}

TEST(PolyBLEP, QuarterRateAndAboveIsSine)
{
    for (double dt : {0.25, 0.3}) {
        for (int shape = 0; shape < 15; ++shape) {
            for (double phase : {0.1, 0.6}) {
                const PolyBLEP osc = at(shape, phase, 0.5, dt);
                EXPECT_DOUBLE_EQ(osc.get(), std::sin(kTwoPi * phase)) << "shape " << shape;
            }
        }
    }
    // Just below a quarter the shapes are their own again.
    EXPECT_NE(at(PolyBLEP::SQR, 0.1, 0.5, 0.24).get(), std::sin(kTwoPi * 0.1));
}

TEST(PolyBLEP, SampleRateChangeKeepsFrequency)
{
    PolyBLEP osc(44100.0, PolyBLEP::SAW, 440.0);
    EXPECT_DOUBLE_EQ(osc.getdt(), 440.0 / 44100.0);
    osc.setSampleRate(88200.0);
    EXPECT_DOUBLE_EQ(osc.getdt(), 440.0 / 88200.0);
    EXPECT_DOUBLE_EQ(osc.getFreqInHz(), 440.0);
    osc.setFrequency(1000.0);
    EXPECT_DOUBLE_EQ(osc.getdt(), 1000.0 / 88200.0);
}

TEST(PolyBLEP, OffsetIsAddedByGetAndIncOnly)
{
    PolyBLEP osc(1000.0, PolyBLEP::RECT, 1.0);
    osc.setPulseWidth(0.25);
    osc.setOffset(-0.5);
    EXPECT_NEAR(at(PolyBLEP::RECT, 0.1, 0.25).get(), 1.5, 1e-12);
    for (int i = 0; i < 1000; ++i) {
        const double t = osc.getPhase();
        const double v = osc.getAndInc();
        // away from the edges at 0 and 0.25
        if (std::fabs(t - 0.25) > 0.0025 && t > 0.0025 && t < 0.9975) {
            ASSERT_NEAR(v, t < 0.25 ? 1.0 : -1.0, 1e-12) << "phase " << t;
        }
    }
}

TEST(PolyBLEP, PhaseAdvanceWrapsWithTruncation)
{
    PolyBLEP osc(1000.0, PolyBLEP::SIN, 300.0); // dt 0.3
    osc.sync(0.8);
    osc.inc();
    EXPECT_NEAR(osc.getPhase(), 0.1, 1e-15);
    osc.setdt(-0.3);
    osc.inc(); // 0.1 - 0.3: truncation keeps the sign
    EXPECT_NEAR(osc.getPhase(), -0.2, 1e-15);
}

TEST(PolyBLEP, SyncWrapsIntoTheCycle)
{
    const struct {
        double x, phase;
    } cases[] = {
        {1.25, 0.25},
        {-0.25, 0.75},
        {-1.0, 0.0},
        {-1e-17, 0.0}, // x - floor(x) rounds to 1.0 here
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {std::numeric_limits<double>::infinity(), 0.0},
    };
    for (const auto& c : cases) {
        PolyBLEP osc(1000.0, PolyBLEP::SIN, 1.0);
        osc.sync(0.5);
        osc.sync(c.x);
        EXPECT_EQ(osc.getPhase(), c.phase) << "x " << c.x;
    }
}

// The window squeezes the cycle: phase t/W at increment |dt|/W, offset added,
// then the edge gain; silent (no offset) from W on; the phase runs at dt.
TEST(PolyBLEP, WindowedEvaluatesTheSqueezedCycle)
{
    const double dt = 0.05;
    for (int shape : {PolyBLEP::SQR, PolyBLEP::RAMP, PolyBLEP::RECT}) { // a jump at phase 0
        // t / W = 0.08 lies within the residual of 2 dt but not of dt.
        PolyBLEP osc = at(shape, 0.04, 0.25, dt);
        osc.setOffset(0.125);
        const double expected = at(shape, 0.08, 0.25, 2 * dt).get() + 0.125;
        EXPECT_NE(expected, at(shape, 0.08, 0.25, dt).get() + 0.125);
        EXPECT_DOUBLE_EQ(osc.getAndInc(0.5), expected) << "shape " << shape;
        EXPECT_DOUBLE_EQ(osc.getPhase(), 0.04 + dt);
        EXPECT_DOUBLE_EQ(osc.getdt(), dt);
    }
    // Halfway through a window of 0.5, at phase 0.25: the rectangle is read at
    // 0.5 of its squeezed cycle, with gain 1.
    PolyBLEP mid = at(PolyBLEP::RECT, 0.25, 0.25);
    EXPECT_DOUBLE_EQ(mid.getAndInc(0.5), at(PolyBLEP::RECT, 0.5, 0.25, 2 * kDt).get());

    PolyBLEP silent = at(PolyBLEP::SQR, 0.75, 0.5);
    silent.setOffset(0.3);
    EXPECT_EQ(silent.getAndInc(0.5), 0.0);
    EXPECT_DOUBLE_EQ(silent.getPhase(), 0.75 + kDt);

    // A squeezed increment of a quarter or more gives the sine.
    PolyBLEP fast = at(PolyBLEP::SQR, 0.1, 0.5, 0.15);
    EXPECT_DOUBLE_EQ(fast.getAndInc(0.5), std::sin(kTwoPi * 0.2));
}

TEST(PolyBLEP, WindowedWidthLimits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double width, sameAs; // sameAs < 0: the plain form
    } cases[] = {{0.01, 0.05}, {-3.0, 0.05}, {1.0, -1}, {1.5, -1}, {nan, -1}, {inf, -1}};
    for (const auto& c : cases) {
        PolyBLEP a = at(PolyBLEP::SAW, 0.0, 0.5, 0.003);
        PolyBLEP b = at(PolyBLEP::SAW, 0.0, 0.5, 0.003);
        a.setOffset(0.2);
        b.setOffset(0.2);
        for (int i = 0; i < 400; ++i) {
            const double va = a.getAndInc(c.width);
            const double vb = c.sameAs < 0 ? b.getAndInc() : b.getAndInc(c.sameAs);
            ASSERT_EQ(va, vb) << "width " << c.width << " sample " << i;
        }
    }
}

// Shape 14 is silent, so with offset 1 the output is the edge gain itself.
TEST(PolyBLEP, WindowEdgeGain)
{
    const struct {
        double width, phase, gain;
    } cases[] = {
        {0.5, 0.005, 0.5},         {0.05, 0.0005, 0.5},      {0.3, 0.003, 0.5},   {0.98, 0.0098, 0.5},
        {0.5, 0.495, 0.5},         {0.5, 0.01, 1.0},         {0.5, 0.0, 0.0},     {0.5, 0.25, 1.0},
        {0.99, 0.0099, 0.75},      {0.995, 0.00995, 0.875},  // fading less near 1
    };
    for (const auto& c : cases) {
        PolyBLEP osc = at(14, c.phase, 0.5);
        osc.setOffset(1.0);
        EXPECT_NEAR(osc.getAndInc(c.width), c.gain, 1e-9) << "width " << c.width << " phase " << c.phase;
    }
}

// The voice's fast path reads the sines through our own series: the same
// phase bit for bit, the same value within rounding, for every shape that
// contains a sine, running forwards or backwards, plain or windowed, and
// from a quarter of the rate on.
TEST(PolyBLEP, ApproxFollowsTheExactPath)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double dts[] = {0.0123, -0.0123, 0.3, -0.3};
    for (int shape : {PolyBLEP::SIN, PolyBLEP::COS, PolyBLEP::SAW, PolyBLEP::HALF, PolyBLEP::FULL})
        for (double dt : dts)
            for (double width : {1.0, 0.6, nan}) {
                // A voice's increments are never negative; only the plain
                // form is asked to run backwards.
                if (dt < 0.0 && width == 0.6)
                    continue;
                PolyBLEP exact = at(shape, 0.9, 0.5, dt);
                PolyBLEP fast = at(shape, 0.9, 0.5, dt);
                exact.setOffset(0.1);
                fast.setOffset(0.1);
                for (int i = 0; i < 300; ++i) {
                    const double want = exact.getAndInc(width);
                    ASSERT_NEAR(fast.getAndIncApprox(width), want, 4e-15)
                        << "shape " << shape << " dt " << dt << " width " << width << " sample " << i;
                    ASSERT_EQ(fast.getPhase(), exact.getPhase());
                }
            }
}

// A run of samples at once gives the bits and the phase of the same samples
// one at a time: the plain sine across wraps (forwards and backwards) at
// lengths around the four-lane step, and a run where the window or another
// shape takes the sample-by-sample way.
TEST(PolyBLEP, RunGivesTheBitsOfSampleBySample)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        int shape;
        double dtStart, dtStep; // dt[i] = dtStart + i dtStep
        double width;           // every sample's, but sample 2's is 0.6
        bool windowAtTwo;
    } cases[] = {
        {PolyBLEP::SIN, 0.02, 0.001, 1.0, false},   {PolyBLEP::SIN, 0.3, 0.004, nan, false},
        {PolyBLEP::SIN, -0.02, -0.001, 1.0, false}, {PolyBLEP::SIN, 0.02, 0.001, 1.0, true},
        {PolyBLEP::SAW, 0.02, 0.001, 1.0, false},   {PolyBLEP::SAW, 0.02, 0.001, 0.7, false},
    };
    for (const auto& c : cases)
        for (int n : {1, 3, 4, 7, 33}) {
            PolyBLEP whole = at(c.shape, 0.9);
            PolyBLEP single = at(c.shape, 0.9);
            whole.setOffset(0.25);
            single.setOffset(0.25);
            std::vector<double> dt(n), width(n), out(n);
            for (int i = 0; i < n; ++i) {
                dt[i] = c.dtStart + i * c.dtStep;
                width[i] = c.windowAtTwo && i == 2 ? 0.6 : c.width;
            }
            whole.getAndIncApprox(dt.data(), width.data(), out.data(), n);
            for (int i = 0; i < n; ++i) {
                single.setdt(dt[i]);
                ASSERT_EQ(out[i], single.getAndIncApprox(width[i])) << "case " << &c - cases << " n " << n << " i " << i;
            }
            EXPECT_EQ(whole.getPhase(), single.getPhase());
            EXPECT_EQ(whole.getdt(), dt[n - 1]);
        }
}

} // namespace
