#pragma once

#include "WaveformTypes.h"

#include <array>
#include <memory>

namespace Kraxwerke {

using WaveformCycle = std::array<double, Waveforms::kTableLength>;

// Fixed shapes sampled at x = (i + 1) / 4096.
extern const WaveformCycle gTriangleWaveform;
extern const WaveformCycle gTrapezWaveform;
extern const WaveformCycle gXTrapezWaveform;
extern const WaveformCycle gPulseWaveform;
extern const WaveformCycle gQuadPulseWaveform;

// Triangle of phase x in 0..1: 0 at 0, +1 at 0.25, -1 at 0.75.
constexpr double triangleOfPhase(double x)
{
    if (x < 0.25)
        return 4.0 * x;
    if (x < 0.75)
        return 2.0 - 4.0 * x;
    return 4.0 * (x - 1.0);
}

// The source cycles of the formula waveforms, filled by the catalogue.
struct KxWaveForms {
    WaveformCycle f0{};  // Sine
    WaveformCycle f7{};  // Wave-Scape
    WaveformCycle f8{};  // Wave-Garden
    WaveformCycle f9{};  // Wave-Vibe
    WaveformCycle f10{}; // Wave-Ripple
    WaveformCycle f11{}; // Wave-Vortex
    WaveformCycle f12{}; // Noize
    WaveformCycle f13{}; // Low-Q Noise 1
    WaveformCycle f14{}; // Low-Q Noise 2
    WaveformCycle f15{}; // Low-Q Noise 3
    WaveformCycle f18{}; // S-Receptor
    WaveformCycle f19{}; // D-Receptor
    WaveformCycle f21{}; // Pyrokinesis
    WaveformCycle f22{}; // Shikoku
    WaveformCycle f23{}; // KIC 8462852
    WaveformCycle f24{}; // Synapsis
    WaveformCycle f25{}; // Brick-Breaker
    WaveformCycle f26{}; // Geo-Chirp
};

// The sixteen built-in user cycles, additive and deterministic: slot k of
// the result (0-based) is user slot k + 1.
std::unique_ptr<std::array<WaveformCycle, Waveforms::kNumUserSlots>> makeBuiltInUserWaveforms();

} // namespace Kraxwerke
