#pragma once

#include "PolyBLEP.h"

#include <array>

namespace Kraxwerke {

namespace Types {

// Stored in a parameter as index / 42.
enum eWaveform : int {
    kWaveSine = 0,
    kWaveTriangle,
    kWaveTrapez,
    kWavePulse,
    kWaveQuadPulse,
    kWaveOctPulse,
    kWaveSawtooth,
    kWaveScape,
    kWaveGarden,
    kWaveVibe,
    kWaveRipple,
    kWaveVortex,
    kWaveNoize,
    kWaveLowQNoise1,
    kWaveLowQNoise2,
    kWaveLowQNoise3,
    kWavePinkNoize,
    kWaveWhiteNoize,
    kWaveSReceptor,
    kWaveDReceptor,
    kWaveXTrapez,
    kWavePyrokinesis,
    kWaveShikoku,
    kWaveKIC8462852,
    kWaveSynapsis,
    kWaveBrickBreaker,
    kWaveGeoChirp,
    kWaveUser1,
    kWaveUser16 = kWaveUser1 + 15,
    kNumWaveforms,
};

} // namespace Types

namespace Waveforms {

constexpr int kLastIndex = Types::kNumWaveforms - 1; // 42
constexpr int kTableLength = 4096;
constexpr int kNumUserSlots = 16;

// The waveforms the voice plays with the analog-shape oscillator, and how.
struct PolyBlepShape {
    int index;
    PolyBLEP::Waveform shape;
    double pulseWidth;
    double offset;
};

inline constexpr std::array<PolyBlepShape, 6> kPolyBlepShapes = {{
    {Types::kWaveSine, PolyBLEP::SIN, 0.5, 0.0},
    {Types::kWaveTriangle, PolyBLEP::TRI, 0.5, 0.0},
    {Types::kWavePulse, PolyBLEP::RECT, 0.5, 0.0},
    {Types::kWaveQuadPulse, PolyBLEP::RECT, 0.25, -0.5},
    {Types::kWaveOctPulse, PolyBLEP::RECT, 0.125, -0.75},
    {Types::kWaveSawtooth, PolyBLEP::SAW, 0.5, 0.0},
}};

// Null for the waveforms played from a table set or as noise.
constexpr const PolyBlepShape* findPolyBlepShape(int index)
{
    for (const PolyBlepShape& s : kPolyBlepShapes)
        if (s.index == index)
            return &s;
    return nullptr;
}

// Octave pulse, sawtooth and the two noises have no source table.
constexpr bool hasTableSet(int index)
{
    return index >= 0 && index <= kLastIndex && index != Types::kWaveOctPulse && index != Types::kWaveSawtooth
        && index != Types::kWavePinkNoize && index != Types::kWaveWhiteNoize;
}

} // namespace Waveforms
} // namespace Kraxwerke
