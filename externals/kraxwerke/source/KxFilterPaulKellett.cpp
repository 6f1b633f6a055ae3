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
    for (int start = 0; start < frames; start += kMaxChunk) {
        const int n = std::min(kMaxChunk, frames - start);
        ChunkTargets targets[kMaxChunk];
        chunkTargets(cutoff + start, resonance, targets, n);
        KellettState<double> s = mState;
        const double smoothing = mSmoothing;
        for (int i = 0; i < n; ++i) {
            const double x = input[start + i];
            KellettCore::glide(s, targets[i][0], targets[i][1], targets[i][2], smoothing);
            const KellettCore::Poles<double> p = KellettCore::poles(s, x);
            output[start + i] = modeOutput(mMode, x, p.p0, p.p3);
        }
        mState = s;
        endChunk();
    }
}

bool KxFilterPaulKellett::targetsHold(double resonance) const
{
    return mTargetsCutoff >= 0.0 && resonance == mTargetsResonance && mSampleRate == mTargetsRate;
}

void KxFilterPaulKellett::chunkTargets(const double* cutoff, double resonance, ChunkTargets* targets, int frames)
{
    if (frames <= 0)
        return;
    const double r = limitResonance(resonance);
    mLastResonance = r;
    // The law's last value: a held or clamped cutoff costs no law.
    double lastF = -1.0;
    ChunkTargets lastT{};
    const auto law = [&](double c) {
        const double f = limitCutoff(c);
        if (!(f == lastF)) {
            const Targets t = targetsOf(f);
            lastF = f;
            lastT = {t.pole, t.tail, t.feedback};
        }
        return lastT;
    };
    if (targetsHold(r)) {
        const ChunkTargets stored{mPoleTarget, mTailTarget, mFeedbackTarget};
        // A cutoff held through the chunk (a sustain) keeps its targets.
        int held = 0;
        while (held < frames && cutoff[held] == mLastCutoff)
            ++held;
        if (held == frames) {
            std::fill(targets, targets + frames, stored);
            return;
        }
        // The last chunk's last sample is the first anchor: a cutoff that
        // moves on from there smoothly needs no law at this chunk's start.
        double x[kMaxChunk + 1];
        ChunkTargets y[kMaxChunk + 1];
        x[0] = mLastCutoff;
        lastF = mTargetsCutoff;
        lastT = y[0] = stored;
        std::copy(cutoff, cutoff + frames, x + 1);
        AnchoredLaw::followFromAnchor(x, y, frames + 1, law);
        std::copy(y + 1, y + 1 + frames, targets);
    } else {
        AnchoredLaw::follow(cutoff, targets, frames, law);
    }
    // The last sample is an anchor: its targets are exact, and kept as the
    // stored cutoff's.
    mLastCutoff = cutoff[frames - 1];
    mTargetsCutoff = limitCutoff(mLastCutoff);
    mTargetsResonance = r;
    mTargetsRate = mSampleRate;
    mPoleTarget = targets[frames - 1][0];
    mTailTarget = targets[frames - 1][1];
    mFeedbackTarget = targets[frames - 1][2];
}

void KxFilterPaulKellett::endChunk()
{
    // Flushed once per chunk: a tail decaying through a chunk meets at most
    // a few subnormals before it is cleared here.
    mState.p0 = flushTiny(mState.p0);
    mState.p1 = flushTiny(mState.p1);
    mState.p2 = flushTiny(mState.p2);
    mState.p3 = flushTiny(mState.p3);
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

double KxFilterPaulKellett::modeOutput(std::int32_t mode, double x, double p0, double p3)
{
    switch (mode) {
    case kFilterModeLowPass: return p3;
    case kFilterModeHighPass: return x - p3;
    case kFilterModeBandPass: return p0 - p3;
    default: return 0.0;
    }
}

double KxFilterPaulKellett::step(double x)
{
    KellettState<double>& s = mState;
    s.pole += (mPoleTarget - s.pole) * mSmoothing;
    s.tail += (mTailTarget - s.tail) * mSmoothing;
    // Flushed: gliding to a zero target the value would end stuck on a
    // subnormal, which slows every later sample's arithmetic many times over.
    s.feedback = flushTiny(s.feedback + (mFeedbackTarget - s.feedback) * mSmoothing);

    const double g = s.pole;
    const double t = s.tail;
    // Once the glide has settled the factor repeats; skip its division.
    if (!(g == mFactorPole) || !(s.feedback == mFactorFeedback)) {
        mFactorPole = g;
        mFactorFeedback = s.feedback;
        mFactor = (1.0 + 1.0 / (1.0 - g)) * s.feedback;
    }
    const double F = mFactor;

    s.p0 += g * ((x - s.p0) + F * (s.p0 - s.p1));
    s.p1 += g * (s.p0 - s.p1);
    s.p2 += t * (s.p1 - s.p2);
    s.p3 += t * (s.p2 - s.p3);
    s.p0 = flushTiny(s.p0);
    s.p1 = flushTiny(s.p1);
    s.p2 = flushTiny(s.p2);
    s.p3 = flushTiny(s.p3);
    return modeOutput(mMode, x, s.p0, s.p3);
}

void KxFilterPaulKellett::setSampleRate(double rate)
{
    if (!std::isfinite(rate) || !(rate > 0.0))
        return;
    mSampleRate = rate;
    mRateRatio = kReferenceRate / rate;
    mSmoothing = glideCoefficient(rate);
    computeTargets();
    mState.pole = mPoleTarget;
    mState.tail = mTailTarget;
    mState.feedback = mFeedbackTarget;
}

void KxFilterPaulKellett::reset()
{
    mState.p0 = mState.p1 = mState.p2 = mState.p3 = 0.0;
    mState.pole = mPoleTarget;
    mState.tail = mTailTarget;
    mState.feedback = mFeedbackTarget;
}

} // namespace Kraxwerke
