#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 77 to 81.
constexpr FactoryProgram kPrograms[] = {
    { 77, "Obsidian Bow", "Dark Strings",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc2params.waveform", wave(6) }, // Sawtooth
        { "osc3params.waveform", wave(1) }, // Triangle
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionOnOff", 0.0 },
      } },
    { 78, "Guitar by BelmirQX", "Synthetic Guitar",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(14) }, // Low-Q Noise 2
        { "osc2params.waveform", wave(37) }, // User11
        { "osc3params.waveform", wave(27) }, // User1
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionType", distType(19) }, // Fuzz-Drive1
      } },
    { 79, "Erich Zann's Violin", "Dark Chamber",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc2params.waveform", wave(1) }, // Triangle
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionOnOff", 0.0 },
      } },
    { 80, "Virtual Cello", "Synthetic Strings",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(5) }, // OctPulse
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionOnOff", 0.0 },
      } },
    { 81, "Virtual Banjo", "Synthetic Folk",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(4) }, // QuadPulse
        { "osc2params.waveform", wave(5) }, // OctPulse
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionOnOff", 0.0 },
      } },
};

} // namespace

std::span<const FactoryProgram> stringPrograms()
{
    return kPrograms;
}

} // namespace Kraxwerke::Factory
