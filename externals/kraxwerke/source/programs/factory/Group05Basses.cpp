#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 64 to 76.
constexpr FactoryProgram kPrograms[] = {
    { 64, "Raw Bassground", "Underground Bass",
      "",
      common(),
      {},
      {
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionOnOff", 0.0 },
      } },
    { 65, "Fusion Bass", "Fusion Synth",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(4) }, // QuadPulse
        { "osc2params.waveform", wave(7) }, // Wave-Scape
        { "osc3params.waveform", wave(7) }, // Wave-Scape
        { "kickTransposeMode", noteMode(1) }, // Octave Down
      } },
    { 66, "Wave Alchemy", "Fusion Synth",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(5) }, // OctPulse
        { "osc2params.waveform", wave(8) }, // Wave-Garden
        { "osc3params.waveform", wave(9) }, // Wave-Vibe
        { "kickTransposeMode", noteMode(1) }, // Octave Down
      } },
    { 67, "Acid Tube Bass by BRK-364", "Acid Techno",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(15) }, // Soft-Tube-Distort
        { "distortion", 0.303 },
      } },
    { 68, "Event Horizon", "Space Bass",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(8) }, // Wave-Garden
        { "osc2params.waveform", wave(7) }, // Wave-Scape
        { "osc3params.waveform", wave(3) }, // Pulse
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(38) }, // MadCat
        { "distortion", 0.25 },
      } },
    { 69, "The shadow out of bass", "Dark Drum & Bass",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(2) }, // Trapez
        { "osc2params.waveform", wave(8) }, // Wave-Garden
        { "osc3params.waveform", wave(24) }, // Synapsis
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(15) }, // Soft-Tube-Distort
        { "distortion", 0.1 },
      } },
    { 70, "Underground Dub Bass", "Dubstep",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(8) }, // Wave-Garden
        { "osc2params.waveform", wave(40) }, // User14
        { "osc3params.waveform", wave(1) }, // Triangle
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(38) }, // MadCat
      } },
    { 71, "The Sorcery of D&B Bass", "Dark Drum & Bass",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc2params.waveform", wave(1) }, // Triangle
        { "osc3params.waveform", wave(18) }, // S-Receptor
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(23) }, // Hardcore-Fuzz4
        { "distortion", 0.3 },
      } },
    { 72, "Deadly Spell D&B Bass", "Drum & Bass",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc2params.waveform", wave(19) }, // D-Receptor
        { "osc3params.waveform", wave(4) }, // QuadPulse
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(22) }, // Hardcore-Fuzz3
        { "distortion", 0.2 },
      } },
    { 73, "The Holy Zorb", "Heavy Drum & Bass",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(11) }, // Wave-Vortex
        { "osc2params.waveform", wave(4) }, // QuadPulse
        { "osc3params.waveform", wave(8) }, // Wave-Garden
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(22) }, // Hardcore-Fuzz3
        { "distortion", 0.4 },
      } },
    { 74, "Reese Machine", "Classic Drum & Bass",
      "Dark, detuned, rolling bass.",
      common(),
      {},
      {
        { "osc1params.waveform", wave(18) }, // S-Receptor
        { "osc2params.waveform", wave(18) }, // S-Receptor
        { "osc3params.waveform", wave(26) }, // Geo-Chirp
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(20) }, // Hardcore-Fuzz1
        { "distortion", 0.4 },
      } },
    { 75, "Wobble Reactor", "Dubstep",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(18) }, // S-Receptor
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc3params.waveform", wave(11) }, // Wave-Vortex
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(20) }, // Hardcore-Fuzz1
        { "distortion", 0.15 },
      } },
    { 76, "Neuro Mutation", "Neurofunk",
      "",
      common(),
      {},
      {
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc3params.waveform", wave(23) }, // KIC 8462852
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(20) }, // Hardcore-Fuzz1
        { "distortion", 0.3 },
      } },
};

} // namespace

std::span<const FactoryProgram> bassPrograms()
{
    return kPrograms;
}

} // namespace Kraxwerke::Factory
