/*
 * Supplies eight pad and choir presets as a constant table read through a single accessor. Seven
 * of them start from pad() and mostly change only the oscillator waveforms, so an edit to pad()
 * can alter the sound of all seven. The exception is 89, which starts from common() and therefore
 * sets the standard note mode itself. Entry 91 is the one tuned in detail, with its own detune,
 * filters, envelopes, phaser, delay and output level. Entries 93 and 95 name no waveform for the
 * third oscillator and leave that choice to pad().
 */
#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 88 to 95.
constexpr FactoryProgram kPrograms[] = {
    { 88, "Aurora Undertow", "Atmospheric Pad",
      "",
      pad(),
      {},
      {
        { "osc1params.waveform", wave(7) }, // Wave-Scape
        { "osc2params.waveform", wave(1) }, // Triangle
        { "osc3params.waveform", wave(11) }, // Wave-Vortex
      } },
    { 89, "Synth Choir by BRK-364", "Synthetic Choir",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(22) }, // Shikoku
        { "osc2params.waveform", wave(22) }, // Shikoku
        { "osc3params.waveform", wave(22) }, // Shikoku
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
      } },
    { 90, "Velvet Halo", "Ambient Choir",
      "",
      pad(),
      {},
      {
        { "osc1params.waveform", wave(7) }, // Wave-Scape
        { "osc2params.waveform", wave(8) }, // Wave-Garden
        { "osc3params.waveform", wave(1) }, // Triangle
      } },
    { 91, "Amber Horizon", "Warm Ambient",
      "Detuned saw layers rise through a gradual filter swell like a glowing evening horizon.",
      pad(),
      {},
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc1params.freq", 0.49 },
        { "osc1params.volume", 0.28 },
        { "osc1params.pan", 0.38 },
        { "osc1params.filterCutOff", hz(100) },
        { "osc1params.filterResonance", 0.1 },
        { "osc1params.lfoFreq", 0.0035499999999999998 },
        { "osc1params.lfoToFreq", 0.007 },
        { "osc1params.lfoToFilter", 0.055 },
        { "osc2params.waveform", wave(6) }, // Sawtooth
        { "osc2params.freq", 0.51 },
        { "osc2params.volume", 0.25 },
        { "osc2params.pan", 0.62 },
        { "osc2params.filterBalance", 0.1 },
        { "osc2params.filterCutOff", hz(125) },
        { "osc2params.filterResonance", 0.12 },
        { "osc2params.filterTypeR", oscFilter(7) }, // State-Variable LP 24dB
        { "osc2params.lfoFreq", 0.00485 },
        { "osc2params.lfoToFreq", 0.009 },
        { "osc2params.lfoToFilter", 0.07 },
        { "osc3params.waveform", wave(1) }, // Triangle
        { "osc3params.volume", 0.13 },
        { "osc3params.filterCutOff", hz(280) },
        { "osc3params.filterResonance", 0.03 },
        { "osc3params.lfoFreq", 0.00265 },
        { "osc3params.lfoToFreq", 0.0 },
        { "osc3params.lfoToFilter", 0.02 },
        { "osc3params.lfoToPan", 0.0 },
        { "volumeEnv.attack", 0.22 },
        { "volumeEnv.decay", 0.4 },
        { "volumeEnv.sustain", 0.82 },
        { "volumeEnv.release", 0.58 },
        { "filterEnv.attack", 0.3 },
        { "filterEnv.decay", 0.55 },
        { "filterEnv.sustain", 0.72 },
        { "filterEnv.release", 0.75 },
        { "phaser.depth", 0.1 },
        { "phaser.feedback", 0.12 },
        { "phaser.rate", 0.002 },
        { "tempoDelayAmount", 0.1 },
        { "tempoDelayFeedback", 0.22 },
        { "tempoDelayDump", 0.35 },
        { "tempoDelaySpread", 0.64 },
        { "outVolume", 0.46 },
      } },
    { 92, "Neon Weave", "Synthwave Pad",
      "",
      pad(),
      {},
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc3params.waveform", wave(1) }, // Triangle
      } },
    { 93, "Orbital Bloom", "Space Ambient",
      "",
      pad(),
      {},
      {
        { "osc1params.waveform", wave(7) }, // Wave-Scape
        { "osc2params.waveform", wave(8) }, // Wave-Garden
      } },
    { 94, "Aetherglass", "Cinematic Ambient",
      "",
      pad(),
      {},
      {
        { "osc1params.waveform", wave(26) }, // Geo-Chirp
        { "osc2params.waveform", wave(7) }, // Wave-Scape
        { "osc3params.waveform", wave(19) }, // D-Receptor
      } },
    { 95, "Midnight Mirage", "Dark Ambient",
      "",
      pad(),
      {},
      {
        { "osc1params.waveform", wave(23) }, // KIC 8462852
        { "osc2params.waveform", wave(24) }, // Synapsis
      } },
};

} // namespace

std::span<const FactoryProgram> padPrograms()
{
    // The span refers to the table in this file's unnamed namespace. That namespace gives
    // kPrograms internal linkage, so the sibling files can use the same name without a clash at
    // link time. The elements are const, so a caller that wants to change a preset has to work on
    // its own copy.
    return kPrograms;
}

} // namespace Kraxwerke::Factory
