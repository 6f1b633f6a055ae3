/*
 * Supplies the bass sounds as a constant table, built from layers: common() first, then a group
 * list that starts with bassParams() in each row, then the row's own settings. Rows 64 to 67 pass
 * true to bassParams() and do not list kickTransposeMode themselves; rows 68 to 76 pass false and
 * set it to noteMode(1). Keep that pairing in mind when changing the flag or copying a row. Unlike
 * a drum hit that fades out, these sounds hold their notes, with volumeEnv.sustain between 0.7 and
 * 0.9, and each row sets its own bassLayerAmount between 0.2 and 0.5.
 */
#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 64 to 76.
constexpr FactoryProgram kPrograms[] = {
    { 64, "Raw Bassground", "Underground Bass",
      "Plain sine bass an octave down with a slightly saturated edge and a short release.",
      common(),
      { bassParams(true) },
      {
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "osc1params.volume", 0.8 },
        { "osc1params.saturation", 0.15 },
        { "volumeEnv.attack", 0.005 },
        { "volumeEnv.decay", 0.4 },
        { "volumeEnv.sustain", 0.85 },
        { "volumeEnv.release", 0.12 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.sustain", 0.8 },
        { "adsrShape", 0.4 },
        { "bassLayerAmount", 0.35 },
        { "distortionOnOff", 0.0 },
      } },
    { 65, "Fusion Bass", "Fusion Synth",
      "Quarter-pulse bass with two detuned wave layers under a low-pass that closes after the attack.",
      common(),
      { bassParams(true) },
      {
        { "osc1params.waveform", wave(4) }, // QuadPulse
        { "osc1params.volume", 0.5 },
        { "osc1params.filterCutOff", hz(1000) },
        { "osc1params.filterResonance", 0.25 },
        { "osc2params.waveform", wave(7) }, // Wave-Scape
        { "osc2params.freq", 0.49 },
        { "osc2params.volume", 0.45 },
        { "osc2params.pan", 0.35 },
        { "osc2params.filterCutOff", hz(650) },
        { "osc3params.waveform", wave(7) }, // Wave-Scape
        { "osc3params.freq", 0.51 },
        { "osc3params.volume", 0.45 },
        { "osc3params.pan", 0.65 },
        { "osc3params.filterCutOff", hz(650) },
        { "volumeEnv.attack", 0.004 },
        { "volumeEnv.decay", 0.35 },
        { "volumeEnv.sustain", 0.75 },
        { "volumeEnv.release", 0.1 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.3 },
        { "filterEnv.sustain", 0.6 },
        { "filterEnv.release", 0.1 },
        { "adsrShape", 0.45 },
        { "bassLayerAmount", 0.3 },
      } },
    { 66, "Wave Alchemy", "Fusion Synth",
      "Shifting octave-pulse and wavetable bass whose width and filter drift with slow LFOs.",
      common(),
      { bassParams(true) },
      {
        { "osc1params.waveform", wave(5) }, // OctPulse
        { "osc1params.volume", 0.45 },
        { "osc1params.filterCutOff", hz(850) },
        { "osc1params.filterResonance", 0.3 },
        { "osc1params.lfoFreq", 0.02 },
        { "osc1params.lfoWaveWidth", 0.6 },
        { "osc1params.lfoToFilter", 0.3 },
        { "osc2params.waveform", wave(8) }, // Wave-Garden
        { "osc2params.volume", 0.6 },
        { "osc2params.pan", 0.4 },
        { "osc2params.filterCutOff", hz(650) },
        { "osc2params.lfoFreq", 0.013 },
        { "osc2params.lfoToFilter", 0.4 },
        { "osc3params.waveform", wave(9) }, // Wave-Vibe
        { "osc3params.freq", 0.515 },
        { "osc3params.volume", 0.4 },
        { "osc3params.pan", 0.6 },
        { "osc3params.filterCutOff", hz(500) },
        { "osc3params.lfoFreq", 0.009 },
        { "osc3params.lfoMode", lfoMode(4) }, // Sine (Inverted)
        { "osc3params.lfoToFilter", 0.4 },
        { "volumeEnv.attack", 0.012 },
        { "volumeEnv.decay", 0.4 },
        { "volumeEnv.sustain", 0.8 },
        { "volumeEnv.release", 0.15 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.45 },
        { "filterEnv.sustain", 0.7 },
        { "filterEnv.release", 0.15 },
        { "adsrShape", 0.5 },
        { "bassLayerAmount", 0.25 },
      } },
    { 67, "Acid Tube Bass by BRK-364", "Acid Techno",
      "Squelching sawtooth acid line with a resonant filter snap, tube drive and a short delay.",
      common(),
      { bassParams(true), delayForBass() },
      {
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(1500) },
        { "osc1params.filterResonance", 0.8 },
        { "volumeEnv.attack", 0.002 },
        { "volumeEnv.decay", 0.3 },
        { "volumeEnv.sustain", 0.7 },
        { "volumeEnv.release", 0.06 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.12 },
        { "filterEnv.sustain", 0.45 },
        { "filterEnv.release", 0.06 },
        { "adsrShape", 0.35 },
        { "bassLayerAmount", 0.2 },
        { "distortionType", distType(15) }, // Soft-Tube-Distort
        { "distortion", 0.303 },
      } },
    { 68, "Event Horizon", "Space Bass",
      "Wide wavetable bass in a slowly breathing low-pass with unison spread and a distant echo.",
      common(),
      { bassParams(false), limiter(SynthProgram::kLimiterMinus1dB) },
      {
        { "osc1params.waveform", wave(8) }, // Wave-Garden
        { "osc1params.volume", 0.8 },
        { "osc1params.filterCutOff", hz(500) },
        { "osc1params.filterResonance", 0.35 },
        { "osc1params.lfoFreq", 0.012 },
        { "osc1params.lfoToFilter", 0.35 },
        { "osc2params.waveform", wave(7) }, // Wave-Scape
        { "osc2params.volume", 0.65 },
        { "osc2params.pan", 0.3 },
        { "osc2params.filterCutOff", hz(440) },
        { "osc2params.lfoFreq", 0.008 },
        { "osc2params.lfoToPan", 0.3 },
        { "osc3params.waveform", wave(3) }, // Pulse
        { "osc3params.volume", 0.35 },
        { "osc3params.pan", 0.7 },
        { "osc3params.filterCutOff", hz(650) },
        { "osc3params.lfoFreq", 0.01 },
        { "osc3params.lfoMode", lfoMode(4) }, // Sine (Inverted)
        { "osc3params.lfoToPan", 0.3 },
        { "volumeEnv.attack", 0.02 },
        { "volumeEnv.decay", 0.55 },
        { "volumeEnv.sustain", 0.8 },
        { "volumeEnv.release", 0.25 },
        { "filterEnv.attack", 0.03 },
        { "filterEnv.sustain", 0.75 },
        { "filterEnv.release", 0.25 },
        { "adsrShape", 0.55 },
        { "unisonVoices", 1.0 },
        { "unisonDetune", 0.08 },
        { "bassLayerAmount", 0.45 },
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(38) }, // MadCat
        { "distortion", 0.25 },
        { "tempoDelayAmount", 0.06 },
        { "tempoDelayFeedback", 0.55 },
        { "tempoDelayDump", 0.35 },
        { "tempoDelaySpread", 0.75 },
      } },
    { 69, "The shadow out of bass", "Dark Drum & Bass",
      "Dark trapezoid bass with a closed filter, a murky wavetable layer and short dub delays.",
      common(),
      { bassParams(false), limiter(SynthProgram::kLimiterMinus1dB), delayForDnB() },
      {
        { "osc1params.waveform", wave(2) }, // Trapez
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(375) },
        { "osc1params.filterResonance", 0.3 },
        { "osc2params.waveform", wave(8) }, // Wave-Garden
        { "osc2params.freq", 0.492 },
        { "osc2params.volume", 0.4 },
        { "osc2params.filterCutOff", hz(320) },
        { "osc3params.waveform", wave(24) }, // Synapsis
        { "osc3params.volume", 0.2 },
        { "osc3params.filterCutOff", hz(500) },
        { "osc3params.filterResonance", 0.4 },
        { "osc3params.lfoTempoSync", lfoSync(3) }, // 1/4x
        { "osc3params.lfoToFilter", 0.3 },
        { "volumeEnv.attack", 0.005 },
        { "volumeEnv.decay", 0.4 },
        { "volumeEnv.sustain", 0.8 },
        { "volumeEnv.release", 0.1 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.35 },
        { "filterEnv.sustain", 0.7 },
        { "adsrShape", 0.45 },
        { "bassLayerAmount", 0.4 },
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(15) }, // Soft-Tube-Distort
        { "distortion", 0.1 },
      } },
    { 70, "Underground Dub Bass", "Dubstep",
      "Heavy sub bass under a half-speed filter sway, with a gritty user-wave layer and delay.",
      common(),
      { bassParams(false), delayForDnB() },
      {
        { "osc1params.waveform", wave(8) }, // Wave-Garden
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(440) },
        { "osc1params.filterResonance", 0.3 },
        { "osc1params.lfoTempoSync", lfoSync(4) }, // 1/2x
        { "osc1params.lfoToFilter", 0.5 },
        { "osc2params.waveform", wave(40) }, // User14
        { "osc2params.volume", 0.35 },
        { "osc2params.filterCutOff", hz(650) },
        { "osc2params.filterResonance", 0.45 },
        { "osc2params.lfoTempoSync", lfoSync(4) }, // 1/2x
        { "osc2params.lfoToFilter", 0.6 },
        { "osc3params.waveform", wave(1) }, // Triangle
        { "osc3params.pitch", 0.0 },
        { "osc3params.volume", 0.5 },
        { "osc3params.filterCutOff", hz(250) },
        { "volumeEnv.attack", 0.006 },
        { "volumeEnv.decay", 0.45 },
        { "volumeEnv.sustain", 0.85 },
        { "volumeEnv.release", 0.15 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.4 },
        { "filterEnv.sustain", 0.75 },
        { "adsrShape", 0.5 },
        { "bassLayerAmount", 0.5 },
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(38) }, // MadCat
      } },
    { 71, "The Sorcery of D&B Bass", "Dark Drum & Bass",
      "Driven sawtooth and spiky receptor bass with a quick filter bite and rolling fuzz.",
      common(),
      { bassParams(false), delayForHardDnB() },
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc1params.volume", 0.55 },
        { "osc1params.filterCutOff", hz(1000) },
        { "osc1params.filterResonance", 0.45 },
        { "osc2params.waveform", wave(1) }, // Triangle
        { "osc2params.pitch", 0.0 },
        { "osc2params.volume", 0.6 },
        { "osc3params.waveform", wave(18) }, // S-Receptor
        { "osc3params.freq", 0.508 },
        { "osc3params.volume", 0.2 },
        { "osc3params.filterCutOff", hz(500) },
        { "osc3params.filterResonance", 0.3 },
        { "volumeEnv.attack", 0.003 },
        { "volumeEnv.decay", 0.35 },
        { "volumeEnv.sustain", 0.75 },
        { "volumeEnv.release", 0.08 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.2 },
        { "filterEnv.sustain", 0.55 },
        { "filterEnv.release", 0.08 },
        { "adsrShape", 0.4 },
        { "bassLayerAmount", 0.35 },
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(23) }, // Hardcore-Fuzz4
        { "distortion", 0.3 },
      } },
    { 72, "Deadly Spell D&B Bass", "Drum & Bass",
      "Tight sawtooth and pulse bass with an envelope-swept filter, light fuzz and delay.",
      common(),
      { bassParams(false), limiter(SynthProgram::kLimiterMinus3dB), delayForHardDnB() },
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc1params.volume", 0.55 },
        { "osc1params.filterCutOff", hz(1250) },
        { "osc1params.filterResonance", 0.35 },
        { "osc2params.waveform", wave(19) }, // D-Receptor
        { "osc2params.volume", 0.15 },
        { "osc2params.pan", 0.4 },
        { "osc2params.filterCutOff", hz(500) },
        { "osc3params.waveform", wave(4) }, // QuadPulse
        { "osc3params.freq", 0.494 },
        { "osc3params.volume", 0.4 },
        { "osc3params.pan", 0.6 },
        { "osc3params.filterCutOff", hz(850) },
        { "volumeEnv.attack", 0.002 },
        { "volumeEnv.decay", 0.3 },
        { "volumeEnv.sustain", 0.8 },
        { "volumeEnv.release", 0.07 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.18 },
        { "filterEnv.sustain", 0.6 },
        { "filterEnv.release", 0.07 },
        { "adsrShape", 0.4 },
        { "bassLayerAmount", 0.35 },
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(22) }, // Hardcore-Fuzz3
        { "distortion", 0.2 },
      } },
    { 73, "The Holy Zorb", "Heavy Drum & Bass",
      "Heavy, fuzzy wavetable bass with a pulse layer, unison width and a slow filter swing.",
      common(),
      { bassParams(false), limiter(SynthProgram::kLimiterMinus3dB), delayForHardDnB() },
      {
        { "osc1params.waveform", wave(11) }, // Wave-Vortex
        { "osc1params.volume", 0.55 },
        { "osc1params.filterCutOff", hz(650) },
        { "osc1params.filterResonance", 0.4 },
        { "osc1params.lfoTempoSync", lfoSync(3) }, // 1/4x
        { "osc1params.lfoToFilter", 0.4 },
        { "osc2params.waveform", wave(4) }, // QuadPulse
        { "osc2params.volume", 0.35 },
        { "osc2params.pan", 0.4 },
        { "osc2params.filterCutOff", hz(500) },
        { "osc3params.waveform", wave(8) }, // Wave-Garden
        { "osc3params.pitch", 0.0 },
        { "osc3params.volume", 0.5 },
        { "osc3params.pan", 0.6 },
        { "osc3params.filterCutOff", hz(375) },
        { "volumeEnv.attack", 0.004 },
        { "volumeEnv.decay", 0.4 },
        { "volumeEnv.sustain", 0.85 },
        { "volumeEnv.release", 0.1 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.3 },
        { "filterEnv.sustain", 0.7 },
        { "filterEnv.release", 0.1 },
        { "adsrShape", 0.45 },
        { "unisonVoices", 1.0 },
        { "unisonDetune", 0.06 },
        { "bassLayerAmount", 0.4 },
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(22) }, // Hardcore-Fuzz3
        { "distortion", 0.4 },
      } },
    { 74, "Reese Machine", "Classic Drum & Bass",
      "Dark, detuned, rolling bass.",
      common(),
      { bassParams(false), delayForDnB() },
      {
        { "osc1params.waveform", wave(18) }, // S-Receptor
        { "osc1params.freq", 0.49 },
        { "osc1params.volume", 0.3 },
        { "osc1params.pan", 0.4 },
        { "osc1params.filterCutOff", hz(500) },
        { "osc1params.filterResonance", 0.2 },
        { "osc2params.waveform", wave(18) }, // S-Receptor
        { "osc2params.freq", 0.51 },
        { "osc2params.volume", 0.3 },
        { "osc2params.pan", 0.6 },
        { "osc2params.filterCutOff", hz(500) },
        { "osc2params.filterResonance", 0.2 },
        { "osc3params.waveform", wave(26) }, // Geo-Chirp
        { "osc3params.volume", 0.3 },
        { "osc3params.filterCutOff", hz(375) },
        { "volumeEnv.attack", 0.008 },
        { "volumeEnv.decay", 0.4 },
        { "volumeEnv.sustain", 0.9 },
        { "volumeEnv.release", 0.12 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.4 },
        { "filterEnv.sustain", 0.75 },
        { "filterEnv.release", 0.12 },
        { "adsrShape", 0.5 },
        { "unisonVoices", 1.0 },
        { "unisonDetune", 0.09 },
        { "bassLayerAmount", 0.4 },
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(20) }, // Hardcore-Fuzz1
        { "distortion", 0.4 },
      } },
    { 75, "Wobble Reactor", "Dubstep",
      "Tempo-synced wobble on filter and volume over a spiky receptor and pulse bass, with delay.",
      common(),
      { bassParams(false), delayForDnB() },
      {
        { "osc1params.waveform", wave(18) }, // S-Receptor
        { "osc1params.volume", 0.3 },
        { "osc1params.filterCutOff", hz(850) },
        { "osc1params.filterResonance", 0.5 },
        { "osc1params.lfoTempoSync", lfoSync(5) }, // 1.0x
        { "osc1params.lfoToFilter", 0.7 },
        { "osc1params.lfoToVolume", 0.5 },
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc2params.volume", 0.4 },
        { "osc2params.filterCutOff", hz(650) },
        { "osc2params.filterResonance", 0.4 },
        { "osc2params.lfoTempoSync", lfoSync(5) }, // 1.0x
        { "osc2params.lfoToFilter", 0.7 },
        { "osc2params.lfoToVolume", 0.5 },
        { "osc3params.waveform", wave(11) }, // Wave-Vortex
        { "osc3params.pitch", 0.0 },
        { "osc3params.volume", 0.5 },
        { "osc3params.filterCutOff", hz(375) },
        { "osc3params.lfoTempoSync", lfoSync(4) }, // 1/2x
        { "osc3params.lfoToFilter", 0.4 },
        { "volumeEnv.attack", 0.005 },
        { "volumeEnv.decay", 0.45 },
        { "volumeEnv.sustain", 0.9 },
        { "volumeEnv.release", 0.1 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.55 },
        { "filterEnv.sustain", 0.8 },
        { "adsrShape", 0.5 },
        { "bassLayerAmount", 0.4 },
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(20) }, // Hardcore-Fuzz1
        { "distortion", 0.15 },
      } },
    { 76, "Neuro Mutation", "Neurofunk",
      "Frequency-modulated sine and pulse bass, driven and fuzzy, with a restless filter and delay.",
      common(),
      { bassParams(false), limiter(SynthProgram::kLimiterMinus3dB), delayForDnB() },
      {
        { "osc1params.volume", 0.6 },
        { "osc1params.saturation", 0.3 },
        { "osc1params.filterCutOff", hz(1000) },
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc2params.volume", 0.35 },
        { "osc2params.saturation", 0.4 },
        { "osc2params.filterCutOff", hz(850) },
        { "osc2params.filterResonance", 0.55 },
        { "osc2params.lfoTempoSync", lfoSync(6) }, // 2.0x
        { "osc2params.lfoMode", lfoMode(3) }, // Sine (Absolute Value)
        { "osc2params.lfoToFilter", 0.6 },
        { "osc2params.lfoWaveWidth", 0.4 },
        { "osc3params.waveform", wave(23) }, // KIC 8462852
        { "osc3params.volume", 0.25 },
        { "osc3params.filterCutOff", hz(650) },
        { "osc3params.filterResonance", 0.5 },
        { "osc3params.lfoTempoSync", lfoSync(3) }, // 1/4x
        { "osc3params.lfoToFilter", 0.5 },
        { "volumeEnv.attack", 0.003 },
        { "volumeEnv.decay", 0.35 },
        { "volumeEnv.sustain", 0.8 },
        { "volumeEnv.release", 0.09 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.25 },
        { "filterEnv.sustain", 0.65 },
        { "filterEnv.release", 0.09 },
        { "adsrShape", 0.45 },
        { "fmAmount", 0.3 },
        { "bassLayerAmount", 0.35 },
        { "kickTransposeMode", noteMode(1) }, // Octave Down
        { "distortionType", distType(20) }, // Hardcore-Fuzz1
        { "distortion", 0.3 },
      } },
};

} // namespace

// Callers get the rows in catalogue order, so index plus 64 gives the number: index 5 is 69, and
// the last index, 12, is 76. A new row at the end keeps this relation, while one in the middle has
// to renumber those behind it. Echo settings come from two places, so check both before changing
// them: 67 and 69 to 76 take a delay group such as delayForDnB(), whereas 68 writes its tempoDelay
// values directly in its own list. Rows 64 and 67 switch off osc2 and osc3, so only osc1 settings
// shape their oscillator sound.
std::span<const FactoryProgram> bassPrograms()
{
    // This kPrograms is the array of 13 bass rows above. The drum table uses the same name, but
    // both have internal linkage, so the two are separate objects and do not clash when linked.
    // The returned span borrows the array and owns nothing: callers need not free it, and may keep
    // it as long as the program runs. Building it does no work per row, so calling this repeatedly
    // is cheap. Since the rows are compile-time constants, no start-up code has to fill them
    // before the first call.
    return kPrograms;
}

} // namespace Kraxwerke::Factory
