/*
 * Adds one oscillator's chunk to what the stereo and bass buses already hold. mixOneOsc runs a
 * clone of mixRun, which takes the frames in groups of lanes and finishes the rest singly. mixAt
 * does the arithmetic for both widths, so a sample is computed alike wherever it falls.
 */
#include "OneOscMix.h"

#include "Lanes.h"

#include <cstring>

namespace Kraxwerke {

namespace {

template <class T>
[[gnu::always_inline]] inline void mixAt(const OneOscMix& a, int i)
{
    // Loads and stores by memcpy: T is a plain double or four of them.
    T gain, filtered, pan, env, click, sub, outLeft, outRight, bass;
    // Everything is loaded before the first store, so buses that overlapped would lose each
    // other's sums.
    std::memcpy(&gain, a.gain + i, sizeof(T));
    std::memcpy(&filtered, a.filtered + i, sizeof(T));
    std::memcpy(&pan, a.pans + i, sizeof(T));
    std::memcpy(&env, a.volumeEnv + i, sizeof(T));
    std::memcpy(&click, a.click + i, sizeof(T));
    std::memcpy(&sub, a.sub + i, sizeof(T));
    std::memcpy(&outLeft, a.outLeft + i, sizeof(T));
    std::memcpy(&outRight, a.outRight + i, sizeof(T));
    std::memcpy(&bass, a.bass + i, sizeof(T));
    const T y = gain * filtered;
    const T half = splat<T>(0.5);
    const T two = splat<T>(2.0);
    // The pan law's two sides as the general mix's sums of one term.
    const auto toRight = pan >= half;
    // At pan 0.75 left gets 0.5 y and right y; at 0.25 left gets y and right 0.5 y.
    const T left = splat<T>(0.0) + (toRight ? (splat<T>(1.0) - two * (pan - half)) * y : y);
    const T right = splat<T>(0.0) + (toRight ? y : two * pan * y);
    const T g = env * splat<T>(a.velocityFactor);
    outLeft += click * g + left * g;
    outRight += right * g + click * g;
    bass += sub * g;
    std::memcpy(a.kept + i, &y, sizeof(T));
    std::memcpy(a.outLeft + i, &outLeft, sizeof(T));
    std::memcpy(a.outRight + i, &outRight, sizeof(T));
    std::memcpy(a.bass + i, &bass, sizeof(T));
}

[[gnu::always_inline]] inline void mixRun(const OneOscMix& mix, int frames)
{
    int i = 0;
    for (; i + kLanes <= frames; i += kLanes)
        mixAt<Lanes>(mix, i);
    // With four lanes, 10 frames make two groups and leave frames 8 and 9 to this loop.
    for (; i < frames; ++i)
        mixAt<double>(mix, i);
}

} // namespace

void mixOneOsc(const OneOscMix& mix, int frames)
{
    LaneClones<mixRun>::chosen()(mix, frames);
}

} // namespace Kraxwerke
