/*
 * Maps stereo samples through a curve of points spread over [-1, 1]. The owner fills the primary
 * and secondary arrays, process() joins them into the working array as polarityMode asks, and each
 * sample is then read from there, so an edit to either source is heard from the next call. A block
 * of one sample skips the join and picks its points straight from the sources.
 */
#include "LookUp.h"

#include <algorithm>

namespace Kraxwerke {

namespace {
constexpr double kSmoothLut[8] = {0.0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875};
}

void smoothCurveZeroCrossing(double* curve, uint16_t n)
{
    if (curve == nullptr || n < 4)
        return;
    const int h = n / 2;
    const int m = n >= 16 ? 8 : h;
    // With n = 512, h is 256: points 255 and 256 become 0, points 254 and 257 keep an eighth.
    for (int k = 0; k < m; ++k) {
        // m <= h keeps both indices inside 0 .. n-1.
        curve[h - 1 - k] *= kSmoothLut[k];
        curve[h + k] *= kSmoothLut[k];
    }
}

void LookUp::Curve::reserve(uint16_t points)
{
    // Growing swaps in a zeroed array and drops the old points, so the owner has to write the
    // curve again.
    if (capacity >= points)
        return;
    values.reset(new double[points]());
    capacity = points;
}

void fillIdentityCurve(double* curve, uint16_t n)
{
    if (curve == nullptr)
        return;
    // A single point would divide by zero below; it answers 0.
    const double step = n > 1 ? 2.0 / (n - 1) : 0.0;
    for (uint16_t k = 0; k < n; ++k)
        curve[k] = n > 1 ? step * k - 1.0 : 0.0;
}

LookUp::LookUp(uint16_t points)
{
    allocateMem(points);
    setIdentity();
}

void LookUp::setIdentity()
{
    fillIdentityCurve(mPrimary.get(), mPointCount);
    fillIdentityCurve(mSecondary.get(), mPointCount);
    fillIdentityCurve(mWorking.get(), mPointCount);
}

void LookUp::rebuildWorking()
{
    double* const w = mWorking.get();
    if (w == nullptr || mPointCount == 0)
        return;
    const int n = mPointCount;
    const int h = n / 2;
    std::copy(mPrimary.get(), mPrimary.get() + n, w);
    // The upper half stops at 2h: with 5 points, 2 and 3 are borrowed and point 4 stays primary.
    if (polarityMode == 2)
        std::copy(mSecondary.get() + h, mSecondary.get() + 2 * h, w + h);
    else if (polarityMode == 1)
        std::copy(mSecondary.get(), mSecondary.get() + h, w);
}

// Has to pick the same source as rebuildWorking() for every k, or one-sample blocks would differ
// from longer ones.
double LookUp::workingPoint(uint16_t k) const
{
    const int h = mPointCount / 2;
    if (polarityMode == 2 && k >= h && k < 2 * h)
        return mSecondary.get()[k];
    if (polarityMode == 1 && k < h)
        return mSecondary.get()[k];
    return mPrimary.get()[k];
}

void LookUp::allocateMem(uint16_t points)
{
    mPrimary.reserve(points);
    mSecondary.reserve(points);
    mWorking.reserve(points);
    mPointCount = points;
    mLastIndex = static_cast<double>(points) - 1.0;
}

void LookUp::process(double* left, double* right, int count)
{
    if (left == nullptr || right == nullptr || count <= 0)
        return;

    // Without a curve the output is silence, not the dry input.
    double* const w = mWorking.get();
    if (w == nullptr || mPointCount == 0) {
        std::fill(left, left + count, 0.0);
        std::fill(right, right + count, 0.0);
        return;
    }

    if (count == 1) {
        const auto point = [this](uint16_t k) { return workingPoint(k); };
        left[0] = lookUpCurveAt(point, mPointCount, mLastIndex, interpolation, left[0]);
        right[0] = lookUpCurveAt(point, mPointCount, mLastIndex, interpolation, right[0]);
        return;
    }
    rebuildWorking();
    for (int s = 0; s < count; ++s) {
        left[s] = lookUpCurve(w, mPointCount, mLastIndex, interpolation, left[s]);
        right[s] = lookUpCurve(w, mPointCount, mLastIndex, interpolation, right[s]);
    }
}

} // namespace Kraxwerke
