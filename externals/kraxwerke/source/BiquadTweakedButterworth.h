#pragma once

#include "IKxFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kraxwerke {

// Second-order Butterworth section (bilinear transform) whose damping shrinks
// with the resonance. Cutoff and resonance glide over 2 ms; the coefficients
// follow the glide on every sample.
template <typename T, bool kHighPass>
class BiquadTweakedButterworth : public IKxFilter {
public:
    static constexpr T kNyquistFactor = T(0.957);
    static constexpr T kMinCutoffFraction = T(0.0001);
    static constexpr T kResonanceScale = T(0.99);
    // Deliberately this constant and not the closest double to sqrt(2).
    static constexpr T kDamping = T(1.414213562373095);
    // The cutoff law is tied to this rate whatever the actual rate.
    static constexpr T kLawRate = T(44100);
    // Cutoff and resonance glide toward their targets with this time constant.
    static constexpr double kGlideSeconds = 0.002;

    double process(double input, double cutoff, double resonance) override
    {
        const T c = limitUnit(static_cast<T>(cutoff));
        mCutoffTarget = std::min(kLawRate * std::max(kMinCutoffFraction, kNyquistFactor * T(0.5) * c),
                                 maxCutoff());
        mResonanceTarget = limitUnit(static_cast<T>(resonance)) * kResonanceScale;

        if (mFirstRun) {
            mCutoff = mCutoffTarget;
            mResonance = mResonanceTarget;
            mFirstRun = false;
        } else {
            mCutoff += (mCutoffTarget - mCutoff) * mSmoothing;
            // Flushed: gliding to 0 it would end stuck on a subnormal.
            mResonance = static_cast<T>(
                flushTiny(static_cast<double>(mResonance + (mResonanceTarget - mResonance) * mSmoothing)));
        }
        updateCoefficients();

        const T x = static_cast<T>(input);
        T y = mB0 * x + mB1 * mX1 + mB2 * mX2 - mA1 * mY1 - mA2 * mY2;
        y = static_cast<T>(flushTiny(static_cast<double>(y)));
        mX2 = mX1;
        mX1 = x;
        mY2 = mY1;
        mY1 = y;
        return static_cast<double>(y);
    }

    void setSampleRate(double rate) override
    {
        if (!std::isfinite(rate) || !(rate > 0.0))
            return;
        mSampleRate = static_cast<T>(rate);
        mSmoothing = T(1) - std::exp(T(-1) / (T(kGlideSeconds) * mSampleRate));
        mCutoffTarget = std::min(mCutoffTarget, maxCutoff());
        mCutoff = std::min(mCutoff, maxCutoff());
    }

    void setFilterMode(eFilterMode) override {}

    void reset() override
    {
        mX1 = mX2 = T(0);
        mY1 = mY2 = T(0);
        mB0 = mB1 = mB2 = mA1 = mA2 = T(0);
        mCoefRate = T(0);
        mCutoff = mCutoffTarget;
        mResonance = mResonanceTarget;
        mFirstRun = true;
    }

    T getCutoffTarget() const { return mCutoffTarget; }
    T getCutoff() const { return mCutoff; }
    T getResonanceTarget() const { return mResonanceTarget; }
    T getResonance() const { return mResonance; }
    T getDamping() const { return (T(1) - mResonance) * kDamping; }

private:
    static T limitUnit(T v)
    {
        if (!std::isfinite(v))
            return T(0);
        return std::clamp(v, T(0), T(1));
    }

    T maxCutoff() const { return kNyquistFactor * T(0.5) * mSampleRate; }

    void updateCoefficients()
    {
        // A settled glide repeats its inputs; the coefficients would too.
        if (mCutoff == mCoefCutoff && mResonance == mCoefResonance && mSampleRate == mCoefRate)
            return;
        mCoefCutoff = mCutoff;
        mCoefResonance = mResonance;
        mCoefRate = mSampleRate;
        const T d = getDamping();
        const T w = std::tan(std::numbers::pi_v<T> * mCutoff / mSampleRate);
        // The low-pass is the high-pass with s -> 1/s: the same section on 1/tan.
        const T t = kHighPass ? w : T(1) / w;
        const T a0 = T(1) / (T(1) + d * t + t * t);
        mB0 = a0;
        mB1 = (kHighPass ? T(-2) : T(2)) * a0;
        mB2 = a0;
        mA1 = (kHighPass ? T(2) * (t * t - T(1)) : T(2) * (T(1) - t * t)) * a0;
        mA2 = (T(1) - d * t + t * t) * a0;
    }

    T mSampleRate = T(44100);
    T mCutoffTarget = T(21101.85);
    T mCutoff = T(21101.85);
    T mResonanceTarget = T(0);
    T mResonance = T(0);
    T mSmoothing = T(1.0 - std::exp(-1.0 / (kGlideSeconds * 44100.0))); // until a rate is set
    bool mFirstRun = true;
    T mX1 = T(0), mX2 = T(0);
    T mY1 = T(0), mY2 = T(0);
    T mB0 = T(0), mB1 = T(0), mB2 = T(0), mA1 = T(0), mA2 = T(0);
    // The cutoff, resonance and rate the coefficients were computed for; a
    // rate of 0 marks them stale.
    T mCoefCutoff = T(0), mCoefResonance = T(0), mCoefRate = T(0);
};

template <typename T>
class BiquadTweakedButterworthLP final : public BiquadTweakedButterworth<T, false> {};

template <typename T>
class BiquadTweakedButterworthHP final : public BiquadTweakedButterworth<T, true> {};

} // namespace Kraxwerke
