/*
 * Checks the analogue Bessel poles against known values for order 8, and that an order outside 1
 * to 8 is held to the nearer end.
 */
#include "DspDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>

using cplx = std::complex<double>;

TEST(DspBesselRoots, OrderEightPolesScaledToHalfPowerAtOne)
{
    // The delay-normalised roots of the reverse Bessel polynomial of order 8,
    // divided by 3.1796172375.
    const cplx expected[] = {
        {-1.757408400401652, 0.272867575102205}, {-1.636939418126867, 0.822795625139620},
        {-1.373841217637359, 1.388356575877536}, {-0.892869718847113, 1.998325843641255},
    };
    cplx roots[Dsp::detail::kMaxBesselOrder];
    ASSERT_EQ(Dsp::detail::besselRoots(8, roots), 8);
    for (const cplx& e : expected)
        for (const cplx& want : {e, std::conj(e)}) {
            // The nearest root is compared, so the order in which the roots are stored doesn't
            // matter. Each listed value stands for a conjugate pair: four entries cover all eight
            // poles.
            const double nearest = std::abs(*std::min_element(std::begin(roots), std::end(roots), [&](cplx a, cplx b) {
                                                return std::abs(a - want) < std::abs(b - want);
                                            }) - want);
            EXPECT_LT(nearest, 1e-12) << want;
        }
}

TEST(DspBesselRoots, OrdersOutsideTheRangeAreHeldToIt)
{
    cplx roots[Dsp::detail::kMaxBesselOrder];
    EXPECT_EQ(Dsp::detail::besselRoots(0, roots), 1);
    EXPECT_NEAR(roots[0].real(), -1.0, 1e-12); // first order: the pole at −1
    EXPECT_EQ(Dsp::detail::besselRoots(12, roots), 8);
}
