/*
 * Tests an eight-times oversampler and the all-pole Bessel filter coefficients. The coefficients
 * are checked directly: against reference values, through their frequency response and through a
 * hand-run recursion. The oversampler is checked by sending tones up and back down in blocks and
 * measuring the level that returns. Each Oversampler carries filter state from block to block, so
 * a test that needs a clean start makes a new one.
 */
#include "AllocCounter.h"
#include "BesselFilterCoeffs.h"
#include "Oversampler.h"
#include "ToneLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

using Kraxwerke::Oversampler;

namespace {

constexpr double kRate = 44100.0;
constexpr int kFactor = Oversampler::kFactor;

// The cutoff is a fraction of the rate the filter runs at: 22050 Hz at 8 x 44100 = 352800 Hz gives
// 0.0625.
WDL_BesselFilterCoeffs coeffsAt(double cutoff)
{
    WDL_BesselFilterCoeffs c;
    c.calc(cutoff);
    return c;
}

// |H| in dB of the all-pole recursion at f, a fraction of its rate.
double responseDb(const WDL_BesselFilterCoeffs& c, double f)
{
    // Evaluates c0 / (1 - sum of ck z^-k) on the unit circle. The feedback terms are subtracted
    // because the recursion adds them to the output; zk builds up z^-k one factor per turn.
    const std::complex<double> zInv = std::polar(1.0, -2.0 * std::numbers::pi * f);
    std::complex<double> den = 1.0, zk = 1.0;
    for (int k = 1; k <= 8; ++k) {
        zk *= zInv;
        den -= c.coeff(k) * zk;
    }
    return 20.0 * std::log10(std::abs(c.coeff(0) / den));
}

struct RoundTrip {
    std::vector<double> left, right;
};

// Up, then down, in blocks of 64; returns the base-rate output.
RoundTrip roundTrip(Oversampler& os, const std::vector<double>& l, const std::vector<double>& r)
{
    constexpr int kBlock = 64;
    std::vector<double> upL(kBlock * kFactor), upR(kBlock * kFactor), downL(kBlock), downR(kBlock);
    RoundTrip out{std::vector<double>(l.size()), std::vector<double>(r.size())};
    // Only whole blocks are run, and the remainder stays 0: 44100 samples give 689 blocks, so the
    // last 4 are never written. Callers that measure must stop at n / 64 * 64.
    for (size_t i = 0; i + kBlock <= l.size(); i += kBlock) {
        double* in[2] = {const_cast<double*>(l.data() + i), const_cast<double*>(r.data() + i)};
        double* up[2] = {upL.data(), upR.data()};
        double* down[2] = {downL.data(), downR.data()};
        os.upsample(in, up, kBlock);
        // The count here is in oversampled samples, 64 * 8 = 512, while upsample() counts input
        // samples.
        os.downsample(up, down, kBlock * kFactor);
        std::copy(downL.begin(), downL.end(), out.left.begin() + i);
        std::copy(downR.begin(), downR.end(), out.right.begin() + i);
    }
    return out;
}

} // namespace

TEST(BesselCoeffs, NyquistOfTheBaseRateAtEightTimes)
{
    const WDL_BesselFilterCoeffs c = coeffsAt(0.0625);
    EXPECT_NEAR(c.coeff(0), 0.012158720478449569, 1e-7 * 0.012158720478449569);
    EXPECT_NEAR(c.coeff(1), 3.9880805199542775, 1e-7 * 3.9880805199542775);
    EXPECT_NEAR(c.coeff(8), -0.011723204050206994, 1e-7 * 0.011723204050206994);
    double feedback = 0.0;
    for (int k = 1; k <= 8; ++k)
        feedback += c.coeff(k);
    // At DC every z^-k is 1, so the gain reduces to c0 over one minus the feedback sum.
    EXPECT_NEAR(c.coeff(0) / (1.0 - feedback), 1.0, 1e-12); // unity at DC

    struct Point {
        double f, db;
    };
    for (const Point& p : {Point{0.0, 0.0}, {0.0625, -2.565}, {0.125, -11.887}, {0.25, -44.54}, {0.5, -67.78}})
        EXPECT_NEAR(responseDb(c, p.f), p.db, 0.01) << p.f;
}

TEST(BesselCoeffs, RecursionIsStable)
{
    // Feeds a single impulse through the recursion. With all poles inside the unit circle the
    // output dies out, so nothing above 1e-12 may remain from sample 2000 on.
    const WDL_BesselFilterCoeffs c = coeffsAt(0.0625);
    double h[8] = {};
    double tail = 0.0;
    for (int n = 0; n < 3000; ++n) {
        double y = c.coeff(0) * (n == 0 ? 1.0 : 0.0);
        for (int k = 1; k <= 8; ++k)
            y += c.coeff(k) * h[k - 1];
        // Shifts from the oldest entry down, so that no past output is overwritten before it has
        // moved.
        for (int k = 7; k > 0; --k)
            h[k] = h[k - 1];
        h[0] = y;
        if (n >= 2000)
            tail = std::max(tail, std::fabs(y));
    }
    EXPECT_LT(tail, 1e-12);
}

TEST(BesselCoeffs, RefusesCutoffsOutsideTheBand)
{
    WDL_BesselFilterCoeffs c = coeffsAt(0.0625);
    const double c0 = c.coeff(0);
    // The cutoff must lie strictly between 0 and 0.5; a refused one keeps the earlier
    // coefficients.
    for (double bad : {0.0, -0.1, 0.5, std::nan("")}) {
        c.calc(bad);
        EXPECT_EQ(c.coeff(0), c0) << bad;
    }
}

TEST(Oversampler, NewObjectIsReadyAndMatchesOneThatWasReset)
{
    const std::vector<double> l = ToneLevel::sine(4096, 1000.0, kRate), r = ToneLevel::sine(4096, 3000.0, kRate);
    Oversampler fresh, wasReset;
    wasReset.reset();
    const RoundTrip a = roundTrip(fresh, l, r), b = roundTrip(wasReset, l, r);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    // Guards against two outputs that match only because both are silent.
    EXPECT_NE(a.left[2000], 0.0);
}

TEST(Oversampler, UpsampleWritesEightSamplesPerInput)
{
    Oversampler os;
    // Five spare slots catch a write past the end. Both channels share the buffer, so an overrun
    // by either one shows.
    std::vector<double> in(10, 0.5), out(8 * 10 + 5, -7.0);
    double* i2[2] = {in.data(), in.data()};
    double* o2[2] = {out.data(), out.data()};
    os.upsample(i2, o2, 10);
    for (int k = 0; k < 80; ++k)
        EXPECT_NE(out[k], -7.0) << k;
    for (int k = 80; k < 85; ++k)
        EXPECT_EQ(out[k], -7.0) << k;
}

TEST(Oversampler, RoundTripGains)
{
    const int n = int(kRate);
    struct Case {
        double leftHz, rightHz, leftDb, rightDb;
    };
    const Case cases[] = {
        {1000.0, 10000.0, 0.0, -0.214},
        {18000.0, 20000.0, -0.499, -0.535},
    };
    for (const Case& c : cases) {
        Oversampler os;
        const RoundTrip out = roundTrip(os, ToneLevel::sine(n, c.leftHz, kRate), ToneLevel::sine(n, c.rightHz, kRate));
        // Ends at the last whole block, 44096, and starts halfway, once the filters have settled.
        const int end = n / 64 * 64;
        EXPECT_NEAR(ToneLevel::fitDb(out.left, end / 2, end, c.leftHz, kRate), c.leftDb, 0.02);
        EXPECT_NEAR(ToneLevel::fitDb(out.right, end / 2, end, c.rightHz, kRate), c.rightDb, 0.02);
    }
    Oversampler os;
    const std::vector<double> dc(n, 0.5);
    const RoundTrip out = roundTrip(os, dc, dc);
    EXPECT_NEAR(ToneLevel::fitAmplitude(out.left, n / 2, n / 64 * 64, 0.0, kRate) / 0.5, 1.00027, 0.0005);
}

TEST(Oversampler, SilenceAfterASineEndsInExactZeros)
{
    const int n = int(kRate);
    std::vector<double> in = ToneLevel::sine(2 * n, 440.0, kRate);
    std::fill(in.begin() + n, in.end(), 0.0);
    Oversampler os;
    const RoundTrip out = roundTrip(os, in, in);
    // A decaying recursion drifts towards subnormal numbers, which many processors handle slowly,
    // so the scan starts where the input falls silent.
    for (int i = n; i < 2 * n; ++i)
        ASSERT_TRUE(std::fpclassify(out.left[i]) != FP_SUBNORMAL) << i;
    EXPECT_EQ(out.left.back(), 0.0);
    EXPECT_EQ(out.right.back(), 0.0);
}

TEST(Oversampler, DoesNotAllocate)
{
    Oversampler os;
    std::vector<double> in(64, 0.25), up(512), down(64);
    double* i2[2] = {in.data(), in.data()};
    double* u2[2] = {up.data(), up.data()};
    double* d2[2] = {down.data(), down.data()};
    AllocCounter::Scope scope;
    os.upsample(i2, u2, 64);
    os.downsample(u2, d2, 512);
    EXPECT_EQ(scope.stop(), 0u);
}
