/*
 * Checks how a LookUp maps samples to curve points, blends between them and treats bad input, and
 * how the middle of a curve is flattened. An input x falls at position (x + 1) / 2 * 511 on a
 * 512-point curve, and the expected values are worked out from that. Tests write the primary and
 * secondary arrays through raw pointers, set the mode fields, call process, and often take the
 * working array afterwards as the reference.
 */
#include "AllocCounter.h"
#include "DspConstants.h"
#include "LookUp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using Kraxwerke::DistoData;
using Kraxwerke::LookUp;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Runs one value through both channels and checks they agree.
double lookUp(LookUp& lu, double in)
{
    // Bits are compared, not values, so two identical NaNs pass and 0.0 against -0.0 fails.
    double l = in, r = in;
    lu.process(&l, &r, 1);
    EXPECT_EQ(std::memcmp(&l, &r, sizeof l), 0) << "channels differ for input " << in;
    return l;
}

// A 512-point curve that is easy to tell apart from the identity.
void fillCurve(double* c, double offset)
{
    for (int k = 0; k < 512; ++k)
        c[k] = std::sin(k * 0.05) * 0.5 + offset;
}

// Inverse of the position formula: point 0 gives -1, point 511 gives 1, and neighbours lie 2/511
// apart.
double inputAtPoint(int k) { return 2.0 * k / 511.0 - 1.0; }

} // namespace

TEST(CurveLookUp, InputsAndInterpolation)
{
    struct Case {
        std::string name;
        int interpolation;
        double input;
        std::function<double(const double* w)> expected;
        double tolerance;
    };
    auto point = [](int k) { return [k](const double* w) { return w[k]; }; };
    // For 0.3 the position is 332.15, so the result is 0.15 of point 333 plus 0.85 of point 332.
    // The input must stay below 1, because i + 1 would otherwise step past point 511.
    auto linearAt = [](double in) {
        return [in](const double* w) {
            const double p = ((in + 1.0) * 0.5) * 511.0;
            const int i = static_cast<int>(p);
            const double f = p - i;
            return f * w[i + 1] + (1.0 - f) * w[i];
        };
    };
    // About 3e-10 of a point short of 300, so truncation gives 299 where rounding would give 300.
    const double justBelow300 = inputAtPoint(300) - 1e-12;
    // Input 0 falls at 255.5, where the cosine weight is one half; points 255 and 256 of the
    // identity are -1/511 and 1/511 and cancel out. Tolerance 0.0 asks for an exact match, so
    // inputs at or beyond the ends must return the end point itself.
    const std::vector<Case> cases = {
        {"zero lands midway", 2, 0.0, [](const double* w) { return (w[255] + w[256]) / 2; }, 1e-16},
        {"zero is silent", 2, 0.0, [](const double*) { return 0.0; }, 1e-16},
        {"+1", 2, 1.0, point(511), 0.0},
        {"+7", 2, 7.0, point(511), 0.0},
        {"+inf", 2, kInf, point(511), 0.0},
        {"+1e300", 2, 1e300, point(511), 0.0},
        {"-1", 2, -1.0, point(0), 0.0},
        {"-7", 2, -7.0, point(0), 0.0},
        {"-inf", 2, -kInf, point(0), 0.0},
        {"-1e300", 2, -1e300, point(0), 0.0},
        {"NaN reads input 0", 2, kNaN, [](const double* w) { return (w[255] + w[256]) / 2; }, 1e-16},
        {"none truncates", 0, justBelow300, point(299), 0.0},
        {"none, 0.3", 0, 0.3, point(332), 0.0},
        {"value 5 is linear", 5, 0.3, linearAt(0.3), 1e-15},
        {"value 1 is linear", 1, -0.4217, linearAt(-0.4217), 1e-15},
        {"value -3 is linear", -3, 0.777, linearAt(0.777), 1e-15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LookUp lu(512);
        lu.interpolation = c.interpolation;
        const double got = lookUp(lu, c.input);
        EXPECT_NEAR(got, c.expected(lu.working()), c.tolerance);
        EXPECT_FALSE(std::isnan(got));
    }
}

TEST(CurveLookUp, NewCurveIsIdentityAndCosineBetweenPoints)
{
    LookUp lu(512);
    EXPECT_EQ(lu.interpolation, 2);
    EXPECT_EQ(lu.polarityMode, 0);
    EXPECT_EQ(lu.getLastIndex(), 511.0);
    for (int k = 0; k < 512; ++k)
        EXPECT_NEAR(lookUp(lu, inputAtPoint(k)), inputAtPoint(k), 1e-15) << k;

    // A quarter of the way between points 100 and 101 the weight is
    // (1 - cos(pi/4)) / 2, not 1/4.
    const double in = inputAtPoint(100) + 0.25 * 2.0 / 511.0;
    // Here that is about 0.1464. Linear blending would land some 4e-4 higher, far outside the
    // tolerance.
    const double w = (1.0 - std::cos(0.25 * Kraxwerke::kPi)) * 0.5;
    EXPECT_NEAR(lookUp(lu, in), inputAtPoint(100) + w * 2.0 / 511.0, 1e-14);
}

TEST(CurveLookUp, MixedBlockIsFiniteAndAllocationFree)
{
    LookUp lu(512);
    fillCurve(lu.primary(), 0.1);
    std::vector<double> left = {kNaN, kInf, -kInf, 1e300, -1e300, 0.0, 0.5};
    std::vector<double> right = left;
    // Counting starts after both vectors exist and stops right after process, so only process is
    // measured.
    AllocCounter::Scope scope;
    lu.process(left.data(), right.data(), static_cast<int>(left.size()));
    EXPECT_EQ(scope.stop(), 0u);
    const double* w = lu.working();
    const double expected[] = {(w[255] + w[256]) / 2, w[511], w[0], w[511], w[0], (w[255] + w[256]) / 2};
    for (int s = 0; s < 6; ++s) {
        EXPECT_NEAR(left[s], expected[s], 1e-15) << s;
        EXPECT_NEAR(right[s], expected[s], 1e-15) << s;
    }
}

TEST(CurveLookUp, PolarityModesBorrowOneHalf)
{
    // Modes 0 and 7 must read the primary everywhere, so an unknown mode acts like 0. Mode 1 takes
    // points 0 to 255 from the secondary, mode 2 points 256 to 511.
    for (int mode : {0, 1, 2, 7}) {
        SCOPED_TRACE(mode);
        LookUp lu(512);
        lu.interpolation = 0;
        fillCurve(lu.primary(), 0.2);
        fillCurve(lu.secondary(), -0.3);
        lu.polarityMode = mode;
        for (int k = 0; k < 512; ++k) {
            const bool fromSecondary = (mode == 1 && k < 256) || (mode == 2 && k >= 256);
            const double* src = fromSecondary ? lu.secondary() : lu.primary();
            EXPECT_EQ(lookUp(lu, inputAtPoint(k)), src[k]) << k;
        }
    }
}

// A single sample (as a block at rest runs) reads its points without
// rebuilding the working curve; it must read what a block reads.
TEST(CurveLookUp, OneSampleReadsAsABlockDoes)
{
    std::vector<double> inputs;
    // The range of about -1.2 to 1.2 goes past both ends, in steps of roughly half a point's
    // spacing; the extra 1e-4 keeps 0 and the ends themselves from being hit.
    for (int k = -600; k <= 600; ++k)
        inputs.push_back(k / 500.0 + 1e-4);
    inputs.push_back(kNaN);
    for (int mode : {0, 1, 2, 7}) {
        for (int interpolation : {0, 1, 2}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " interpolation " << interpolation);
            LookUp lu(512);
            lu.interpolation = interpolation;
            fillCurve(lu.primary(), 0.2);
            fillCurve(lu.secondary(), -0.3);
            lu.polarityMode = mode;
            std::vector<double> left = inputs, right = inputs;
            lu.process(left.data(), right.data(), static_cast<int>(left.size()));
            for (std::size_t i = 0; i < inputs.size(); ++i) {
                const double one = lookUp(lu, inputs[i]);
                ASSERT_EQ(std::memcmp(&one, &left[i], sizeof one), 0) << inputs[i];
            }
        }
    }
}

TEST(CurveLookUp, InvalidBlocksWriteNothing)
{
    LookUp lu(512);
    fillCurve(lu.primary(), 0.3);
    double l[2] = {0.5, -0.5}, r[2] = {0.25, -0.25};
    // One null channel is enough to drop the block, and the other must not be written either. l
    // and r hold different values, so copying one to the other would show.
    lu.process(nullptr, r, 2);
    lu.process(l, nullptr, 2);
    lu.process(nullptr, nullptr, 2);
    lu.process(l, r, 0);
    lu.process(l, r, -5);
    EXPECT_EQ(l[0], 0.5);
    EXPECT_EQ(l[1], -0.5);
    EXPECT_EQ(r[0], 0.25);
    EXPECT_EQ(r[1], -0.25);
}

TEST(CurveLookUp, EmptyCurveGivesSilence)
{
    LookUp lu(0);
    // Unlike a refused block, this one is written: each sample becomes 0, the NaN too.
    double l[2] = {0.5, -0.5}, r[2] = {0.25, kNaN};
    lu.process(l, r, 2);
    for (double v : {l[0], l[1], r[0], r[1]})
        EXPECT_EQ(v, 0.0);
}

TEST(CurveLookUp, EditBetweenBlocksTakesEffect)
{
    LookUp lu(512);
    lu.interpolation = 0;
    EXPECT_EQ(lookUp(lu, 1.0), 1.0);
    // Written through the raw pointer with no call to announce it; the next process must pick it
    // up.
    lu.primary()[511] = -0.25;
    EXPECT_EQ(lookUp(lu, 1.0), -0.25);
    lu.polarityMode = 2;
    lu.secondary()[511] = 0.75;
    EXPECT_EQ(lookUp(lu, 1.0), 0.75);
}

TEST(CurveLookUp, AllocateMemGrowsOnlyAndKeepsContents)
{
    LookUp lu(512);
    double* before = lu.primary();
    // Shrinking only lowers the count. The address stays the same and point 511 still holds its
    // old 1.0.
    lu.allocateMem(100);
    EXPECT_EQ(lu.primary(), before);
    EXPECT_EQ(lu.getPointCount(), 100);
    EXPECT_EQ(lu.getLastIndex(), 99.0);
    EXPECT_EQ(lu.primary()[511], 1.0);
    // Growth past the storage leaves the last added point at 0, not on the identity line.
    lu.allocateMem(1024);
    EXPECT_EQ(lu.getPointCount(), 1024);
    EXPECT_EQ(lu.primary()[1023], 0.0);

    // One point: no division by zero, the point answers 0.
    LookUp single(1);
    EXPECT_EQ(single.primary()[0], 0.0);
    EXPECT_EQ(lookUp(single, 0.3), 0.0);
}

TEST(CurveLookUp, DistoDataSmoothZeroCrossing)
{
    DistoData d(512);
    for (int k = 0; k < 512; ++k)
        d.data[k] = 1.0;
    d.smoothZeroCrossing();
    // The factor is the distance from the centre pair in eighths. Point 247 would get 8/8, so the
    // ramp meets the untouched part without a jump. Eighths are exact in binary, hence the exact
    // comparison.
    for (int k = 0; k < 512; ++k) {
        double expected = 1.0;
        if (k >= 248 && k <= 255)
            expected = (255 - k) / 8.0;
        else if (k >= 256 && k <= 263)
            expected = (k - 256) / 8.0;
        EXPECT_EQ(d.data[k], expected) << k;
    }
    EXPECT_EQ(d.data[248], 0.875);
    EXPECT_EQ(d.data[263], 0.875);
}

TEST(CurveLookUp, ShortCurveSmoothZeroCrossing)
{
    // 10 points: five each side, factors 0 .. 0.5; DistoData agrees.
    LookUp lu(10);
    DistoData d(10);
    for (int k = 0; k < 10; ++k)
        lu.primary()[k] = d.data[k] = k + 1.0;
    lu.smoothZeroCrossing();
    d.smoothZeroCrossing();
    // The ramp keeps its step of 1/8 on a short curve, so it ends at 4/8 rather than reaching 1.
    const double factor[10] = {0.5, 0.375, 0.25, 0.125, 0.0, 0.0, 0.125, 0.25, 0.375, 0.5};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(lu.primary()[k], (k + 1.0) * factor[k]) << k;
        EXPECT_EQ(d.data[k], lu.primary()[k]) << k;
    }

    // Below 4 points nothing changes.
    LookUp three(3);
    DistoData d3(3);
    for (int k = 0; k < 3; ++k)
        three.primary()[k] = d3.data[k] = k + 1.0;
    three.smoothZeroCrossing();
    d3.smoothZeroCrossing();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(three.primary()[k], k + 1.0);
        EXPECT_EQ(d3.data[k], k + 1.0);
    }
}
