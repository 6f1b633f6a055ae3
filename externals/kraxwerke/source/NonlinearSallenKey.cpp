#include "NonlinearSallenKey.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {

double NonlinearSallenKey::process(double input, double cutoff, double resonance)
{
    applyNormalised(cutoff, resonance);
    return process(input);
}

void NonlinearSallenKey::setFilterMode(eFilterMode mode)
{
    const std::int32_t next = limitMode(mode);
    if ((next == kFilterModeHighPass) != (mMode == kFilterModeHighPass))
        mS0 = mS1 = mS2 = 0.0;
    mMode = next;
}

void NonlinearSallenKey::reset()
{
    mS0 = mS1 = mS2 = 0.0;
}

void NonlinearSallenKey::updateCoefficients()
{
    const double g = warpedGain();
    mG = g / (1.0 + g);
    mK = 2.0 - 1.0 / mQ;
    mM = (1.0 - mG) * mK * mG;
    mDirty = false;
}

double NonlinearSallenKey::processPole(double x, double& state) const
{
    const double v = (x - state) * mG;
    const double y = state + v;
    state = flushTiny(y + v);
    return y;
}

double NonlinearSallenKey::solveFeedback(double d) const
{
    double y = std::tanh(d / (1.0 - mM));
    for (int i = 0; i < 6; ++i) {
        const double t = std::tanh(mM * y + d);
        if (std::abs(y - t) < 1e-13)
            break;
        y -= (y - t) / (1.0 - mM * (1.0 - t * t));
        if (y > 1.0)
            y = 1.0;
        else if (!(y >= -1.0))
            y = -1.0;
    }
    return y;
}

double NonlinearSallenKey::process(double x)
{
    if (mDirty)
        updateCoefficients();
    const double v = std::isfinite(x) ? std::clamp(x, -1e6, 1e6) : 0.0;
    const double y0 = processPole(v, mS0);
    const double oneMinusG = 1.0 - mG;

    if (mMode == kFilterModeHighPass) {
        const double u = v - y0;
        const double d = u + mK * oneMinusG * (mS2 - mG * mS1);
        const double y = solveFeedback(d);
        const double y1 = processPole(y, mS1);
        const double h = y - y1;
        processPole(h, mS2);
        return h;
    }

    const double d = y0 + mK * oneMinusG * (oneMinusG * mS1 - mS2);
    const double y = solveFeedback(d);
    const double y1 = processPole(y, mS1);
    // The third pole only closes the feedback loop.
    processPole(y1, mS2);
    const double band = (y - y1) / mQ;
    switch (mMode) {
    case kFilterModeBandPass: return band;
    case kFilterModeNotch: return v - band;
    default: return y1;
    }
}

} // namespace Kraxwerke
