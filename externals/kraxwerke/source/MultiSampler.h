#pragma once

#include "AudioProcessingUnit.h"
#include "Sampler.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kraxwerke {

// An ordered set of samplers and a position 0..1 that crossfades between
// neighbours, so one value sweeps from silence through ever longer samples.
class MultiSampler : public AudioProcessingUnit {
public:
    // Starts with a silent one-sample sampler, so position 0 lies on silence.
    MultiSampler();
    ~MultiSampler() override = default;

    void addData(const double* source, int32_t count, double rate);
    // Without a copy; see Sampler::setSharedData.
    void addSharedData(const double* source, int32_t count, double rate);

    // The pair of samplers and their weights follow the position here, once
    // per change, not per sample.
    void setPosition(double position);
    double getPosition() const { return mPosition; }

    // The crossfaded value t seconds from the start. A position above 1
    // plays the last sampler; below 0 or not a number is silent.
    double getSample(double t) const;

    int getSamplerCount() const { return static_cast<int>(mSamplers.size()); }
    const Sampler& getSampler(int index) const { return *mSamplers[static_cast<size_t>(index)]; }

private:
    void choosePair();

    std::vector<std::unique_ptr<Sampler>> mSamplers;
    double mPosition = 0.0;
    // The two samplers the position lies between, the second's weight, and
    // the longer one's length: past it every read is silent (0 for a
    // silent position).
    const Sampler* mFirst = nullptr;
    const Sampler* mSecond = nullptr;
    double mSecondWeight = 0.0;
    double mPairEnd = 0.0;
};

inline double MultiSampler::getSample(double t) const
{
    // A click ends long before its note: skip the two reads after it.
    if (!(t < mPairEnd))
        return 0.0;
    const double f = mSecondWeight;
    return (1.0 - f) * mFirst->getSample(t) + f * mSecond->getSample(t);
}

} // namespace Kraxwerke
