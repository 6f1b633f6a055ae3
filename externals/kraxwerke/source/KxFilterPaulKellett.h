#pragma once

#include "IKxFilter.h"

namespace Kraxwerke {

// Resonant four-pole low-pass core: two poles with resonance feedback, then
// two plain one-pole stages. The cutoff argument is the one-pole coefficient
// at 44100 Hz; other rates get coefficients that reproduce the 44100 Hz
// response. Settings glide over 2 ms so modulation does not click.
class KxFilterPaulKellett final : public IKxFilter {
public:
    double process(double input, double cutoff, double resonance) override;
    // process with the target law followed at anchors.
    void processBlockFast(const double* input, const double* cutoff, double resonance, double* output,
                          int frames) override;
    void setSampleRate(double rate) override;
    void setFilterMode(eFilterMode mode) override { mMode = mode; }
    void reset() override;

    // For owners that keep their own cutoff and step without the change
    // check (the tempo delay's dump filter).
    double getLastCutoff() const { return mLastCutoff; }
    // Stores the cutoff and recomputes the targets with the stored resonance;
    // the glide carries the smoothed values there.
    void updateTargets(double cutoff);
    // One sample: moves the smoothers, runs the four stages and returns the
    // current mode's output.
    double step(double input);

    double getPoleTarget() const { return mPoleTarget; }
    double getTailTarget() const { return mTailTarget; }
    double getFeedbackTarget() const { return mFeedbackTarget; }
    double getPole() const { return mPole; }
    double getTail() const { return mTail; }
    double getFeedback() const { return mFeedback; }
    double getSmoothingCoefficient() const { return mSmoothing; }

private:
    static constexpr double kReferenceRate = 44100.0;
    // The cutoff coefficient's range; NaN counts as the lowest.
    static constexpr double kMinCutoff = 0.01;
    static constexpr double kMaxCutoff = 0.99;
    static constexpr double kGlideSeconds = 0.002;

    struct Targets {
        double pole, tail, feedback;
    };
    // The per-sample step of the 2 ms glide at a rate.
    static double glideCoefficient(double rate);
    static double limitCutoff(double cutoff);
    // The resonance held to 0..kMaxFeedback, NaN to 0.
    static double limitResonance(double resonance);
    // The targets of a cutoff (held to kMinCutoff..kMaxCutoff) at the
    // stored resonance and rate.
    Targets targetsOf(double cutoff) const;
    void computeTargets();

    std::int32_t mMode = kFilterModeLowPass;
    double mLastCutoff = kMaxCutoff;
    double mLastResonance = 0.0;
    double mSampleRate = kReferenceRate;
    // 44100 / rate, kept: the target law runs per sample under an envelope.
    double mRateRatio = 1.0;
    double mPoleTarget = 0.99;
    double mPole = 0.99;
    double mTailTarget = 0.99;
    double mTail = 0.99;
    double mFeedbackTarget = 0.0;
    double mFeedback = 0.0;
    double mSmoothing = glideCoefficient(kReferenceRate);
    // The clamped cutoff, resonance and rate the targets were computed for.
    double mTargetsCutoff = -1.0;
    double mTargetsResonance = -1.0;
    double mTargetsRate = 0.0;
    // The resonance factor of step and the pole and feedback it is for.
    double mFactorPole = -1.0;
    double mFactorFeedback = -1.0;
    double mFactor = 0.0;
    double mP0 = 0.0;
    double mP1 = 0.0;
    double mP2 = 0.0;
    double mP3 = 0.0;
};

} // namespace Kraxwerke
