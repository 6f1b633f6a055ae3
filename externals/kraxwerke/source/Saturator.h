#pragma once

#include "AudioProcessingUnit.h"
#include "DspConstants.h"
#include "LookUp.h"
#include "OnePoleSmoother.h"

#include <vector>

namespace Kraxwerke {

class DistortionDataProvider;

namespace Types {
// Which catalogue curve a saturator drives its signal through.
enum eSaturatorType : int {
    kOutputSaturation = 0,
    kFuzzyFilterDrive = 1,
};
} // namespace Types

// Drives a stereo block through a fixed transfer curve, scales it by a gain
// that grows with the amount, limits it to ±1 and, below a threshold amount,
// blends in the dry signal so that small amounts fade the effect in. The
// bypass flag and fade of the base are not used: an amount of exactly 0
// switches the unit off.
class Saturator : public AudioProcessingUnit {
public:
    static constexpr double kStdSaturationFactor = 5.0;
    static constexpr double kHardSaturationFactor = 10.777;
    static constexpr double kWarmSaturationFactor = 2.5;
    static constexpr double kDryWetThreshold = 0.5;
    static constexpr double kFastDryWetThreshold = 0.25;
    static constexpr double kSmoothDryWetThreshold = 0.75;

    static constexpr uint16_t kCurvePoints = 512;
    static constexpr int kInitialBlockSize = 1024;
    static constexpr double kInitSmoothing = kControlGlide;

    explicit Saturator(Types::eSaturatorType type);

    // Takes the type's curve from the catalogue, then sets the threshold to
    // kDryWetThreshold and the smoothing to kInitSmoothing. An owner that
    // wants another threshold sets it afterwards.
    void init(const DistortionDataProvider& provider);

    // 0..1; at 0 the dry blend never applies.
    void setDryWetThreshold(double threshold);
    // Restores the standard factor whatever the argument.
    void setMode(double mode);
    // Main thread: grows the scratch buffers (never shrinks) and zeroes them.
    void setBlockSize(int frames);
    void setAmount(double amount);

    // Stereo, in place. A block longer than the scratch buffers, a count
    // of 0 or less and a missing channel leave everything untouched.
    void process(double** block, int frames);

    // True when a block holding only in[c] on channel c would give out[c]
    // at every sample and leave the unit as it is (the glides settled).
    bool restingOutput(const double* in, double* out);

    double getAmount() const { return mAmount; }
    double getDryWetThreshold() const { return mDryWetThreshold; }
    double getReciprocalThreshold() const { return mReciprocalThreshold; }
    double getSaturationFactor() const { return mSaturationFactor; }
    double getSmoothedAmount() const { return mAmountSmoother.value; }
    double getSmoothedFactor() const { return mFactorSmoother.value; }
    const LookUp& getCurve() const { return mCurve; }
    Types::eSaturatorType getType() const { return mType; }
    int getMode() const { return mMode; }
    int getBlockCapacity() const { return static_cast<int>(mScratchLeft.size()); }

private:
    void shape(double** block, int frames);

    double mAmount = 0.0;
    double mDryWetThreshold = kDryWetThreshold;
    double mReciprocalThreshold = 1.0 / kDryWetThreshold;
    double mSaturationFactor = kStdSaturationFactor;
    OnePoleSmoother mAmountSmoother{0.99, 0.01, 0.0};
    OnePoleSmoother mFactorSmoother{0.99, 0.01, 0.0};
    LookUp mCurve{kCurvePoints};
    Types::eSaturatorType mType;
    int mMode = 1;
    std::vector<double> mScratchLeft;
    std::vector<double> mScratchRight;
};

} // namespace Kraxwerke
