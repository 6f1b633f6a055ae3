#include "ApproxMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace ApproxMath = Kraxwerke::ApproxMath;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Range {
    const char* name;
    double (*approx)(double);
    double (*reference)(double);
    double lo, hi;
    double maxError;
    bool absolute; // error judged absolutely instead of relative to the value
};

double stdExp(double x) { return std::exp(x); }
double stdSin(double x) { return std::sin(x); }
double stdTan(double x) { return std::tan(x); }
double stdAtan(double x) { return std::atan(x); }
// sin of a whole turn times x, without the rounding of 2 pi x in double.
double longSinTurns(double x)
{
    return static_cast<double>(std::sin(2.0L * std::numbers::pi_v<long double> * x));
}
double apExp(double x) { return ApproxMath::exp(x); }
double apSin(double x) { return ApproxMath::sin(x); }
double apTan(double x) { return ApproxMath::tan(x); }
double apAtan(double x) { return ApproxMath::atan(x); }
double apSinTurns(double x) { return ApproxMath::sinTurns(x); }
double apSinCycle(double x) { return ApproxMath::sinCycle(x); }

} // namespace

// Against the library over the ranges the voice uses and beyond: within a
// few units in the last place (4 at most), subnormal results of exp aside
// (they carry fewer digits, judged absolutely).
TEST(ApproxMath, FollowsTheLibraryAcrossItsRange)
{
    const Range ranges[] = {
        {"exp", apExp, stdExp, -708.0, 709.7, 1e-15, false},
        {"exp subnormal", apExp, stdExp, -745.0, -708.5, 1e-323, true},
        {"exp small", apExp, stdExp, -1e-3, 1e-3, 4e-16, false},
        {"sin", apSin, stdSin, -100.0, 100.0, 4e-16, true},
        {"sin small", apSin, stdSin, -1e-3, 1e-3, 4e-16, false},
        {"sin of turns", apSinTurns, longSinTurns, -3.0, 3.0, 4e-16, true},
        {"sin of turns small", apSinTurns, longSinTurns, -1e-3, 1e-3, 4e-16, false},
        {"sin of a cycle", apSinCycle, longSinTurns, -1.0, 1.0, 5e-16, true},
        {"sin of a cycle small", apSinCycle, longSinTurns, -1e-3, 1e-3, 4e-16, false},
        {"tan", apTan, stdTan, 0.0, 1.55, 1e-15, false},
        {"atan", apAtan, stdAtan, -4.0, 4.0, 1e-15, false},
        {"atan small", apAtan, stdAtan, -1e-3, 1e-3, 4e-16, false},
        {"atan large", apAtan, stdAtan, -1e12, 1e12, 1e-15, false},
    };
    std::mt19937_64 random(7);
    for (const Range& r : ranges) {
        std::uniform_real_distribution<double> draw(r.lo, r.hi);
        double worst = 0.0;
        for (int i = 0; i < 200000; ++i) {
            const double x = draw(random);
            const double want = r.reference(x);
            const double got = r.approx(x);
            const double error = r.absolute ? std::fabs(got - want) : std::fabs(got - want) / std::fabs(want);
            worst = std::max(worst, error);
        }
        EXPECT_LE(worst, r.maxError) << r.name;
    }
}

TEST(ApproxMath, EdgesAndBadInput)
{
    EXPECT_EQ(ApproxMath::exp(0.0), 1.0);
    EXPECT_EQ(ApproxMath::exp(710.0), kInf);
    EXPECT_EQ(ApproxMath::exp(kInf), kInf);
    EXPECT_EQ(ApproxMath::exp(-746.0), 0.0);
    EXPECT_EQ(ApproxMath::exp(-kInf), 0.0);
    EXPECT_TRUE(std::isnan(ApproxMath::exp(kNaN)));
    EXPECT_NEAR(ApproxMath::exp(709.7), std::exp(709.7), 4e-16 * std::exp(709.7));

    EXPECT_EQ(ApproxMath::sin(0.0), 0.0);
    EXPECT_EQ(ApproxMath::sin(1e-300), 1e-300);
    EXPECT_NEAR(ApproxMath::sin(2.0 * M_PI * 0.75), -1.0, 1e-16);
    // Beyond what the short reduction keeps exact: NaN, not a wrong value.
    for (double bad : {kNaN, kInf, -kInf, 1e7})
        EXPECT_TRUE(std::isnan(ApproxMath::sin(bad))) << bad;
    EXPECT_TRUE(std::isnan(ApproxMath::tan(kInf)));
    // Whole quarter turns land exactly.
    EXPECT_EQ(ApproxMath::sinTurns(0.25), 1.0);
    EXPECT_EQ(ApproxMath::sinTurns(0.5), 0.0);
    EXPECT_EQ(ApproxMath::sinTurns(0.75), -1.0);
    EXPECT_EQ(ApproxMath::sinTurns(1.0), 0.0);
    for (double bad : {kNaN, kInf, -kInf, 1e7})
        EXPECT_TRUE(std::isnan(ApproxMath::sinTurns(bad))) << bad;
    // The folds of a running phase: each quarter and half turn, both signs,
    // and the values either side of a fold point.
    for (double t : {0.0, 0.25, 0.5, 0.75, -0.25, -0.5, -0.75, 0.2499999999, 0.2500000001, 0.4999999999,
                     0.5000000001, -0.5000000001, 0.9999999999, -0.9999999999})
        EXPECT_NEAR(ApproxMath::sinCycle(t), longSinTurns(t), 5e-16) << t;
    EXPECT_TRUE(std::isnan(ApproxMath::sinCycle(kNaN)));

    // The ends of each step of atan's table, the sign of 0, and the limits.
    for (double x : {1.0, -1.0, 1.0 / 32.0, 3.0 / 32.0, 31.0 / 32.0, 1.0 + 1e-16, 32.0, 1e300})
        EXPECT_NEAR(ApproxMath::atan(x), std::atan(x), 1e-15 * std::fabs(std::atan(x))) << x;
    EXPECT_TRUE(std::signbit(ApproxMath::atan(-0.0)));
    EXPECT_EQ(ApproxMath::atan(1e-300), 1e-300);
    EXPECT_EQ(ApproxMath::atan(kInf), M_PI / 2.0);
    EXPECT_EQ(ApproxMath::atan(-kInf), -M_PI / 2.0);
    EXPECT_TRUE(std::isnan(ApproxMath::atan(kNaN)));
}
