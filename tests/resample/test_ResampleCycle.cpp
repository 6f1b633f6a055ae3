/*
 * Tests resampleCycle, which maps one period of a wave onto another number of points. The cases
 * follow its behaviours: an exact copy at equal length, linear interpolation when stretching,
 * filtering when shrinking, and the edge lengths of one or zero frames. The input counts as
 * periodic, so the frame after the last is frame 0.
 */
#include "ResampleCycle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The n points cover one period without repeating the first at the end, so the cycle joins onto
// itself.
std::vector<double> sineCycle(std::size_t n)
{
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = std::sin(kTwoPi * static_cast<double>(i) / static_cast<double>(n));
    return v;
}

// Compares with a sine that starts at phase 0, so a shift in time counts as an error just as a
// wrong level does.
double maxErrorToSine(const std::vector<double>& out)
{
    double err = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i)
        err = std::max(err, std::fabs(out[i] - std::sin(kTwoPi * static_cast<double>(i) / static_cast<double>(out.size()))));
    return err;
}

} // namespace

TEST(ResampleCycle, EqualLengthCopiesExactly)
{
    std::vector<double> in(4096);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = std::cos(0.37 * static_cast<double>(i)) * 1e3 + static_cast<double>(i);
    // Prefilled so that points left unwritten would show in the comparison.
    std::vector<double> out(4096, -7.0);
    resampleCycle(in.data(), in.size(), out.data(), out.size());
    EXPECT_EQ(out, in);
}

TEST(ResampleCycle, DoublingInterpolatesLinearlyAndWrapsToFrameZero)
{
    std::vector<double> in(2048);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = std::sin(0.011 * static_cast<double>(i * i)) + 0.25; // no two neighbours alike
    std::vector<double> out(4096);
    resampleCycle(in.data(), in.size(), out.data(), out.size());
    for (std::size_t k = 0; k < 2048; ++k) {
        ASSERT_EQ(out[2 * k], in[k]) << k;
        // For k = 2047 this is in[0]: the last midpoint lies between the end of the cycle and its
        // start.
        const double next = in[(k + 1) % 2048];
        ASSERT_DOUBLE_EQ(out[2 * k + 1], (in[k] + next) / 2.0) << k;
    }
    EXPECT_DOUBLE_EQ(out[4095], (in[2047] + in[0]) / 2.0);
}

TEST(ResampleCycle, SineCyclesOfOtherLengthsStayAlignedSines)
{
    struct Case {
        std::size_t n, N;
        // For 1000 points the step is h = 2 pi / 1000, and linear interpolation of a sine errs by
        // at most h * h / 8, about 4.9e-6, which is below the 1e-5 allowed.
        double tolerance;
    };
    // Stretching: only the interpolation error. Shrinking: the filter's
    // passband droop and its compensated delay.
    for (const Case c : {Case{1000, 4096, 1e-5}, Case{16384, 4096, 1e-6}, Case{3000, 512, 1e-3}}) {
        std::vector<double> out(c.N);
        resampleCycle(sineCycle(c.n).data(), c.n, out.data(), out.size());
        EXPECT_LT(maxErrorToSine(out), c.tolerance) << c.n << " -> " << c.N;
    }
}

TEST(ResampleCycle, ShrinkingRemovesContentAboveTheNewNyquist)
{
    // Harmonic 3000 of a 16384-frame cycle lies far above 2048 (the Nyquist
    // of 4096 points); without the filter it would fold back at full level.
    const std::size_t n = 16384;
    // Taking every fourth frame unfiltered would turn harmonic 3000 into 4096 - 3000 = 1096 with a
    // peak near 1, which the limit of 0.5 rules out.
    std::vector<double> in(n);
    for (std::size_t i = 0; i < n; ++i)
        in[i] = std::sin(kTwoPi * 3000.0 * static_cast<double>(i) / static_cast<double>(n));
    std::vector<double> out(4096);
    resampleCycle(in.data(), n, out.data(), out.size());
    double peak = 0.0;
    for (double v : out)
        peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 0.5);
}

TEST(ResampleCycle, DegenerateLengths)
{
    // With a single frame the next frame is the same one, so every output point takes its value.
    const double one = 0.75;
    std::vector<double> out(16, 0.0);
    resampleCycle(&one, 1, out.data(), out.size());
    for (double v : out)
        EXPECT_EQ(v, 0.75);

    // A single output point from a long cycle: the cycle's smoothed start.
    const auto sine = sineCycle(4096);
    // 9.0 lies outside the sine's range, so a point left unwritten fails the limit below.
    double single = 9.0;
    resampleCycle(sine.data(), sine.size(), &single, 1);
    EXPECT_TRUE(std::isfinite(single));
    EXPECT_LT(std::fabs(single), 1.0);

    // A null input, even with a length of 4, and a length of 0 both leave the output as it was.
    double untouched = 5.0;
    resampleCycle(nullptr, 4, &untouched, 1);
    resampleCycle(sine.data(), 0, &untouched, 1);
    EXPECT_EQ(untouched, 5.0);
}
