/*
 * Holds six reed, flute, brass and organ presets as constant data and exposes them as a span. They
 * all build on common() with an empty block list, so the standard note mode is written directly
 * through kickTransposeMode in each one. The entries mostly pick waveforms and switch off
 * oscillators: 84 leaves only the first oscillator to sound, 86 only the second.
 */
#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 82 to 87.
constexpr FactoryProgram kPrograms[] = {
    { 82, "Glass Dune Reed", "Synthetic Reed",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc3params.waveform", wave(16) }, // PinkNoize
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionOnOff", 0.0 },
      } },
    { 83, "Chinese Flute by Dovra", "Flute Synth",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(27) }, // User1
        { "osc3params.waveform", wave(12) }, // Noize
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
      } },
    { 84, "Virtual Horn", "Brass Synth",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(5) }, // OctPulse
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionOnOff", 0.0 },
      } },
    { 85, "Virtual Harmonica", "Reed Synth",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(5) }, // OctPulse
        { "osc2params.waveform", wave(4) }, // QuadPulse
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionOnOff", 0.0 },
      } },
    { 86, "Harmonica by BelmirQX", "Blues Synth",
      "",
      common(),
      {},
      {
        { "osc1params.onOff", 0.0 },
        { "osc2params.waveform", wave(30) }, // User4
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionType", distType(24) }, // Industrial-Fuzz1
      } },
    { 87, "Dark Organ by Amos Quirrel", "Dark Ambient",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(7) }, // Wave-Scape
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
      } },
};

} // namespace

// Rows run from 82 to 87 without gaps, so a program sits at its number minus 82; 86 is element 4.
// Inserting a row in the middle shifts the ones after it.
std::span<const FactoryProgram> windPrograms()
{
    // Returns a view of the static table, not a copy, with its length of 6 taken from the array
    // type.
    return kPrograms;
}

} // namespace Kraxwerke::Factory
