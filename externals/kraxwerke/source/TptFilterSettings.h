#pragma once

#include "ApproxMath.h"
#include "DspConstants.h"
#include "IKxFilter.h"
#include "Lanes.h"

#include <algorithm>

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

    // The integrator gain G = g / (1 + g), g = tan(pi fc / rate), of a
    // normalised cutoff (fc by applyNormalised's law, at most limitHz),
    // through our own exp, sin and cos, for a double or in each lane: the
    // same bits. As sin w / (sin w + cos w) from the sine and cosine of
    // w / 2 <= 0.49 pi / 2 < pi / 4, it needs no reduction and one division.
    template <class T>
    [[gnu::always_inline]] static T integratorGainOf(T cutoff, T halfRadiansPerHz, T limitHz)
    {
        // limitUnit: NaN gives 0.
        const T c = cutoff >= 0.0 ? (cutoff <= 1.0 ? cutoff : splat<T>(1.0)) : splat<T>(0.0);
        // exp of at least 0 is at least 1, so only the top needs a limit.
        const T hz = c == 1.0 ? splat<T>(kMaxCutoff) : kMinCutoff * ApproxMath::expSeries(c * kLn1000);
        const T half = (hz < limitHz ? hz : limitHz) * halfRadiansPerHz;
        const T s = ApproxMath::sinOfSmall(half);
        const T co = ApproxMath::cosOfSmall(half);
        const T sinW = 2.0 * s * co;
        const T cosW = (co - s) * (co + s);
        return sinW / (sinW + cosW);
    }
    // Its constants for this rate.
    double halfRadiansPerHz() const { return kHalfPi / mSampleRate; }
    double gainLimitHz() const { return std::min(kMaxCutoff, 0.49 * mSampleRate); }

protected:
    // Cutoff 0..1 gives 20 * 1000^c Hz; resonance 0..1 gives Q up to 20.
    // Ops: the exp and tan the laws use (see ApproxMath.h).
    template <class Ops = LibraryMathOps>
    void applyNormalised(double cutoff, double resonance);
    // Its resonance part alone.
    void applyResonance(double resonance);
    // False for a rate that must be ignored.
    bool applySampleRate(double rate);
    // Modes beyond the notch fall back to the low-pass.
    static std::int32_t limitMode(eFilterMode mode);
    // The prewarped integrator gain tan(pi * fc / rate).
    template <class Ops = LibraryMathOps>
    double warpedGain() const;

    double mSampleRate = 44100.0;
    double mCutoff = kMaxCutoff;
    double mLastNormCutoff = -1.0;
    double mQ = kMinQ;
    std::int32_t mMode = kFilterModeLowPass;
    bool mDirty = true;
};

} // namespace Kraxwerke
