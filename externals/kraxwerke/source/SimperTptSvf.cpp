/*
 * Filters one sample per call through two integrator states that carry over between calls,
 * rebuilding the coefficients first whenever mDirty is set.
 */
#include "SimperTptSvf.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {

double SimperTptSvf::process(double input, double cutoff, double resonance)
{
    applyNormalised(cutoff, resonance);
    return process(input);
}

void SimperTptSvf::updateCoefficients()
{
    const double g = warpedGain();
    mK = 1.0 / mQ;
    mA1 = 1.0 / (1.0 + g * (g + mK));
    mA2 = g * mA1;
    mA3 = g * mA2;
    mDirty = false;
}

double SimperTptSvf::process(double x)
{
    if (mDirty)
        updateCoefficients();
    // A non-finite sample would otherwise stay in both states and spoil every later output.
    const double in = std::isfinite(x) ? std::clamp(x, -1e6, 1e6) : 0.0;
    const double e = in - mIc2eq;
    const double band = mA1 * mIc1eq + mA2 * e;
    const double low = mIc2eq + mA2 * mIc1eq + mA3 * e;
    mIc1eq = flushTiny(2.0 * band - mIc1eq);
    mIc2eq = flushTiny(2.0 * low - mIc2eq);
    switch (mMode) {
    case kFilterModeHighPass: return in - mK * band - low;
    case kFilterModeBandPass: return mK * band;
    // Low-pass plus high-pass, which is the input less the scaled band.
    case kFilterModeNotch: return in - mK * band;
    default: return low;
    }
}

void SimperTptSvf::reset()
{
    mIc1eq = 0.0;
    mIc2eq = 0.0;
}

} // namespace Kraxwerke
