#pragma once

#include "IKxFilter.h"
#include "KellettCore.h"

#include <array>

namespace Kraxwerke {

// Resonant four-pole low-pass core: two poles with resonance feedback, then
// two plain one-pole stages. The cutoff argument is the one-pole coefficient
// at 44100 Hz; other rates get coefficients that reproduce the 44100 Hz
// response. Settings glide over 2 ms so modulation does not click.
class KxFilterPaulKellett final : public IKxFilter {
public:
    double process(double input, double cutoff, double resonance) override;
    // process with the target law followed at anchors, the anchor before
    // a chunk its last sample's, and the poles ticked in the regrouped
    // form (KellettCore.h).
    void processBlockFast(const double* input, const double* cutoff, double resonance, double* output,
                          int frames) override;

    // The fast block in parts, for callers that tick several filters side
    // by side (KellettLanes.h), in chunks of at most kMaxChunk frames:
    // chunkTargets follows the law over a chunk, writing sample i's pole,
    // tail and feedback targets to targets[i]; the caller then ticks the
    // state (KellettCore) and calls endChunk.
    static constexpr int kMaxChunk = 64;
    using ChunkTargets = std::array<double, 3>;
    void chunkTargets(const double* cutoff, double resonance, ChunkTargets* targets, int frames);
    void endChunk();
    KellettState<double>& state() { return mState; }
    double smoothing() const { return mSmoothing; }
    eFilterMode mode() const { return static_cast<eFilterMode>(mMode); }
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
    double getPole() const { return mState.pole; }
    double getTail() const { return mState.tail; }
    double getFeedback() const { return mState.feedback; }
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
    // The output of a mode from the input and the first and last poles.
    static double modeOutput(std::int32_t mode, double x, double p0, double p3);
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
    double mTailTarget = 0.99;
    double mFeedbackTarget = 0.0;
    KellettState<double> mState{.pole = 0.99, .tail = 0.99};
    double mSmoothing = glideCoefficient(kReferenceRate);
    // The clamped cutoff, resonance and rate the targets were computed for.
    double mTargetsCutoff = -1.0;
    double mTargetsResonance = -1.0;
    double mTargetsRate = 0.0;
    // The resonance factor of step and the pole and feedback it is for.
    double mFactorPole = -1.0;
    double mFactorFeedback = -1.0;
    double mFactor = 0.0;

    // The stored targets are those of the last cutoff at this resonance.
    bool targetsHold(double resonance) const;
};

} // namespace Kraxwerke
