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

    void setPosition(double position) { mPosition = position; }
    double getPosition() const { return mPosition; }

    // The crossfaded value t seconds from the start. A position above 1
    // plays the last sampler; below 0 or not a number is silent.
    double getSample(double t) const;

    int getSamplerCount() const { return static_cast<int>(mSamplers.size()); }
    const Sampler& getSampler(int index) const { return *mSamplers[static_cast<size_t>(index)]; }

private:
    std::vector<std::unique_ptr<Sampler>> mSamplers;
    // The longest sampler's length: past it every read is silent.
    double mLongest = 0.0;
    double mPosition = 0.0;
};

} // namespace Kraxwerke
