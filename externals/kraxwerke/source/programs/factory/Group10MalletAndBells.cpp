#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 115 to 117.
constexpr FactoryProgram kPrograms[] = {
    { 115, "Vibes", "Mallet Synth",
      "",
      common(),
      {},
      {
        { "osc2params.waveform", wave(7) }, // Wave-Scape
        { "osc3params.waveform", wave(9) }, // Wave-Vibe
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
      } },
    { 116, "Tubular Bells", "Cinematic Bells",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(8) }, // Wave-Garden
        { "osc2params.waveform", wave(9) }, // Wave-Vibe
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
      } },
    { 117, "Celestial Echo", "Dreamy Electronica",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(10) }, // Wave-Ripple
        { "osc2params.waveform", wave(18) }, // S-Receptor
        { "osc3params.waveform", wave(4) }, // QuadPulse
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionOnOff", 0.0 },
      } },
};

} // namespace

std::span<const FactoryProgram> malletPrograms()
{
    return kPrograms;
}

} // namespace Kraxwerke::Factory
