/*
 * Keeps the requested cutoff and Q apart from the smoothed values that the coefficients are built
 * from. Setters and process arguments change the targets, and advanceParameters, which process
 * calls, moves the smoothed values. Gain, mode and slope have no glide and take effect at the next
 * recomputation. One object holds the history of one signal, so separate channels need separate
 * objects.
 */
#pragma once

#include "IKxFilter.h"

#include <array>
#include <vector>

namespace Kraxwerke {

// General second-order filter with the seven cookbook responses, cutoff and
// Q smoothed over about 2 ms, and magnitude functions for displays.
class BiquadFilter : public IKxFilter {
public:
    static constexpr double kMinCutoffHz = 20.0;
    static constexpr double kMaxCutoffHz = 20000.0;
    // Keeps the cutoff just below half the rate, where sin(w0) and alpha would vanish. It is the
    // tighter limit for rates under about 40080 Hz; above that kMaxCutoffHz is.
    static constexpr double kMaxCutoffRatio = 0.499;
    static constexpr double kMinQ = 0.1;
    static constexpr double kMaxQ = 16.0;
    // Linear amplitude factors, equal to -60 and +60 dB. The lower one keeps the logarithm and the
    // divisions by A finite.
    static constexpr double kMinGain = 0.001;
    static constexpr double kMaxGain = 1000.0;
    static constexpr double kMaxGainDb = 60.0;
    static constexpr double kMinShelfSlope = 0.01;
    static constexpr double kSmoothingTime = 0.002; // seconds
    static constexpr double kDisplayRate = 96000.0;
    static constexpr int kResponsePoints = 220;

    BiquadFilter();
    BiquadFilter(eFilterMode mode, double sampleRate);

    // cutoff: a fraction of the maximum cutoff; resonance 0..1 gives Q 0.1..16.
    double process(double input, double cutoff, double resonance) override;
    void setSampleRate(double rate) override;
    void setFilterMode(eFilterMode mode) override;
    void reset() override;
    ~BiquadFilter() override = default;

    void setQ(double q);
    // The target; getSmoothedQ gives the value in use.
    double getQ() const { return mQTarget; }
    void setGain(double gain);
    void setGainDb(double db);
    double getGain() const { return mGain; }
    double getGainDb() const;
    double getSampleRate() const { return mSampleRate; }
    // The smoothed cutoff, which may still be on its way to the target.
    double getCutoffFrequency() const { return mCutoff; }
    double getMaxCutoff() const { return mMaxCutoff; }
    double getSmoothedQ() const { return mQ; }
    double getSmoothingCoefficient() const { return mSmoothing; }

    void update();
    // Moves the glide one sample without filtering. An extra call next to process makes the glide
    // run faster.
    void advanceParameters();

    // Normalised by a0, hence the leading 1.
    std::array<double, 3> getA() const { return {1.0, mA1, mA2}; }
    std::array<double, 3> getB() const { return {mB0, mB1, mB2}; }
    // |H|² at hz with the current coefficients.
    double getResponse(double hz) const;

    static std::vector<double> GetSystemResponse(const BiquadFilter& filter);
    static std::vector<double> GetLowpassMagnitude(double cutoffHz, double resonance);
    static std::vector<double> GetHighpassMagnitude(double cutoffHz, double resonance);
    static std::vector<double> GetBandpassMagnitude(double cutoffHz, double resonance);

private:
    static std::vector<double> displayMagnitude(eFilterMode mode, double cutoffHz, double resonance);

    void applyLimits();
    void jumpToTargets();
    // One glide step; true when a smoothed value moved.
    bool smoothStep();
    void recomputeIfNeeded(bool moved);
    void computeCoefficients();

    eFilterMode mMode = kFilterModeLowPass;
    double mLastOutput = 0.0;
    double mCutoffTarget = kMinCutoffHz;
    double mShelfSlope = 1.0;
    double mCutoff = kMinCutoffHz;
    double mQ = 0.5;
    double mSmoothing = 0.0;
    // False until the first advance after construction or reset; while false, smoothed values jump
    // to their targets.
    bool mInitialised = false;
    // The mode, gain and slope behind the current coefficients; a difference from the present
    // settings triggers a recomputation.
    eFilterMode mCoeffMode = kFilterModeLowPass;
    double mCoeffGain = 1.0;
    double mCoeffSlope = 1.0;
    double mSampleRate = 44100.0;
    double mQTarget = 0.5;
    double mGain = 1.0;
    double mMaxCutoff = kMaxCutoffHz;
    // mA0 is the divisor before normalising; the other five coefficients are already divided by
    // it.
    double mA0 = 1.0, mA1 = 0.0, mA2 = 0.0;
    double mB0 = 1.0, mB1 = 0.0, mB2 = 0.0;
    double mX1 = 0.0, mX2 = 0.0, mY0 = 0.0, mY1 = 0.0, mY2 = 0.0;
};

} // namespace Kraxwerke
