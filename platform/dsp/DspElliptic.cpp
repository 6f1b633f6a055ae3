/*
 * Designs an elliptic low-pass directly into the inherited stage array, then records the stage
 * count returned; orders clamp to 1..12.
 */
#include "DspElliptic.h"

#include "DspDesign.h"

#include <algorithm>

namespace Dsp::Elliptic {

void LowPassBase::setup(int order, double sampleRate, double cutoffFrequency, double rippleDb, double rolloff)
{
    setNumStages(detail::designElliptic(std::clamp(order, 1, kMaxOrder), sampleRate, cutoffFrequency, rippleDb,
                                        rolloff, data()));
}

} // namespace Dsp::Elliptic
