#pragma once

// Coefficients of an eighth-order all-pole Bessel low-pass for the recursion
// y = c0·x + c1·y[n−1] + … + c8·y[n−8], with unity gain at DC.

#include <array>

class WDL_BesselFilterCoeffs {
public:
    static constexpr int kOrder = 8;

    // cutoff: a fraction of the sample rate, 0 < cutoff < 0.5; a value outside
    // that range leaves the coefficients as they were.
    void calc(double cutoff);

    // k = 0..8; 0 outside that range.
    double coeff(int k) const { return (k >= 0 && k <= kOrder) ? mCoeffs[k] : 0.0; }

private:
    std::array<double, kOrder + 1> mCoeffs{1.0};
};
