/*
 * Lowers the apparent sample rate of a stereo block by copying evenly spaced samples into the held
 * arrays and then writing each back over its stretch of the block. The factor sets the share that
 * is kept, and at exactly 1 the block is left alone. The buffer length bounds each piece, so
 * process() never outgrows the arrays.
 */
#include "SmpRateConverter.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Kraxwerke {

SmpRateConverter::SmpRateConverter()
    : mHeldLeft(kDefaultBufferLength, 0.0)
    , mHeldRight(kDefaultBufferLength, 0.0)
{
}

SmpRateConverter::~SmpRateConverter() = default;

void SmpRateConverter::setBlockSize(int n)
{
    if (n > mBufferLength) {
        mHeldLeft.assign(static_cast<std::size_t>(n), 0.0);
        mHeldRight.assign(static_cast<std::size_t>(n), 0.0);
        mBufferLength = n;
        return;
    }
    std::fill(mHeldLeft.begin(), mHeldLeft.end(), 0.0);
    std::fill(mHeldRight.begin(), mHeldRight.end(), 0.0);
}

void SmpRateConverter::setSampleRateConversion(double x)
{
    if (std::isnan(x)) {
        mFactor = 1.0;
        return;
    }
    x = std::clamp(x, 0.0, 1.0);
    // The middle setting 0.5 gives 0.125, which keeps 128 of 1024 samples.
    mFactor = x * x * x;
}

int SmpRateConverter::keptCount(int count) const
{
    int k = static_cast<int>(mFactor * count);
    if (k < kMinimumSampleRate)
        k = kMinimumSampleRate;
    // A count of 1 still gives 2; both positions then fall on index 0, so nothing is read past the
    // block.
    return std::min(k, mBufferLength);
}

int SmpRateConverter::getConvertedSampleRate() const
{
    const int k = keptCount(mBufferLength);
    const double rate = static_cast<double>(k) / mBufferLength * mSampleRate;
    // Also false for NaN.
    if (!(rate > static_cast<double>(INT_MIN) - 1.0 && rate < static_cast<double>(INT_MAX) + 1.0))
        return 0;
    return static_cast<int>(rate);
}

void SmpRateConverter::process(double* left, double* right, int count)
{
    // Before anything is read: a count of 0 or less names no sample.
    if (count <= 0 || left == nullptr || right == nullptr)
        return;
    if (isBypassed())
        return;
    if (mFactor == 1.0)
        return;
    for (int start = 0; start < count; start += mBufferLength)
        reduce(left + start, right + start, std::min(mBufferLength, count - start));
}

void SmpRateConverter::reduce(double* left, double* right, int count)
{
    const int k = keptCount(count);
    // Positions in double as (j / k)·count: integer arithmetic would pick
    // other samples for some counts that are not powers of two.
    for (int j = 0; j < k; ++j) {
        // With count 8 and k 2 this picks samples 0 and 4; below, outputs 0 to 3 take the first
        // and 4 to 7 the second. All picks are made before the block is overwritten.
        const auto index = static_cast<std::size_t>(std::floor(static_cast<double>(j) / k * count));
        mHeldLeft[static_cast<std::size_t>(j)] = left[index];
        mHeldRight[static_cast<std::size_t>(j)] = right[index];
    }
    for (int i = 0; i < count; ++i) {
        const auto j = static_cast<std::size_t>(std::floor(static_cast<double>(i) / count * k));
        left[i] = mHeldLeft[j];
        right[i] = mHeldRight[j];
    }
}

} // namespace Kraxwerke
