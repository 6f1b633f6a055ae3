#pragma once

#include "BesselFilterCoeffs.h"

#include <array>
#include <vector>

namespace Kraxwerke {

// Eight-times up- and down-sampling of a stereo block through an
// eighth-order all-pole Bessel low-pass at the base rate's Nyquist frequency.
class Oversampler {
public:
    static constexpr int kFactor = 8;
    static constexpr double kOutputGain = 0.907123536140837;

    Oversampler();

    // Recomputes the coefficients and clears all histories.
    void reset();

    // n input samples per channel in, kFactor·n out per channel.
    void upsample(double** in, double** out, int n);
    // n input samples per channel in; every kFactor-th filtered sample of the
    // call (index 0, 8, 16, …), scaled by kOutputGain, out.
    void downsample(double** in, double** out, int n);

    const WDL_BesselFilterCoeffs& getCoefficients() const { return mCoeffs; }

private:
    using History = std::array<double, kFactor>; // newest first

    double filter(double x, History& h, double floor) const;

    std::vector<double> mUpLeft, mUpRight;
    int mUpSize = 0;
    std::vector<double> mDownLeft, mDownRight;
    int mDownSize = 0;
    double mSampleRate = 44100.0;
    int mBlockSize = 1024;
    int mFactor = kFactor;
    // Held by value, so a new object is ready to run.
    WDL_BesselFilterCoeffs mCoeffs;
    History mUpHistory[2]{};
    History mDownHistory[2]{};
    double mGain = kOutputGain;
};

} // namespace Kraxwerke
