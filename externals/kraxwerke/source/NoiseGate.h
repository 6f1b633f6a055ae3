#pragma once

#include "OnePoleSmoother.h"

namespace Kraxwerke {

// Silences samples below a threshold (the fourth power of the level), passes
// louder ones unchanged and lifts a narrow band just above the threshold.
// The whole law follows the smoothed threshold, so a change of level glides
// instead of multiplying ordinary samples.
class NoiseGate {
public:
    static constexpr double kDefaultThreshold = 0.0;
    static constexpr double kDefaultKneeWidth = 0.01;
    static constexpr double kDefaultRatio = 100.0;
    static constexpr double kSmoothing = 0.9944;

    // Level 0..1.
    void setThreshold(double level);

    // Stereo; in and out may be the same buffers. Writes nothing while the
    // threshold is 0.
    void process(double** in, double** out, int frames);

    double getThreshold() const { return mThreshold; }
    double getLevel() const { return mLevel; }
    double getSmoothedThreshold() const { return mSmoother.value; }
    // Off, or the threshold's glide settled.
    bool isSettled() const { return mThreshold == 0.0 || mSmoother.isSettledFlushed(mThreshold); }
    double getKneeWidth() const { return mKneeWidth; }
    double getKneeEnd() const { return mKneeEnd; }
    double getRatio() const { return mRatio; }

private:
    double mThreshold = kDefaultThreshold;
    double mLevel = 0.0;
    OnePoleSmoother mSmoother = OnePoleSmoother::withCoefficient(kSmoothing, kDefaultThreshold);
    double mKneeWidth = kDefaultKneeWidth;
    // Stored for its owners; the gate's law does not use it.
    double mRatio = kDefaultRatio;
    double mKneeEnd = 0.0;
};

} // namespace Kraxwerke
