#pragma once

#include "AudioProcessingUnit.h"

#include <vector>

namespace Kraxwerke {

// The first stage of the distortion unit: keeps a share of each block's
// samples at evenly spaced positions and holds each one until the next, the
// stepped sound of a low sample rate. Every block is reduced on its own.
//
// Threads: process() on the audio thread; the setters on the main thread,
// under the plug-in's mutex.
class SmpRateConverter : public AudioProcessingUnit {
public:
    // The fewest samples kept from a block.
    static constexpr int kMinimumSampleRate = 2;
    static constexpr int kDefaultBufferLength = 1024;

    SmpRateConverter();
    ~SmpRateConverter() override;

    // Grows the held arrays when n exceeds their length (never shrinks
    // them), then zeroes them. Main thread only: it may allocate.
    void setBlockSize(int n);
    int getBufferLength() const { return mBufferLength; }

    // The kept share is x³ of x held to 0..1; NaN keeps every sample.
    void setSampleRateConversion(double x);
    double getConversionFactor() const { return mFactor; }

    // The rate for the editor's caption, in Hz. Computed on the buffer
    // length, not on the blocks really processed, so it differs from what a
    // short block gets. 0 when the rate is no finite int.
    int getConvertedSampleRate() const;

    // In place, any count: a block longer than the held arrays is reduced
    // in pieces of their length. Audio thread: no allocation.
    void process(double* left, double* right, int count);

    // Nothing carries from block to block, so there is nothing to reset.
    void reset() {}

    const double* getHeldLeft() const { return mHeldLeft.data(); }
    const double* getHeldRight() const { return mHeldRight.data(); }

private:
    // One piece of at most the buffer length.
    void reduce(double* left, double* right, int count);
    // Samples kept from a block of count frames, within 2 .. buffer length.
    int keptCount(int count) const;

    double mFactor = 1.0;
    std::vector<double> mHeldLeft;
    std::vector<double> mHeldRight;
    int mBufferLength = kDefaultBufferLength;
};

} // namespace Kraxwerke
