#include "BitCrasher.h"

#include "StereoPair.h"
#include "UnitSetting.h"

#include <cmath>

namespace Kraxwerke {

double BitCrasher::setQuantization(double setting)
{
    double held = 0.0;
    if (!holdSetting(setting, 0.0, 1.0, held))
        return mLevels;
    mQuantization = held * held;
    mBitDepth = mQuantization == 1.0 ? kMaxBit : kStartBit + (kMaxBit - kStartBit) * mQuantization;
    mLevels = std::exp2(mBitDepth);
    return mLevels;
}

void BitCrasher::process(double** block, int frames)
{
    if (mBypass || mQuantization >= 1.0 || frames <= 0 || !hasBothChannels(block))
        return;
    // Truncation stays in floating point: near 64 bits, x·levels is beyond
    // the range of any integer type for loud samples.
    for (int c = 0; c < 2; ++c) {
        double* const channel = block[c];
        for (int s = 0; s < frames; ++s)
            channel[s] = std::trunc(channel[s] * mLevels) / mLevels;
    }
}

} // namespace Kraxwerke
