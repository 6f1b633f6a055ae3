#include "Sampler.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {

namespace {

// Grows the storage only when needed, so refilling with shorter data keeps
// its memory; returns the usable count.
int32_t copySampleData(std::vector<double>& data, int32_t& capacity, const double* source, int32_t count)
{
    if (count < 0 || source == nullptr)
        count = 0;
    if (capacity < count) {
        data.assign(static_cast<size_t>(count), 0.0);
        capacity = count;
    }
    std::copy_n(source, count, data.begin());
    return count;
}

} // namespace

void SampleObject::setData(const double* source, int32_t sourceCount, double rate)
{
    count = copySampleData(data, capacity, source, sourceCount);
    sampleRate = rate;
    length = count / rate;
}

void Sampler::setData(const double* source, int32_t sourceCount, double rate)
{
    mCount = copySampleData(mData, mCapacity, source, sourceCount);
    mDataRate = rate;
    mLength = mCount / rate;
}

double Sampler::getSample(double t) const
{
    if (mCount == 0 || !(t >= 0.0) || !(t < mLength))
        return 0.0;
    const double p = t * mDataRate;
    if (!std::isfinite(p))
        return 0.0;
    int64_t i = static_cast<int64_t>(p);
    const double f = p - static_cast<double>(i);
    // Just below the length, t x rate can round up to the count itself.
    const int64_t last = mCount - 1;
    i = std::min(i, last);
    const double next = mData[static_cast<size_t>(std::min(i + 1, last))];
    return f * next + (1.0 - f) * mData[static_cast<size_t>(i)];
}

} // namespace Kraxwerke
