#pragma once

#include "AudioProcessingUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Kraxwerke {

// Plain record of one stored sample.
struct SampleObject {
    std::vector<double> data;
    int32_t count = 0;
    int32_t capacity = 0;
    double length = 0.0;
    double sampleRate = 44100.0;

    // Copies count values; the storage only grows.
    void setData(const double* source, int32_t sourceCount, double rate);
};

// Plays one stored sample by time at the rate it was recorded at, with
// linear interpolation, whatever the engine's rate.
class Sampler : public AudioProcessingUnit {
public:
    Sampler() = default;
    ~Sampler() override = default;

    void setData(const double* source, int32_t sourceCount, double rate);
    // Reads the values where they are, without a copy: for tables that live
    // as long as the process and never change, shared by every voice.
    void setSharedData(const double* source, int32_t sourceCount, double rate);

    // The value t seconds from the start; 0 before the start, past the end
    // and for a time that is not a number.
    double getSample(double t) const;

    // The engine's rate is kept for the record only; playback is by time.
    void setSampleRate(double rate) override { mSampleRate = rate; }
    void reset() {}

    int32_t getCount() const { return mCount; }
    int32_t getCapacity() const { return mCapacity; }
    double getLength() const { return mLength; }
    double getDataRate() const { return mDataRate; }
    const double* getData() const { return values(); }
    bool isShared() const { return mShared != nullptr; }

private:
    const double* values() const { return mShared != nullptr ? mShared : mData.data(); }

    std::vector<double> mData;
    const double* mShared = nullptr;
    int32_t mCount = 0;
    int32_t mCapacity = 0;
    double mLength = 0.0;
    double mDataRate = 44100.0;
};

inline double Sampler::getSample(double t) const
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
    const double* data = values();
    const double next = data[std::min(i + 1, last)];
    return f * next + (1.0 - f) * data[i];
}

} // namespace Kraxwerke
