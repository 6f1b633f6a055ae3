/*
 * Limits both channels in step: each sample moves the smoothed threshold on, rebuilds the knee
 * around it and only then calls curve(), which reads those members.
 */
#include "SoftClipper.h"

#include "StereoPair.h"
#include "UnitSetting.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {

void SoftClipper::setThreshold(double threshold)
{
    holdSetting(threshold, 0.0, 1.0, mThreshold);
}

double SoftClipper::curve(double m, double ts) const
{
    if (m < mKneeStart)
        return m;
    if (m < mKneeEnd) {
        const double into = m - ts + 0.5 * mKneeWidth;
        // At the knee's end this equals ts + width / (2 * ratio), where the straight line below
        // takes over without a jump.
        return m + (1.0 / mRatio - 1.0) * into * into / (2.0 * mKneeWidth);
    }
    // Also NaN, which stays NaN.
    return ts + (m - ts) / mRatio;
}

void SoftClipper::process(double** in, double** out, int frames)
{
    if (mMode == 0 || frames <= 0 || !hasBothChannels(in) || !hasBothChannels(out))
        return;

    for (int s = 0; s < frames; ++s) {
        const double ts = mSmoother.nextFlushed(mThreshold);
        mRatio = kDefaultLimiterRatio;
        // At threshold 0 the knee's start and end coincide, so curve() never divides by the zero
        // width.
        mKneeWidth = std::min(kDefaultLimiterKneeWidth, ts);
        mKneeStart = ts - 0.5 * mKneeWidth;
        mKneeEnd = ts + 0.5 * mKneeWidth;
        for (int c = 0; c < 2; ++c) {
            // Read before writing: the owner limits in place.
            const double x = in[c][s];
            const double y = curve(std::fabs(x), ts);
            out[c][s] = x < 0.0 ? -y : y;
        }
    }
}

} // namespace Kraxwerke
