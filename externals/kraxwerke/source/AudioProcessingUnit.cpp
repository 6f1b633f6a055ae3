#include "AudioProcessingUnit.h"

namespace Kraxwerke {

void AudioProcessingUnit::setSampleRate(double rate)
{
    mSampleRate = rate;
}

void AudioProcessingUnit::setBypass(bool bypass)
{
    // Repeating the current value must not restart a running fade.
    if (bypass == mBypass)
        return;
    mBypass = bypass;
    mFadeStep = bypass ? -kFadeInc : kFadeInc;
    // Restarts from the end point, not the current value: a reversal jumps.
    mFade = (bypass ? 1.0 : 0.0) + mFadeStep;
}

} // namespace Kraxwerke
