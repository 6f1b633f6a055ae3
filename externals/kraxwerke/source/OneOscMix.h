#pragma once

namespace Kraxwerke {

// A voice's mix of a chunk where one oscillator sounds (a kick's usual
// case): its samples y = gain x filtered are kept, panned and added, with
// the click, to the stereo bus, and the sub to the bass bus, all scaled by
// volumeEnv x velocityFactor. The same operations in the same order as the
// voice's general mix, so the same bits, four samples at a time. The
// buses must lie apart from each other and from the inputs.
struct OneOscMix {
    const double* gain;
    const double* filtered;
    const double* pans;
    const double* volumeEnv;
    const double* click;
    const double* sub;
    double velocityFactor;
    double* kept;
    double* outLeft;
    double* outRight;
    double* bass;
};

void mixOneOsc(const OneOscMix& mix, int frames);

} // namespace Kraxwerke
