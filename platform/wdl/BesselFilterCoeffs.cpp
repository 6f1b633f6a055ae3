#include "BesselFilterCoeffs.h"

#include "DspDesign.h"

#include <cmath>
#include <complex>
#include <numbers>

void WDL_BesselFilterCoeffs::calc(double cutoff)
{
    if (!(cutoff > 0.0 && cutoff < 0.5))
        return;
    std::complex<double> poles[Dsp::detail::kMaxBesselOrder];
    const int n = Dsp::detail::besselRoots(kOrder, poles);

    // Matched z: each analog pole p maps to exp(2π·cutoff·p), so the filter
    // stays all-pole. Conjugate pairs multiply out to real quadratics.
    std::array<double, kOrder + 1> a{1.0};
    int degree = 0;
    auto multiply = [&](double q1, double q2) { // by 1 + q1·z⁻¹ + q2·z⁻²
        for (int k = degree + 2; k >= 1; --k)
            a[k] += q1 * a[k - 1] + (k >= 2 ? q2 * a[k - 2] : 0.0);
        degree += 2;
    };
    for (int i = 0; i < n; ++i) {
        if (poles[i].imag() <= 0.0)
            continue; // each pair once, from its upper pole
        const std::complex<double> z = std::exp(2.0 * std::numbers::pi * cutoff * poles[i]);
        multiply(-2.0 * z.real(), std::norm(z));
    }

    // The recursion adds past outputs, so its weights are the negated
    // denominator; c0 makes the DC gain exactly 1.
    double dcGain = 1.0;
    for (int k = 1; k <= kOrder; ++k) {
        mCoeffs[k] = -a[k];
        dcGain += a[k];
    }
    mCoeffs[0] = dcGain;
}
