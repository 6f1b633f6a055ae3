/*
 * Ring-modulates a signal with the sine of a running phase and mixes the result with the dry
 * signal by the amount. The block call advances the phase and glides the amount; the one-sample
 * call uses the unsmoothed amount and changes no state.
 */
#include "FmModulator.h"

#include <cmath>

namespace Kraxwerke {

FmModulator::FmModulator()
{
    mMaxFrequency = 10000.0;
    mFrequency = 0.1;
    mFrequencyHz = mFrequency * mMaxFrequency;
    mAmount = 0.0;
    mPhase = 0.0;
    // Placeholder until the voice sets the carrier.
    mPhaseInc = 1.0 / mSampleRate;
}

void FmModulator::init()
{
    mPhase = 0.0;
    mPhaseInc = 1.0 / mSampleRate;
    mAmountGlide.setCoefficient(kControlGlide);
}

double FmModulator::modulate(double x) const
{
    if (!isRunning())
        return x;
    // The phase is taken as radians.
    return (1.0 - mAmount) * x + mAmount * x * std::sin(mPhase);
}

void FmModulator::modulate(double** channels, int frames)
{
    if (mBypass || mFrequency == 0.0)
        return;
    for (int i = 0; i < frames; ++i) {
        if (mAmount != 0.0) {
            const double s = mAmountGlide.next(mAmount);
            const double m = std::sin(mPhase);
            for (int c = 0; c < 2; ++c) {
                const double x = channels[c][i];
                channels[c][i] = x * (1.0 - s) + x * s * m;
            }
        }
        // Moves on at amount 0 too, so the oscillator keeps running while its effect is off.
        mPhase += mPhaseInc;
    }
}

} // namespace Kraxwerke
