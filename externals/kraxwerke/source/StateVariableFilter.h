#pragma once

#include "IKxFilter.h"
#include "RestCheck.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kraxwerke {

enum SVFilterType : int {
    kSVLowPass = 0,
    kSVHighPass = 1,
    kSVBandPass = 2,
    kSVNotch = 3,
};

// One second-order state-variable section for one or two channels. The
// response is fixed by the template argument; the two-channel form also
// filters stereo blocks in place with the stored cutoff and Q.
template <SVFilterType kType, int kChannels>
class StateVariableFilter : public IKxFilter {
    static_assert(kChannels == 1 || kChannels == 2);

public:
    static constexpr double kMinCutoff = 20.0;
    static constexpr double kMaxCutoff = 20000.0;
    static constexpr double kMaxNormCutoff = 0.49;
    static constexpr double kDefaultMinQ = 0.7071067811865476;
    // A notch this wide is what the effect unit wants at resonance 0.
    static constexpr double kNotchMinQ = 0.3;
    static constexpr double kMaxQ = 20.0;

    StateVariableFilter() : StateVariableFilter(kType == kSVNotch ? kNotchMinQ : kDefaultMinQ) {}
    explicit StateVariableFilter(double minQ) : mQ(minQ), mMinQ(minQ) {}

    // Channel 0, with the cutoff law 20 + 19980 * c^2 Hz.
    double process(double input, double cutoff, double resonance) override
    {
        const double c = limitUnit(cutoff);
        setCutoffFrequency(20.0 + 19980.0 * c * c);
        setResonance(resonance);
        updateGains();
        return tick(0, input);
    }

    // True when a block holding only in[c] on channel c would leave the
    // section as it is, each sample giving out[c]. The gains must be up to
    // date: a block updates them first.
    bool restingOutput(const double* in, double* out) const
        requires(kChannels == 2)
    {
        if (mDirty)
            return false;
        for (int c = 0; c < kChannels; ++c) {
            double s1 = mState[c][0];
            double s2 = mState[c][1];
            out[c] = step(s1, s2, in[c]);
            if (!sameBits(s1, mState[c][0]) || !sameBits(s2, mState[c][1]))
                return false;
        }
        return true;
    }

    void process(double** block, int n)
        requires(kChannels == 2)
    {
        if (n <= 0)
            return;
        updateGains();
        double* left = block[0];
        double* right = block[1];
        const double last[2] = {left[n - 1], right[n - 1]};
        for (int i = 0; i < n; ++i) {
            left[i] = tick(0, left[i]);
            right[i] = tick(1, right[i]);
        }
        settle(0, last[0]);
        settle(1, last[1]);
    }

    // Rates of 1 or less are taken as 1. The cutoff is lowered to fit and
    // stays lowered until it is next set.
    void setSampleRate(double rate) override
    {
        if (!(rate > 1.0))
            rate = 1.0;
        mSampleRate = rate;
        mCutoff = std::min(mCutoff, kMaxNormCutoff * mSampleRate);
        mNormCutoff = normalise(mCutoff);
        mDirty = true;
    }

    void setFilterMode(eFilterMode) override {}

    void reset() override
    {
        for (auto& ch : mState)
            ch[0] = ch[1] = 0.0;
    }

    void setCutoffFrequency(double hz)
    {
        const double inRange = hz > kMinCutoff ? std::min(hz, kMaxCutoff) : kMinCutoff;
        const double limited = std::min(inRange, kMaxNormCutoff * mSampleRate);
        const double norm = normalise(limited);
        mCutoff = limited;
        // The gains depend on these two alone, so an unchanged value may keep them.
        if (norm != mNormCutoff) {
            mNormCutoff = norm;
            mDirty = true;
        }
    }

    void setResonance(double r)
    {
        const double rr = limitUnit(r);
        const double q = std::clamp(mMinQ + rr * rr * (kMaxQ - mMinQ), mMinQ, kMaxQ);
        if (q != mQ) {
            mQ = q;
            mDirty = true;
        }
    }

    double getCutoffFrequency() const { return mCutoff; }
    double getNormalisedCutoff() const { return mNormCutoff; }
    double getQ() const { return mQ; }
    double getMinQ() const { return mMinQ; }
    double getSampleRate() const { return mSampleRate; }

private:
    // NaN is taken as 0 so a bad argument cannot poison the gains.
    static double limitUnit(double v) { return v > 0.0 ? std::min(v, 1.0) : 0.0; }

    double normalise(double hz) const { return std::clamp(hz / mSampleRate, 0.0, kMaxNormCutoff); }

    void updateGains()
    {
        if (!mDirty)
            return;
        const double A = 2.0 * std::tan(std::numbers::pi * mNormCutoff);
        const double B = A * A;
        const double C = A / mQ + B;
        const double den = 1.0 + A / (2.0 * mQ) + B / 4.0;
        mG1 = C / den;
        mG2 = B / C;
        mLowGain = mG1 * mG2 / 4.0;
        mHighGain = 1.0 - mG1 / 2.0 + mG1 * mG2 / 4.0;
        mBandStateGain = 1.0 - mG2;
        mBandGain = (1.0 - mG2) * mG1 / 2.0;
        mDirty = false;
    }

    double tick(int ch, double x) { return step(mState[ch][0], mState[ch][1], x); }

    // A block's end: a state within a hair of the fixed point for a constant
    // input x (s1 = 0, s2 = x + offset) is put on it when one step there
    // stays there exactly. Rounding can otherwise keep the last bits cycling
    // around it for good, and the section would never rest. The hair is far
    // below anything audible, and a sounding state is never that close.
    void settle(int ch, double x)
    {
        double& s1 = mState[ch][0];
        double& s2 = mState[ch][1];
        const double target = x + kOffset;
        if (std::fabs(s1) < kSettle && std::fabs(s2 - target) < kSettle && x - 0.0 - target + kOffset == 0.0) {
            s1 = 0.0;
            s2 = target;
        }
    }

    double step(double& s1, double& s2, double x) const
    {
        const double oldS1 = s1;
        const double e = x - s1 - s2 + kOffset;
        s1 = oldS1 + mG1 * e;
        s2 = s2 + mG2 * oldS1;
        if constexpr (kType == kSVLowPass)
            return s2 + mLowGain * e;
        else if constexpr (kType == kSVHighPass)
            return mHighGain * e;
        else if constexpr (kType == kSVBandPass)
            return mBandGain * e + mBandStateGain * oldS1;
        else
            return s2 + (mHighGain + mLowGain) * e;
    }

    // Keeps the integrators away from subnormal values.
    static constexpr double kOffset = 1e-20;
    static constexpr double kSettle = 1e-30;

    double mState[kChannels][2] = {};
    double mG1 = 0.0;
    double mG2 = 0.0;
    double mLowGain = 0.0;
    double mHighGain = 0.0;
    double mBandStateGain = 0.0;
    double mBandGain = 0.0;
    double mSampleRate = 44100.0;
    double mCutoff = 1000.0;
    double mNormCutoff = 1000.0 / 44100.0;
    double mQ;
    double mMinQ;
    bool mDirty = true;
};

// Two sections in series. Only the second carries the resonance, so the
// first never adds a second peak.
template <SVFilterType kType, int kChannels>
class StateVariableFilter24dB : public IKxFilter {
public:
    // Four digits, as the first section has always been tuned.
    static constexpr double kFirstSectionQ = 0.7071;

    double process(double input, double cutoff, double resonance) override
    {
        return mSecond.process(mFirst.process(input, cutoff, 0.0), cutoff, resonance);
    }

    void process(double** block, int n)
        requires(kChannels == 2)
    {
        mFirst.process(block, n);
        mSecond.process(block, n);
    }

    void setSampleRate(double rate) override
    {
        mFirst.setSampleRate(rate);
        mSecond.setSampleRate(rate);
    }

    void setFilterMode(eFilterMode) override {}

    void reset() override
    {
        mFirst.reset();
        mSecond.reset();
    }

    void setCutoffFrequency(double hz)
    {
        mFirst.setCutoffFrequency(hz);
        mSecond.setCutoffFrequency(hz);
    }

    void setResonance(double r) { mSecond.setResonance(r); }

    bool restingOutput(const double* in, double* out) const
        requires(kChannels == 2)
    {
        double between[kChannels];
        return mFirst.restingOutput(in, between) && mSecond.restingOutput(between, out);
    }

    const StateVariableFilter<kType, kChannels>& first() const { return mFirst; }
    const StateVariableFilter<kType, kChannels>& second() const { return mSecond; }

private:
    StateVariableFilter<kType, kChannels> mFirst{kFirstSectionQ};
    StateVariableFilter<kType, kChannels> mSecond;
};

} // namespace Kraxwerke
