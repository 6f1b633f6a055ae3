#pragma once

#include "ApproxMath.h"
#include "IKxFilter.h"

namespace Kraxwerke {

// Cutoff, Q, rate and mode handling shared by the two zero-delay-feedback
// filters, which map their arguments identically and recompute their
// coefficients only when one of these changed.
class TptFilterSettings {
public:
    static constexpr double kMinCutoff = 20.0;
    static constexpr double kMaxCutoff = 20000.0;
    static constexpr double kMinQ = 0.7071067811865476;
    static constexpr double kMaxQ = 20.0;
    // Below this rate even 20 Hz would pass the 0.49 * rate limit.
    static constexpr double kMinSampleRate = 40.816326530612244;

    // Hz, limited to 20..20000. The next normalised cutoff is applied again.
    void setCutoffFrequency(double hz);
    // The cutoff the coefficients use: at most 0.49 * rate.
    double getCutoffFrequency() const;
    void setQ(double q);
    double getQ() const { return mQ; }
    double getSampleRate() const { return mSampleRate; }

protected:
    // Cutoff 0..1 gives 20 * 1000^c Hz; resonance 0..1 gives Q up to 20.
    // Ops: the exp and tan the laws use (see ApproxMath.h).
    template <class Ops = LibraryMathOps>
    void applyNormalised(double cutoff, double resonance);
    // False for a rate that must be ignored.
    bool applySampleRate(double rate);
    // Modes beyond the notch fall back to the low-pass.
    static std::int32_t limitMode(eFilterMode mode);
    // The prewarped integrator gain tan(pi * fc / rate).
    template <class Ops = LibraryMathOps>
    double warpedGain() const;
    // The same for a normalised cutoff, leaving the settings alone.
    template <class Ops = LibraryMathOps>
    double warpedGainOf(double cutoff) const;

    double mSampleRate = 44100.0;
    double mCutoff = kMaxCutoff;
    double mLastNormCutoff = -1.0;
    double mQ = kMinQ;
    std::int32_t mMode = kFilterModeLowPass;
    bool mDirty = true;
};

} // namespace Kraxwerke
