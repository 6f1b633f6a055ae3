#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 54 to 63.
constexpr FactoryProgram kPrograms[] = {
    { 54, "Drum Body by BRK-364", "Synthetic Percussion",
      "",
      common(),
      {},
      {
        { "osc2params.waveform", wave(17) }, // WhiteNoize
        { "osc3params.waveform", wave(17) }, // WhiteNoize
        { "kickTransposeMode", noteMode(9) }, // C2 Drum Body
        { "distortionType", distType(1) }, // Compressor
        { "distortion", 0.125 },
      } },
    { 55, "Ride Cymbal by Minto_Reel", "Electronic Percussion",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(13) }, // Low-Q Noise 1
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc3params.waveform", wave(3) }, // Pulse
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionType", distType(2) }, // Soft-Knee Compressor
      } },
    { 56, "Closed Hihat by Velzik", "Electronic Percussion",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(17) }, // WhiteNoize
        { "osc2params.waveform", wave(12) }, // Noize
        { "osc3params.waveform", wave(13) }, // Low-Q Noise 1
        { "kickTransposeMode", noteMode(9) }, // C2 Drum Body
        { "distortionType", distType(2) }, // Soft-Knee Compressor
        { "distortion", 0.15 },
      } },
    { 57, "Open Hihat by BRK-364", "Electronic Percussion",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(17) }, // WhiteNoize
        { "osc2params.waveform", wave(17) }, // WhiteNoize
        { "osc3params.waveform", wave(12) }, // Noize
      } },
    { 58, "Soft Snare-Drum", "Synthetic Snare",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(13) }, // Low-Q Noise 1
        { "osc2params.waveform", wave(12) }, // Noize
        { "osc3params.waveform", wave(17) }, // WhiteNoize
        { "kickTransposeMode", noteMode(9) }, // C2 Drum Body
        { "distortionType", distType(2) }, // Soft-Knee Compressor
        { "distortion", 0.1 },
      } },
    { 59, "Snare-Drum", "Electronic Drums",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(41) }, // User15
        { "osc2params.waveform", wave(38) }, // User12
        { "osc3params.waveform", wave(17) }, // WhiteNoize
        { "kickTransposeMode", noteMode(9) }, // C2 Drum Body
      } },
    { 60, "A Coder Ate My Pigeon", "Glitch FX",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(15) }, // Low-Q Noise 3
        { "osc2params.waveform", wave(5) }, // OctPulse
        { "osc3params.waveform", wave(17) }, // WhiteNoize
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionType", distType(17) }, // Transistor
        { "distortion", 0.1 },
      } },
    { 61, "Silver Submarine", "Sci-Fi Atmosphere",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc2params.waveform", wave(22) }, // Shikoku
        { "osc3params.waveform", wave(19) }, // D-Receptor
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionType", distType(13) }, // RAVLOK-Fuzz 1
        { "distortion", 0.03 },
      } },
    { 62, "Laser FX", "Sci-Fi FX",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(7) }, // G#1 Kick
        { "distortionType", distType(1) }, // Compressor
      } },
    { 63, "Ocean-Waves by BelmirQX", "Ambient FX",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(17) }, // WhiteNoize
        { "osc2params.waveform", wave(17) }, // WhiteNoize
        { "osc3params.waveform", wave(12) }, // Noize
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionOnOff", 0.0 },
      } },
};

} // namespace

std::span<const FactoryProgram> drumAndFxPrograms()
{
    return kPrograms;
}

} // namespace Kraxwerke::Factory
