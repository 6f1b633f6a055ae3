#pragma once

#include "OnePoleSmoother.h"

namespace Kraxwerke {

// The output limiter: a static gain curve (threshold, quadratic soft knee,
// ratio) on each sample's magnitude, sign kept, with no look-ahead. Its
// threshold glides per sample, and the whole curve glides with it.
class SoftClipper {
public:
    static constexpr int kDefaultMode = 1;
    static constexpr double kDefaultThreshold = 0.7079457843841379; // -3 dB
    static constexpr double kDefaultKneeWidth = 0.5;
    static constexpr double kDefaultRatio = 10.0;
    static constexpr double kDefaultLimiterKneeWidth = 0.02;
    static constexpr double kDefaultLimiterRatio = 1000.0;
    static constexpr double kMakeUpHeadRoomGainFactor = 0.998849;
    static constexpr double kMaxAutoMakeUpSampleValue = 1.0;
    static constexpr double kMinThreshold = 0.003981071705534; // -48 dB
    static constexpr double kMaxThreshold = 1.0;
    static constexpr double kDefaultSoftKneeWidth = 0.25;
    static constexpr double kDefaultSoftRatio = 5.0;
    static constexpr double kDefaultStdKneeWidth = 0.1;
    static constexpr double kDefaultStdRatio = 25.0;
    static constexpr double kRatioFactor = 990.0;

    static constexpr double kSmoothing = 0.9944;

    // Linear amplitude 0..1. At 0 the limiter settles to input / ratio.
    void setThreshold(double threshold);
    // 0 off (writes nothing, the threshold stops gliding), 1 limiter.
    void setMode(int mode) { mMode = mode < 0 ? 0 : (mode > 1 ? 1 : mode); }

    // Stereo; in and out may be the same buffers.
    void process(double** in, double** out, int frames);

    int getMode() const { return mMode; }
    double getThreshold() const { return mThreshold; }
    double getSmoothedThreshold() const { return mSmoother.value; }
    double getKneeWidth() const { return mKneeWidth; }
    double getRatio() const { return mRatio; }
    double getKneeStart() const { return mKneeStart; }
    double getKneeEnd() const { return mKneeEnd; }

private:
    // Output magnitude for the magnitude m, around the smoothed threshold.
    double curve(double m, double ts) const;

    double mThreshold = kDefaultThreshold;
    OnePoleSmoother mSmoother = OnePoleSmoother::withCoefficient(kSmoothing, kDefaultThreshold);
    double mKneeWidth = kDefaultKneeWidth;
    double mRatio = kDefaultRatio;
    double mKneeStart = 0.0;
    double mKneeEnd = 0.0;
    int mMode = kDefaultMode;
};

} // namespace Kraxwerke
