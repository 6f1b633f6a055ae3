/*
 * Filters a signal one sample at a time with a biquad whose cutoff and Q glide toward targets.
 * Each process call turns its arguments into limited targets, moves the smoothed values one step,
 * recomputes the coefficients if something they depend on changed, then runs the difference
 * equation. Before the first step after construction or reset, the smoothed values jump to their
 * targets instead. The magnitude functions evaluate the same coefficients on the unit circle and
 * leave the signal history alone.
 */
#include "BiquadFilter.h"

#include "DspConstants.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>

namespace Kraxwerke {

namespace {

// About 40.08 Hz. At or below this rate the maximum cutoff would not exceed the minimum, and
// std::clamp needs its bounds in order.
constexpr double kLowestRate = BiquadFilter::kMinCutoffHz / BiquadFilter::kMaxCutoffRatio;
constexpr double kSnapRatio = 1e-10;

// Out-of-range modes, negative ones too, fall back to low-pass.
eFilterMode validMode(eFilterMode mode)
{
    return static_cast<std::uint32_t>(mode) <= kFilterModeHighShelf ? mode : kFilterModeLowPass;
}

double unitOrZero(double x) { return std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.0; }

// One exponential step that lands exactly on the target once the remainder is below 1e-10 of it,
// so recomputing can stop. The snap needs a positive target, which the limits on cutoff and Q
// ensure.
double glide(double smoothed, double target, double k)
{
    const double next = smoothed + (target - smoothed) * k;
    return std::fabs(target - next) < kSnapRatio * target ? target : next;
}

} // namespace

BiquadFilter::BiquadFilter()
{
    setSampleRate(44100.0);
    reset();
}

BiquadFilter::BiquadFilter(eFilterMode mode, double sampleRate)
    : BiquadFilter()
{
    mMode = validMode(mode);
    setSampleRate(sampleRate);
    // A quarter of the rate, limited by reset: 44100 gives 11025 Hz, while 96000 gives 24000 and
    // so 20000 Hz.
    mCutoffTarget = sampleRate / 4.0;
    reset();
}

void BiquadFilter::applyLimits()
{
    mCutoffTarget = std::isfinite(mCutoffTarget) ? std::clamp(mCutoffTarget, kMinCutoffHz, mMaxCutoff) : kMinCutoffHz;
    // The running cutoff is limited too, so a drop in rate cannot leave it above the new maximum
    // during a glide.
    mCutoff = std::clamp(mCutoff, kMinCutoffHz, mMaxCutoff);
    mShelfSlope = std::isfinite(mShelfSlope) ? std::clamp(mShelfSlope, kMinShelfSlope, 1.0) : 1.0;
    mMode = validMode(mMode);
}

void BiquadFilter::jumpToTargets()
{
    mCutoff = mCutoffTarget;
    mQ = mQTarget;
}

void BiquadFilter::setSampleRate(double rate)
{
    if (!std::isfinite(rate) || rate <= kLowestRate)
        return;
    mSampleRate = rate;
    mMaxCutoff = std::min(kMaxCutoffRatio * rate, kMaxCutoffHz);
    // The share of the remaining distance covered per sample, about 0.0113 at 44100 Hz.
    mSmoothing = 1.0 - std::exp(-1.0 / (kSmoothingTime * rate));
    applyLimits();
    if (!mInitialised)
        jumpToTargets();
    // Unconditional, because the check in recomputeIfNeeded does not look at the rate.
    computeCoefficients();
}

void BiquadFilter::setFilterMode(eFilterMode mode)
{
    mMode = mode;
    update();
}

// Once running, this only applies the limits; the next advanceParameters picks up a changed mode,
// gain or slope.
void BiquadFilter::update()
{
    applyLimits();
    if (!mInitialised) {
        jumpToTargets();
        computeCoefficients();
    }
}

void BiquadFilter::reset()
{
    mLastOutput = 0.0;
    mX1 = mX2 = mY0 = mY1 = mY2 = 0.0;
    // Makes the next process call jump to its own cutoff and resonance rather than glide from the
    // old ones.
    mInitialised = false;
    applyLimits();
    jumpToTargets();
    computeCoefficients();
}

// Sets the target only; process replaces it with one derived from its resonance argument.
void BiquadFilter::setQ(double q)
{
    if (std::isfinite(q))
        mQTarget = std::clamp(q, kMinQ, kMaxQ);
}

void BiquadFilter::setGain(double gain)
{
    if (std::isfinite(gain))
        mGain = std::clamp(gain, kMinGain, kMaxGain);
}

void BiquadFilter::setGainDb(double db)
{
    // Limited before pow, so a huge value cannot overflow to infinity, which setGain would ignore:
    // 1e6 dB becomes 60 dB, a factor of 1000.
    if (std::isfinite(db))
        setGain(std::pow(10.0, std::clamp(db, -kMaxGainDb, kMaxGainDb) / 20.0));
}

double BiquadFilter::getGainDb() const { return 20.0 * std::log10(mGain); }

bool BiquadFilter::smoothStep()
{
    const double cutoff = mCutoff, q = mQ;
    mCutoff = glide(mCutoff, mCutoffTarget, mSmoothing);
    mQ = glide(mQ, mQTarget, mSmoothing);
    return mCutoff != cutoff || mQ != q;
}

void BiquadFilter::recomputeIfNeeded(bool moved)
{
    if (moved || mMode != mCoeffMode || mGain != mCoeffGain || mShelfSlope != mCoeffSlope)
        computeCoefficients();
    mInitialised = true;
}

void BiquadFilter::advanceParameters() { recomputeIfNeeded(smoothStep()); }

double BiquadFilter::process(double input, double cutoff, double resonance)
{
    // With the maximum at 20000 Hz, 0.5 asks for 10000 Hz; 0 or a non-finite value gives 20 Hz.
    mCutoffTarget = std::clamp(unitOrZero(cutoff) * mMaxCutoff, kMinCutoffHz, mMaxCutoff);
    mQTarget = std::clamp(kMaxQ * unitOrZero(resonance), kMinQ, kMaxQ);
    mShelfSlope = std::isfinite(mShelfSlope) ? std::clamp(mShelfSlope, kMinShelfSlope, 1.0) : 1.0;
    mMode = validMode(mMode);
    if (!mInitialised) {
        jumpToTargets();
        computeCoefficients();
    }
    advanceParameters();

    double y = mB0 * input + mB1 * mX1 + mB2 * mX2 - mA1 * mY1 - mA2 * mY2;
    // Flushed before it is stored, since mY1 and mY2 feed it back.
    y = flushTiny(y);
    mX2 = mX1;
    mX1 = input;
    mY2 = mY1;
    mY1 = y;
    mY0 = y;
    mLastOutput = y;
    return y;
}

void BiquadFilter::computeCoefficients()
{
    // The cutoff is at most 0.499 of the rate, so w0 stays below pi and s and alpha stay positive.
    const double w0 = kTwoPi * mCutoff / mSampleRate;
    const double c = std::cos(w0), s = std::sin(w0);
    // The gain is A squared: a gain of 4 gives A = 2 and a peak of 4 at the centre.
    const double A = std::sqrt(mGain);
    const double S = mShelfSlope;
    double alpha = s / (2.0 * mQ);
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;
    switch (mMode) {
    case kFilterModeLowPass:
        b0 = (1.0 - c) / 2.0, b1 = 1.0 - c, b2 = (1.0 - c) / 2.0;
        a0 = 1.0 + alpha, a1 = -2.0 * c, a2 = 1.0 - alpha;
        break;
    case kFilterModeHighPass:
        b0 = (1.0 + c) / 2.0, b1 = -(1.0 + c), b2 = (1.0 + c) / 2.0;
        a0 = 1.0 + alpha, a1 = -2.0 * c, a2 = 1.0 - alpha;
        break;
    case kFilterModeBandPass:
        b0 = alpha, b1 = 0.0, b2 = -alpha;
        a0 = 1.0 + alpha, a1 = -2.0 * c, a2 = 1.0 - alpha;
        break;
    case kFilterModeNotch:
        b0 = 1.0, b1 = -2.0 * c, b2 = 1.0;
        a0 = 1.0 + alpha, a1 = -2.0 * c, a2 = 1.0 - alpha;
        break;
    case kFilterModePeak:
        b0 = 1.0 + alpha * A, b1 = -2.0 * c, b2 = 1.0 - alpha * A;
        a0 = 1.0 + alpha / A, a1 = -2.0 * c, a2 = 1.0 - alpha / A;
        break;
    case kFilterModeLowShelf: {
        // Shelves take their steepness from S, not Q. S within 0.01..1 keeps the root real; at 1
        // it is sqrt(2).
        alpha = s / 2.0 * std::sqrt((A + 1.0 / A) * (1.0 / S - 1.0) + 2.0);
        const double beta = 2.0 * std::sqrt(A) * alpha;
        b0 = A * ((A + 1.0) - (A - 1.0) * c + beta);
        b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * c);
        b2 = A * ((A + 1.0) - (A - 1.0) * c - beta);
        a0 = (A + 1.0) + (A - 1.0) * c + beta;
        a1 = -2.0 * ((A - 1.0) + (A + 1.0) * c);
        a2 = (A + 1.0) + (A - 1.0) * c - beta;
        break;
    }
    case kFilterModeHighShelf: {
        alpha = s / 2.0 * std::sqrt((A + 1.0 / A) * (1.0 / S - 1.0) + 2.0);
        const double beta = 2.0 * std::sqrt(A) * alpha;
        b0 = A * ((A + 1.0) + (A - 1.0) * c + beta);
        b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * c);
        b2 = A * ((A + 1.0) + (A - 1.0) * c - beta);
        a0 = (A + 1.0) - (A - 1.0) * c + beta;
        a1 = 2.0 * ((A - 1.0) - (A + 1.0) * c);
        a2 = (A + 1.0) - (A - 1.0) * c - beta;
        break;
    }
    }
    mA0 = a0;
    mB0 = b0 / a0, mB1 = b1 / a0, mB2 = b2 / a0;
    mA1 = a1 / a0, mA2 = a2 / a0;
    mCoeffMode = mMode;
    mCoeffGain = mGain;
    mCoeffSlope = mShelfSlope;
}

double BiquadFilter::getResponse(double hz) const
{
    if (!std::isfinite(hz))
        return 0.0;
    const double w = kTwoPi * std::clamp(hz / mSampleRate, 0.0, 0.5);
    const std::complex<double> z1 = std::polar(1.0, -w), z2 = z1 * z1;
    return std::norm((mB0 + mB1 * z1 + mB2 * z2) / (1.0 + mA1 * z1 + mA2 * z2));
}

std::vector<double> BiquadFilter::GetSystemResponse(const BiquadFilter& filter)
{
    std::vector<double> out(kResponsePoints);
    // Twenty points per octave, from 10 Hz to about 19782 Hz; the root turns |H|² into magnitude.
    for (int i = 0; i < kResponsePoints; ++i)
        out[i] = std::sqrt(filter.getResponse(10.0 * std::exp2(i / 20.0)));
    return out;
}

std::vector<double> BiquadFilter::displayMagnitude(eFilterMode mode, double cutoffHz, double resonance)
{
    // The cutoff here is in Hz, not a fraction. This filter has processed nothing yet, so update
    // computes the coefficients right at the targets; resonance 0.5 gives Q 8.
    BiquadFilter f(mode, kDisplayRate);
    f.mCutoffTarget = std::isfinite(cutoffHz) ? std::clamp(cutoffHz, kMinCutoffHz, f.mMaxCutoff) : kMinCutoffHz;
    f.mQTarget = std::isfinite(resonance) ? std::clamp(kMaxQ * resonance, kMinQ, kMaxQ) : kMinQ;
    f.update();
    return GetSystemResponse(f);
}

std::vector<double> BiquadFilter::GetLowpassMagnitude(double cutoffHz, double resonance)
{
    return displayMagnitude(kFilterModeLowPass, cutoffHz, resonance);
}

std::vector<double> BiquadFilter::GetHighpassMagnitude(double cutoffHz, double resonance)
{
    return displayMagnitude(kFilterModeHighPass, cutoffHz, resonance);
}

std::vector<double> BiquadFilter::GetBandpassMagnitude(double cutoffHz, double resonance)
{
    return displayMagnitude(kFilterModeBandPass, cutoffHz, resonance);
}

} // namespace Kraxwerke
