#pragma once

#include "BitCrasher.h"
#include "Distortion.h"
#include "DistortionDataProvider.h"
#include "DynShaper.h"
#include "NoiseGate.h"
#include "SmpRateConverter.h"

namespace Kraxwerke {

// One distortion chain: sample-rate reducer, bit crusher, noise gate,
// transfer curve and dynamic shaper, run in that order on a block in place.
// The members are declared in another order; only process() sets the order
// of the stages.
//
// Threads: process() on the audio thread; everything else on the main
// thread, under the plug-in's mutex.
class DistortionFx {
public:
    explicit DistortionFx(DistortionDataProvider& provider);

    DistortionFx(const DistortionFx&) = delete;
    DistortionFx& operator=(const DistortionFx&) = delete;

    // Any count: every stage copes with blocks longer than its buffers.
    // sideA modulates the curve's amount and sideB the shaper's depth; either
    // may be null. Audio thread: no allocation.
    void process(double* left, double* right, const double* sideA, const double* sideB, int count);

    // On by default: a block whose inputs are constant while no stage's
    // glide moves gives one value throughout, so one sample is run and
    // repeated. Off runs every sample, the reference for tests.
    void setSkipAtRest(bool on) { mSkipAtRest = on; }
    long getRestBlockCount() const { return mRestBlocks; }

    void setSampleRate(double rate);
    // May allocate when the block grows.
    void setBlockSize(int frames);
    // The noise gate stays on whatever the switch: it is not part of it.
    void setBypass(bool bypass);
    void init();

    BitCrasher& getBitCrasher() { return mBitCrasher; }
    const BitCrasher& getBitCrasher() const { return mBitCrasher; }
    NoiseGate& getNoiseGate() { return mNoiseGate; }
    const NoiseGate& getNoiseGate() const { return mNoiseGate; }
    Distortion& getDistortion() { return mDistortion; }
    const Distortion& getDistortion() const { return mDistortion; }
    DynShaper& getDynShaper() { return mDynShaper; }
    const DynShaper& getDynShaper() const { return mDynShaper; }
    SmpRateConverter& getSmpRateConverter() { return mSmpRateConverter; }
    const SmpRateConverter& getSmpRateConverter() const { return mSmpRateConverter; }

private:
    void runStages(double* left, double* right, const double* sideA, const double* sideB, int count);
    bool isSettled() const;

    BitCrasher mBitCrasher;
    NoiseGate mNoiseGate;
    Distortion mDistortion;
    DynShaper mDynShaper;
    SmpRateConverter mSmpRateConverter;
    bool mSkipAtRest = true;
    long mRestBlocks = 0;
};

} // namespace Kraxwerke
