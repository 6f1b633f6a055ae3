#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 96 to 114.
constexpr FactoryProgram kPrograms[] = {
    { 96, "Alpha Saw", "Classic Synth",
      "",
      legacy(),
      {},
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
      } },
    { 97, "PhaseRunner Saw", "Rave Synth",
      "",
      from(96),
      {},
      {
        { "osc2params.onOff", 1.0 },
        { "osc2params.waveform", wave(6) }, // Sawtooth
      } },
    { 98, "SquareCore Lead", "Chiptune Rave",
      "Bold pulse layers with a hollow, bright tone for punchy electronic melodies.",
      common(),
      { punchyLeadEnvelope(), delayForLead1(), instrumentParams(kNoteModeStandard) },
      {
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc1params.volume", dB(-6) },
        { "osc1params.lfoTempoSync", lfoSync(4) }, // 1/2x
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc2params.volume", 0.0 },
        { "osc2params.lfoTempoSync", lfoSync(4) }, // 1/2x
        { "osc3params.waveform", wave(3) }, // Pulse
        { "osc3params.volume", 0.0 },
        { "osc3params.lfoTempoSync", lfoSync(4) }, // 1/2x
      } },
    { 99, "TwinPulse Lead", "Rave Synth",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
      } },
    { 100, "Neon Pulse", "80s Synth-Pop",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
      } },
    { 101, "Beverly Synth", "80s Synth-Pop",
      "",
      from(96),
      {},
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc2params.onOff", 1.0 },
        { "osc2params.waveform", wave(6) }, // Sawtooth
        { "osc3params.onOff", 1.0 },
        { "osc3params.waveform", wave(6) }, // Sawtooth
      } },
    { 102, "Liquid Saw Motion", "Liquid Trance",
      "",
      from(96),
      {},
      {
        { "osc2params.onOff", 1.0 },
        { "osc2params.waveform", wave(18) }, // S-Receptor
        { "osc3params.onOff", 1.0 },
        { "osc3params.waveform", wave(21) }, // Pyrokinesis
      } },
    { 103, "Trance Motion", "90s Trance",
      "",
      legacy(),
      {},
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc2params.onOff", 1.0 },
        { "osc2params.waveform", wave(8) }, // Wave-Garden
        { "osc3params.onOff", 1.0 },
        { "osc3params.waveform", wave(21) }, // Pyrokinesis
      } },
    { 104, "HyperSaw Nova", "Trance",
      "",
      legacy(),
      {},
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
      } },
    { 105, "Rave Renegade", "Old-School Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc2params.waveform", wave(4) }, // QuadPulse
        { "osc3params.waveform", wave(19) }, // D-Receptor
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionOnOff", 0.0 },
      } },
    { 106, "Gabber Rebellion", "Classic 90s Gabber",
      "",
      from(102),
      {},
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc3params.waveform", wave(19) }, // D-Receptor
      } },
    { 107, "Dark Shadow Phantom", "Dark Phuture Rave",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc2params.waveform", wave(4) }, // QuadPulse
        { "osc3params.waveform", wave(5) }, // OctPulse
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
      } },
    { 108, "Exothermic Hardstyle Lead", "Hardstyle",
      "",
      from(97),
      {},
      {
        { "osc2params.waveform", wave(18) }, // S-Receptor
      } },
    { 109, "Endothermic Hardcore Lead", "Melodic Hardcore",
      "",
      from(97),
      {},
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc3params.onOff", 1.0 },
        { "osc3params.waveform", wave(19) }, // D-Receptor
      } },
    { 110, "Metal Ripper", "Industrial Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc3params.waveform", wave(6) }, // Sawtooth
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionType", distType(20) }, // Hardcore-Fuzz1
        { "distortion", 0.55 },
        { "bassAmount", eqGainDb(2) },
        { "midAmount", eqGainDb(-2) },
        { "highAmount", eqGainDb(3) },
        { "dumpExpand", dumpExpandHz(80) },
      } },
    { 111, "Cyber Realizm", "Cyber Rave",
      "",
      from(102),
      {},
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc2params.waveform", wave(6) }, // Sawtooth
        { "osc3params.waveform", wave(6) }, // Sawtooth
      } },
    { 112, "High above the sky", "Euphoric Rave",
      "",
      from(97),
      {},
      {
        { "osc1params.waveform", wave(24) }, // Synapsis
        { "osc2params.waveform", wave(34) }, // User8
      } },
    { 113, "N.Volte A-Y-Synth", "Experimental Synth",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(33) }, // User7
        { "osc2params.waveform", wave(14) }, // Low-Q Noise 2
        { "osc3params.waveform", wave(24) }, // Synapsis
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionType", distType(18) }, // Full-Clip
        { "distortion", 0.1 },
      } },
    { 114, "Big Pitcher", "Sci-Fi Synth",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(1) }, // Triangle
        { "osc2params.waveform", wave(1) }, // Triangle
        { "osc3params.waveform", wave(6) }, // Sawtooth
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
      } },
};

} // namespace

std::span<const FactoryProgram> synthPrograms()
{
    return kPrograms;
}

} // namespace Kraxwerke::Factory
