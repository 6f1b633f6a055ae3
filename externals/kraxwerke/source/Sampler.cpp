/*
 * Loads sample values either by copying them into storage that is reused or by pointing at the
 * caller's table, and derives the playing time as count over rate, so 22050 values at 44100 Hz
 * last 0.5 s.
 */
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
        // May reallocate, so source must not point into data itself.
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
    // Without this, values() would go on reading the shared table.
    mShared = nullptr;
    mCount = copySampleData(mData, mCapacity, source, sourceCount);
    mDataRate = rate;
    mLength = mCount / rate;
}

void Sampler::setSharedData(const double* source, int32_t sourceCount, double rate)
{
    mShared = source;
    // A null table gets count 0, on which getSample returns before it reads any value.
    mCount = source != nullptr && sourceCount > 0 ? sourceCount : 0;
    mDataRate = rate;
    mLength = mCount / rate;
}

} // namespace Kraxwerke
