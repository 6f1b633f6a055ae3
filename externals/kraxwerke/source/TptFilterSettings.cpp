/*
 * Holds cutoff, Q and sample rate within the ranges the filters can use. A setter compares the
 * limited value with the stored one and raises mDirty only when they differ, so repeating a
 * setting costs no new coefficients. The limit that depends on the rate is applied when the cutoff
 * is read, not when it is stored, so raising the rate later gives back the cutoff that was asked
 * for.
 */
#include "TptFilterSettings.h"
#include "DspConstants.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {

namespace {

double limitCutoff(double hz)
{
    // std::clamp would let a NaN through, so it is caught first; +infinity also ends at the lowest
    // cutoff.
    if (!std::isfinite(hz))
        return TptFilterSettings::kMinCutoff;
    return std::clamp(hz, TptFilterSettings::kMinCutoff, TptFilterSettings::kMaxCutoff);
}

double limitQ(double q)
{
    if (!std::isfinite(q))
        return TptFilterSettings::kMinQ;
    return std::clamp(q, TptFilterSettings::kMinQ, TptFilterSettings::kMaxQ);
}

double limitUnit(double v)
{
    if (!std::isfinite(v))
        return 0.0;
    return std::clamp(v, 0.0, 1.0);
}
} // namespace

void TptFilterSettings::setCutoffFrequency(double hz)
{
    const double limited = limitCutoff(hz);
    if (limited != mCutoff) {
        mCutoff = limited;
        mDirty = true;
    }
    // -1 lies outside 0..1, so applyNormalised cannot take its next cutoff for one already
    // applied.
    mLastNormCutoff = -1.0;
}

double TptFilterSettings::getCutoffFrequency() const
{
    return std::min(mCutoff, 0.49 * mSampleRate);
}

void TptFilterSettings::setQ(double q)
{
    const double limited = limitQ(q);
    if (limited != mQ) {
        mQ = limited;
        mDirty = true;
    }
}

// The cutoff law of a limited normalised cutoff c. 1000^c as
// exp(c ln 1000): a third of pow's cost, within 1e-15 of it; the top end is
// kept exact.
namespace {
template <class Ops>
double cutoffHzOf(double c)
{
    return limitCutoff(c == 1.0 ? TptFilterSettings::kMaxCutoff
                                : TptFilterSettings::kMinCutoff * Ops::exp(c * kLn1000));
}
} // namespace

template <class Ops>
void TptFilterSettings::applyNormalised(double cutoff, double resonance)
{
    const double c = limitUnit(cutoff);
    if (c != mLastNormCutoff) {
        const double hz = cutoffHzOf<Ops>(c);
        if (hz != mCutoff) {
            mCutoff = hz;
            mDirty = true;
        }
        mLastNormCutoff = c;
    }
    applyResonance(resonance);
}

void TptFilterSettings::applyResonance(double resonance)
{
    const double r = limitUnit(resonance);
    // r = 0.5 gives 0.7071 + 19.2929 * 0.25 = 5.53, and r = 1 gives kMaxQ.
    setQ(kMinQ + 19.292893218813454 * r * r);
}

bool TptFilterSettings::applySampleRate(double rate)
{
    if (!std::isfinite(rate) || !(rate > kMinSampleRate))
        return false;
    if (rate != mSampleRate) {
        mSampleRate = rate;
        mDirty = true;
    }
    return true;
}

std::int32_t TptFilterSettings::limitMode(eFilterMode mode)
{
    // As unsigned, a negative mode becomes a huge number, so one comparison covers both ends.
    return static_cast<std::uint32_t>(mode) < 4u ? mode : kFilterModeLowPass;
}

template <class Ops>
double TptFilterSettings::warpedGain() const
{
    // The ratio is at most 0.49, which keeps the angle below the tangent's pole at pi / 2.
    return Ops::tan(kPi * getCutoffFrequency() / mSampleRate);
}


template void TptFilterSettings::applyNormalised<LibraryMathOps>(double, double);
template void TptFilterSettings::applyNormalised<ApproxMathOps>(double, double);
template double TptFilterSettings::warpedGain<LibraryMathOps>() const;
template double TptFilterSettings::warpedGain<ApproxMathOps>() const;

} // namespace Kraxwerke
