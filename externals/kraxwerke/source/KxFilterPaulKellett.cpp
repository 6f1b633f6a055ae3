#include "KxFilterPaulKellett.h"

#include "AnchoredLaw.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {

namespace {
constexpr double kMaxCoefficient = 0.999999;
constexpr double kMaxFeedback = 0.999;
} // namespace

double KxFilterPaulKellett::glideCoefficient(double rate)
{
    return 1.0 - std::exp(-1.0 / (kGlideSeconds * rate));
}

double KxFilterPaulKellett::limitCutoff(double cutoff)
{
    if (!std::isfinite(cutoff))
        return kMinCutoff;
    return std::clamp(cutoff, kMinCutoff, kMaxCutoff);
}

double KxFilterPaulKellett::limitResonance(double resonance)
{
    if (!std::isfinite(resonance) || !(resonance > 0.0))
        return 0.0;
    return resonance > kMaxFeedback ? kMaxFeedback : resonance;
}

double KxFilterPaulKellett::process(double input, double cutoff, double resonance)
{
    const double r = limitResonance(resonance);
    // Written so that a NaN cutoff counts as changed.
    if (!(cutoff == mLastCutoff) || !(r == mLastResonance)) {
        mLastResonance = r;
        updateTargets(cutoff);
    }
    return step(input);
}

void KxFilterPaulKellett::updateTargets(double cutoff)
{
    mLastCutoff = cutoff;
    computeTargets();
}

void KxFilterPaulKellett::processBlockFast(const double* input, const double* cutoff, double resonance,
                                           double* output, int frames)
{
    if (frames <= 0)
        return;
    mLastResonance = limitResonance(resonance);
    constexpr int kChunk = 64;
    for (int start = 0; start < frames; start += kChunk) {
        const int n = std::min(kChunk, frames - start);
        std::array<double, 3> targets[kChunk];
        AnchoredLaw::follow(cutoff + start, targets, n, [this](double c) {
            const Targets t = targetsOf(c);
            return std::array<double, 3>{t.pole, t.tail, t.feedback};
        });
        for (int i = 0; i < n; ++i) {
            mPoleTarget = targets[i][0];
            mTailTarget = targets[i][1];
            mFeedbackTarget = targets[i][2];
            output[start + i] = step(input[start + i]);
        }
    }
    // The last sample is an anchor: its targets are exact, and kept as the
    // stored cutoff's.
    mTargetsCutoff = -1.0;
    updateTargets(cutoff[frames - 1]);
}

void KxFilterPaulKellett::computeTargets()
{
    const double f = limitCutoff(mLastCutoff);
    const double r = mLastResonance;
    // The targets depend on these three only; an envelope driving the cutoff
    // through the clamped range would otherwise recompute them per sample.
    if (f == mTargetsCutoff && r == mTargetsResonance && mSampleRate == mTargetsRate)
        return;
    mTargetsCutoff = f;
    mTargetsResonance = r;
    mTargetsRate = mSampleRate;
    const Targets t = targetsOf(f);
    mPoleTarget = t.pole;
    mTailTarget = t.tail;
    mFeedbackTarget = t.feedback;
}

KxFilterPaulKellett::Targets KxFilterPaulKellett::targetsOf(double cutoff) const
{
    const double f = limitCutoff(cutoff);
    const double r = mLastResonance;
    const double w = mRateRatio;
    Targets t{};

    // The tail poles keep their 44100 Hz corner through the bilinear map.
    t.tail = std::min(2.0 * w * f / (f * w + 2.0 - f), kMaxCoefficient);

    // Match the resonant pair's denominator at 44100 Hz, mapped to this rate.
    const double a = 1.0 - f;
    const double q = r > 0.0 ? r * (1.0 + 1.0 / a) * f : 0.0;
    const double P = (q + a) * a;
    const double S = (2.0 + q) * a;
    const double u = 1.0 + w;
    const double v = 1.0 - w;
    const double D = v * v * P + u * v * S + u * u;
    // Divisions dominate this per-sample law under an envelope: one
    // reciprocal for both quotients and the feedback in one quotient,
    // ((N1 / h - h) / g) / (1 / h + 1) = (N1 - h^2) / (g (1 + h)).
    const double invD = 1.0 / D;
    const double N1 = (u * u * P + u * v * S + v * v) * invD;
    const double N2 = ((u * u + v * v) * S + 2.0 * u * v * P + 2.0 * u * v) * invD;

    const double g = std::min(std::sqrt(std::max(0.0, N1 + 1.0 - N2)), kMaxCoefficient);
    t.pole = g;

    const double h = 1.0 - g;
    const double fb = (N1 - h * h) / (g * (1.0 + h));
    if (fb >= kMaxFeedback)
        t.feedback = kMaxFeedback;
    else if (!(fb > 0.0))
        t.feedback = 0.0;
    else
        t.feedback = fb;
    return t;
}

double KxFilterPaulKellett::step(double x)
{
    mPole += (mPoleTarget - mPole) * mSmoothing;
    mTail += (mTailTarget - mTail) * mSmoothing;
    // Flushed: gliding to a zero target the value would end stuck on a
    // subnormal, which slows every later sample's arithmetic many times over.
    mFeedback = flushTiny(mFeedback + (mFeedbackTarget - mFeedback) * mSmoothing);

    const double g = mPole;
    const double t = mTail;
    // Once the glide has settled the factor repeats; skip its division.
    if (!(g == mFactorPole) || !(mFeedback == mFactorFeedback)) {
        mFactorPole = g;
        mFactorFeedback = mFeedback;
        mFactor = (1.0 + 1.0 / (1.0 - g)) * mFeedback;
    }
    const double F = mFactor;

    mP0 += g * ((x - mP0) + F * (mP0 - mP1));
    mP1 += g * (mP0 - mP1);
    mP2 += t * (mP1 - mP2);
    mP3 += t * (mP2 - mP3);
    mP0 = flushTiny(mP0);
    mP1 = flushTiny(mP1);
    mP2 = flushTiny(mP2);
    mP3 = flushTiny(mP3);

    switch (mMode) {
    case kFilterModeLowPass: return mP3;
    case kFilterModeHighPass: return x - mP3;
    case kFilterModeBandPass: return mP0 - mP3;
    default: return 0.0;
    }
}

void KxFilterPaulKellett::setSampleRate(double rate)
{
    if (!std::isfinite(rate) || !(rate > 0.0))
        return;
    mSampleRate = rate;
    mRateRatio = kReferenceRate / rate;
    mSmoothing = glideCoefficient(rate);
    computeTargets();
    mPole = mPoleTarget;
    mTail = mTailTarget;
    mFeedback = mFeedbackTarget;
}

void KxFilterPaulKellett::reset()
{
    mP0 = mP1 = mP2 = mP3 = 0.0;
    mPole = mPoleTarget;
    mTail = mTailTarget;
    mFeedback = mFeedbackTarget;
}

} // namespace Kraxwerke
