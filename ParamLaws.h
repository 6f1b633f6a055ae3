#pragma once

#include "Note.h"
#include "WholePart.h"

#include <cmath>

// How the parameter handlers turn normalised values into engine quantities.
namespace ParamLaws {

// 2^(1/12), raised to 12 (2v - 1) semitones by the pitch law.
inline constexpr double kSemitoneRatio = 1.0594630943592953;
// Top of the LFO rate parameters' scale, in Hz (the LFOs' fastest rate).
inline constexpr double kMaxLfoRateHz = 20.0;
// Largest tempo-sync index; the parameter stores index / 9.
inline constexpr double kMaxTempoSyncIndex = 9.0;

// Fine tune: one semitone down at 0 and up at 1, linear in frequency within
// each half. A NaN takes the upper half's formula.
inline double fineTuneFactor(double v)
{
    const double delta = Kraxwerke::Note::kFineTuneDelta;
    if (v < 0.5)
        return 1.0 / (1.0 + (1.0 - 2.0 * v) * delta);
    return 1.0 + 2.0 * (v - 0.5) * delta;
}

// Pitch and transpose: one octave down at 0, up at 1; exactly 1 at 0.5.
inline double pitchFactor(double v)
{
    if (v == 0.5)
        return 1.0;
    return std::pow(kSemitoneRatio, 12.0 * (2.0 * v - 1.0));
}

// floor(x) as an int, for the handlers' rounded selectors: a value that is
// not finite counts as 0, and one outside the int range as -1, an index no
// selector uses.
inline int flooredIndex(double x)
{
    return std::isfinite(x) ? Kraxwerke::wholePart(std::floor(x)) : 0;
}

// The tempo-sync index of a sync parameter's value; 0 is off.
inline int tempoSyncIndex(double v)
{
    return flooredIndex(kMaxTempoSyncIndex * v + 0.5);
}

// A synced rate, normalised to a rate parameter whose scale ends at
// maxRateHz: tempo x factor / 60 / maxRateHz.
inline double tempoSyncedRate(double bpm, int syncIndex, double maxRateHz)
{
    return bpm * Kraxwerke::Note::getSyncFactor(syncIndex) / 60.0 / maxRateHz;
}

} // namespace ParamLaws
