/*
 * Computes the pitch factor over time, stores it in slots for the inline getPitchFactor(), and
 * draws the curve for the editor. Setters retire stored factors by raising the generation, not by
 * touching the slots.
 */
#include "PitchEnvelope.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {

void PitchEnvelope::setPitchPower(double power)
{
    mPower = std::max(power, kMinPitchPower);
    invalidate();
}

void PitchEnvelope::setSampleRate(double rate)
{
    mSampleRate = rate;
    invalidate();
    // The fall lasts at most the longest duration; at an unusable rate the
    // factors are computed every time.
    constexpr double kMaxKeptRate = 768000.0;
    // Clearing first makes resize() build every slot anew with generation 0, which cannot match a
    // counter that starts at 1.
    mKept.clear();
    if (rate > 0.0 && rate <= kMaxKeptRate)
        mKept.resize(static_cast<std::size_t>((mAttack + kMaxPitchDuration) * rate) + 2);
}

double PitchEnvelope::sweepFactor(double t) const
{
    const double end = mAttack + mDuration;
    double f = 1.0;
    // With an amount of 0.5 the rise ends at 1 + 0.5 * 20 = 11.
    if (t < mAttack)
        f = 1.0 + (t / mAttack) * mAmount * mAmountScale;
    else if (t < end)
        f = 1.0 + mAmount * mAmountScale * std::pow(1.0 - (t - mAttack) / mDuration, mPower * mPowerScale);
    if (t < end)
        f -= mDown * t / end;
    else
        f -= mDown;
    return f;
}

double PitchEnvelope::keep(Kept& kept, double t) const
{
    kept.factor = sweepFactor(t);
    kept.time = t;
    kept.generation = mGeneration;
    return kept.factor;
}

void PitchEnvelope::updateGUIData(double* points, int n) const
{
    if (n < 1)
        return;
    for (int i = 0; i < n; ++i) {
        if (mBypass) {
            points[i] = 0.0;
            continue;
        }
        const double t = (mAttack + mMaxDuration) * i / n;
        const double v = sweepFactor(t) - 1.0;
        // Only the part above 0 is divided by the scale, so a small drift stays visible.
        points[i] = v >= 0.0 ? v / mAmountScale : v;
    }
}

} // namespace Kraxwerke
