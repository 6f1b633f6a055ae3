/*
 * Limits a stereo block in place and keeps the highest absolute level of each channel. process
 * works on local copies of the peaks and publishes them at the end, through atomics that other
 * threads may read.
 */
#include "PeakMeter.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {
namespace {

// Comparisons rather than a clamp, so that NaN stays NaN.
double limit(double x)
{
    if (x > PeakMeter::kOutputLimit)
        return PeakMeter::kOutputLimit;
    if (x < -PeakMeter::kOutputLimit)
        return -PeakMeter::kOutputLimit;
    return x;
}

} // namespace

bool PeakMeter::process(double* left, double* right, int n)
{
    double peakLeft = getPeakLeft();
    double peakRight = getPeakRight();
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        left[i] = limit(left[i]);
        right[i] = limit(right[i]);
        // Measured after limiting; a NaN sample fails the comparison and leaves the peak alone.
        if (std::fabs(left[i]) > peakLeft) {
            peakLeft = std::fabs(left[i]);
            changed = true;
        }
        if (std::fabs(right[i]) > peakRight) {
            peakRight = std::fabs(right[i]);
            changed = true;
        }
    }
    // Taken after the loop, so this block's own peaks are dropped too. The exchange reads and
    // clears the request in one step.
    if (mResetPending.exchange(false, std::memory_order_relaxed)) {
        peakLeft = 0.0;
        peakRight = 0.0;
        changed = true;
    }
    if (changed) {
        mPeakLeft.store(peakLeft, std::memory_order_relaxed);
        mPeakRight.store(peakRight, std::memory_order_relaxed);
    }
    return changed;
}

void PeakMeter::resetMaxLevels(bool playing)
{
    // A direct store could be overwritten by a running process, so the reset is left to its next
    // call.
    if (playing) {
        mResetPending.store(true, std::memory_order_relaxed);
        return;
    }
    mPeakLeft.store(0.0, std::memory_order_relaxed);
    mPeakRight.store(0.0, std::memory_order_relaxed);
}

double PeakMeter::getMaxSampleValue() const
{
    return std::max(getPeakLeft(), getPeakRight());
}

} // namespace Kraxwerke
