#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace Kraxwerke {

// The response of filters that offer several. Peak and the shelves are only
// honoured by the general biquad.
enum eFilterMode : std::int32_t {
    kFilterModeLowPass = 0,
    kFilterModeHighPass = 1,
    kFilterModeBandPass = 2,
    kFilterModeNotch = 3,
    kFilterModePeak = 4,
    kFilterModeLowShelf = 5,
    kFilterModeHighShelf = 6,
};

// A one-sample filter. Cutoff and resonance come with every sample so the
// caller can modulate both per sample; each class maps the normalised 0..1
// values to its own units.
class IKxFilter {
public:
    virtual double process(double input, double cutoff, double resonance) = 0;
    // The voice's fast rendering: the same filter by any cheaper way to the
    // same result (within the voice's null-test tolerance). By default the
    // exact one.
    virtual double processFast(double input, double cutoff, double resonance)
    {
        return process(input, cutoff, resonance);
    }
    // processFast over a block with a cutoff per sample and one resonance;
    // filters whose coefficient laws are costly follow them at anchors
    // (AnchoredLaw.h).
    virtual void processBlockFast(const double* input, const double* cutoff, double resonance, double* output,
                                  int frames)
    {
        for (int i = 0; i < frames; ++i)
            output[i] = processFast(input[i], cutoff[i], resonance);
    }
    virtual void setSampleRate(double rate) = 0;
    virtual void setFilterMode(eFilterMode mode) = 0;
    virtual void reset() = 0;
    virtual ~IKxFilter() = default;
};

// Values this small are flushed to 0 in filter states: left alone they decay
// into subnormals, which stall the processor, and nobody can hear them.
inline constexpr double kFilterStateFloor = 1e-30;

inline double flushTiny(double v)
{
    return (v < kFilterStateFloor && v > -kFilterStateFloor) ? 0.0 : v;
}

// flushTiny that also clears NaN and infinities, for state that feeds back
// on itself: one bad input sample must not silence the unit for good.
inline double flushState(double v)
{
    const double m = std::fabs(v);
    return (m >= kFilterStateFloor && m <= DBL_MAX) ? v : 0.0;
}

} // namespace Kraxwerke
