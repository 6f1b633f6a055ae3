/*
 * Gates a stereo block in which both channels of a frame share one smoothed threshold and the knee
 * derived from it.
 */
#include "NoiseGate.h"

#include "StereoPair.h"
#include "UnitSetting.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {

void NoiseGate::setThreshold(double level)
{
    if (!holdSetting(level, 0.0, 1.0, mLevel))
        return;
    const double square = mLevel * mLevel;
    mThreshold = square * square;
}

void NoiseGate::process(double** in, double** out, int frames)
{
    if (mThreshold == 0.0 || frames <= 0 || !hasBothChannels(in) || !hasBothChannels(out))
        return;

    for (int s = 0; s < frames; ++s) {
        const double ts = mSmoother.nextFlushed(mThreshold);
        // For ts = 0.004 the knee spans 0.004 to 0.008. If ts is 0 the width is 0 too, but then no
        // magnitude lies below mKneeEnd, so the division by the width is not reached.
        mKneeWidth = std::min(kDefaultKneeWidth, ts);
        mKneeEnd = ts + mKneeWidth;
        for (int c = 0; c < 2; ++c) {
            // Read before writing: the owner gates in place.
            const double x = in[c][s];
            const double m = std::fabs(x);
            double y = x;
            if (m < ts)
                y = 0.0;
            else if (m < mKneeEnd)
                y = std::copysign(m + mKneeEnd * (m - ts) / mKneeWidth, x);
            out[c][s] = y;
        }
    }
}

} // namespace Kraxwerke
