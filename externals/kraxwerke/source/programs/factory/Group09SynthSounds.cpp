/*
 * Defines nineteen synth lead and effect presets as constant data, many of them written as
 * variations of others in the same table. An entry names a base, which is legacy(), common() or
 * from() with another program's number, then shared envelope, delay or limiter blocks, then its
 * own values. The from() links form a tree rooted at 96: programs 97, 101 and 102 build on it,
 * 108, 109 and 112 build on 97, and 106 and 111 build on 102. An edit to 96 can therefore reach
 * eight other programs, so check those by ear as well.
 */
#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 96 to 114.
constexpr FactoryProgram kPrograms[] = {
    { 96, "Alpha Saw", "Classic Synth",
      "Single bright sawtooth lead with a quick attack, a gentle filter sweep and a short stereo delay.",
      legacy(),
      { leadEnvelope(), delayForLead1() },
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc1params.volume", dB(-3) },
        { "osc1params.filterCutOff", hz(5000) },
        { "osc1params.filterResonance", 0.15 },
      } },
    { 97, "PhaseRunner Saw", "Rave Synth",
      "Two detuned saws run against each other for a wide, punchy rave lead with a short delay.",
      from(96),
      { punchyLeadEnvelope() },
      {
        { "osc1params.freq", 0.49 },
        { "osc1params.pan", 0.4 },
        { "osc1params.lfoFreq", 0.25 },
        { "osc1params.lfoToFreq", 0.1 },
        { "osc2params.onOff", 1.0 },
        { "osc2params.waveform", wave(6) }, // Sawtooth
        { "osc2params.freq", 0.515 },
        { "osc2params.volume", dB(-3) },
        { "osc2params.pan", 0.6 },
        { "osc2params.startPhase", 0.25 },
        { "osc2params.filterCutOff", hz(5000) },
        { "osc2params.filterResonance", 0.15 },
        { "osc2params.lfoFreq", 0.3 },
        { "osc2params.lfoToFreq", 0.1 },
        { "unisonVoices", 1.0 },
        { "unisonDetune", 0.2 },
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
      "Two pulse waves an octave apart, slightly detuned, with a firm synth envelope and a wide delay.",
      common(),
      { synthLeadEnvelope(), delayForLead2(), instrumentParams(kNoteModeStandard) },
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc1params.volume", dB(-6) },
        { "osc1params.pan", 0.4 },
        { "osc1params.filterCutOff", hz(4000) },
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc2params.pitch", 1.0 },
        { "osc2params.freq", 0.51 },
        { "osc2params.volume", dB(-10) },
        { "osc2params.pan", 0.6 },
        { "osc2params.filterCutOff", hz(4000) },
        { "osc3params.onOff", 0.0 },
      } },
    { 100, "Neon Pulse", "80s Synth-Pop",
      "Soft 80s pulse lead with slow width modulation, unison shimmer and a gliding stereo delay.",
      common(),
      { smoothLeadEnvelope(), delayForLead2(), instrumentParams(kNoteModeStandard) },
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc1params.volume", dB(-6) },
        { "osc1params.filterCutOff", hz(2500) },
        { "osc1params.filterResonance", 0.2 },
        { "osc1params.lfoFreq", 0.02 },
        { "osc1params.lfoWaveWidth", 0.4 },
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "unisonVoices", 1.0 },
        { "unisonDetune", 0.1 },
      } },
    { 101, "Beverly Synth", "80s Synth-Pop",
      "Pulse and two detuned saws in a bright 80s synth-pop lead with a lively echo.",
      from(96),
      { delayForLead3() },
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc1params.lfoFreq", 0.05 },
        { "osc1params.lfoWaveWidth", 0.3 },
        { "osc2params.onOff", 1.0 },
        { "osc2params.waveform", wave(6) }, // Sawtooth
        { "osc2params.freq", 0.51 },
        { "osc2params.volume", dB(-6) },
        { "osc2params.pan", 0.3 },
        { "osc2params.filterCutOff", hz(4000) },
        { "osc3params.onOff", 1.0 },
        { "osc3params.waveform", wave(6) }, // Sawtooth
        { "osc3params.freq", 0.49 },
        { "osc3params.volume", dB(-6) },
        { "osc3params.pan", 0.7 },
        { "osc3params.filterCutOff", hz(4000) },
        { "outVolume", dB(-6) },
        { "osc1params.filterResonance", 0.25 },
        { "osc2params.filterResonance", 0.15 },
        { "osc3params.filterResonance", 0.15 },
        { "unisonVoices", 1.0 },
        { "unisonDetune", 0.15 },
      } },
    { 102, "Liquid Saw Motion", "Liquid Trance",
      "Sawtooth lead blended with glassy wavetables, a slow filter motion and a soft trance delay.",
      from(96),
      { smoothLeadEnvelope() },
      {
        { "osc1params.lfoFreq", 0.01 },
        { "osc1params.lfoToFilter", 0.2 },
        { "osc2params.onOff", 1.0 },
        { "osc2params.waveform", wave(18) }, // S-Receptor
        { "osc2params.volume", dB(-9) },
        { "osc2params.pan", 0.35 },
        { "osc2params.filterCutOff", hz(3500) },
        { "osc2params.lfoFreq", 0.015 },
        { "osc2params.lfoToFilter", 0.2 },
        { "osc3params.onOff", 1.0 },
        { "osc3params.waveform", wave(21) }, // Pyrokinesis
        { "osc3params.volume", dB(-12) },
        { "osc3params.pan", 0.65 },
        { "osc3params.pitch", 1.0 },
        { "osc1params.filterResonance", 0.25 },
        { "osc3params.filterCutOff", hz(3500) },
        { "osc3params.lfoFreq", 0.02 },
        { "osc3params.lfoToFilter", 0.2 },
      } },
    { 103, "Trance Motion", "90s Trance",
      "Pulse and wavetable layers with a bright synth envelope and a classic trance delay.",
      legacy(),
      { synthLeadEnvelope(), delayForLead1() },
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc1params.volume", dB(-6) },
        { "osc1params.filterCutOff", hz(4500) },
        { "osc2params.onOff", 1.0 },
        { "osc2params.waveform", wave(8) }, // Wave-Garden
        { "osc2params.volume", dB(-9) },
        { "osc2params.freq", 0.51 },
        { "osc2params.pan", 0.35 },
        { "osc3params.onOff", 1.0 },
        { "osc3params.waveform", wave(21) }, // Pyrokinesis
        { "osc3params.volume", dB(-12) },
        { "osc3params.pitch", 1.0 },
        { "osc3params.pan", 0.65 },
      } },
    { 104, "HyperSaw Nova", "Trance",
      "Supersaw-style sawtooth stack with wide unison detune for big trance leads and a stereo delay.",
      legacy(),
      { leadEnvelope(), delayForLead1() },
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc1params.volume", dB(-3) },
        { "osc1params.filterCutOff", hz(7000) },
        { "unisonVoices", 1.0 },
        { "unisonDetune", 0.35 },
      } },
    { 105, "Rave Renegade", "Old-School Hardcore",
      "Hoover-like stack of detuned pulse waves over a low wavetable for old-school rave riffs.",
      common(),
      { raveLeadEnvelope(), delayForLead2(), limiter(SynthProgram::kLimiterMinus1dB) },
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc1params.volume", dB(-6) },
        { "osc1params.freq", 0.48 },
        { "osc1params.lfoFreq", 0.3 },
        { "osc1params.lfoToFreq", 0.2 },
        { "osc2params.waveform", wave(4) }, // QuadPulse
        { "osc2params.volume", dB(-6) },
        { "osc2params.freq", 0.52 },
        { "osc2params.pan", 0.35 },
        { "osc3params.waveform", wave(19) }, // D-Receptor
        { "osc3params.volume", dB(-9) },
        { "osc3params.pitch", 0.0 },
        { "osc3params.pan", 0.65 },
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionOnOff", 0.0 },
        { "unisonVoices", 1.0 },
        { "unisonDetune", 0.3 },
      } },
    { 106, "Gabber Rebellion", "Classic 90s Gabber",
      "Hard hoover-like rave lead of pulse and wavetable layers swept by a phaser and a short delay.",
      from(102),
      { raveLeadEnvelope() },
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc1params.freq", 0.48 },
        { "osc1params.lfoFreq", 0.3 },
        { "osc1params.lfoToFilter", 0.0 },
        { "osc1params.lfoToFreq", 0.2 },
        { "osc2params.freq", 0.52 },
        { "osc2params.volume", dB(-6) },
        { "osc3params.waveform", wave(19) }, // D-Receptor
        { "osc3params.pitch", 0.0 },
        { "osc3params.volume", dB(-9) },
        { "unisonVoices", 1.0 },
        { "unisonDetune", 0.3 },
        { "modulationOnOff", 1.0 },
        { "phaser.depth", 0.6 },
        { "phaser.feedback", 0.5 },
        { "phaser.rate", 0.1 },
        { "osc1params.volume", dB(-6) },
        { "osc1params.filterCutOff", hz(8000) },
        { "osc1params.filterResonance", 0.3 },
        { "osc1params.pan", 0.45 },
        { "osc2params.filterCutOff", hz(5000) },
        { "osc2params.pan", 0.3 },
        { "osc2params.lfoFreq", 0.3 },
        { "osc2params.lfoToFreq", 0.2 },
        { "osc2params.lfoToFilter", 0.0 },
        { "osc3params.filterCutOff", hz(2000) },
        { "osc3params.pan", 0.7 },
        { "osc3params.lfoToFilter", 0.0 },
        { "adsrShape", 0.4 },
        { "phaser.tempoSync", phaserSync(4) }, // 1/2x
        { "outVolume", dB(-6) },
      } },
    { 107, "Dark Shadow Phantom", "Dark Phuture Rave",
      "Dark hoover-style stack of three pulse shapes with a low filter and a long, moody echo.",
      common(),
      { smoothLeadEnvelope(), delayForLead3(), instrumentParams(kNoteModeStandard) },
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc1params.volume", dB(-6) },
        { "osc1params.filterCutOff", hz(1000) },
        { "osc1params.filterResonance", 0.4 },
        { "osc2params.waveform", wave(4) }, // QuadPulse
        { "osc2params.volume", dB(-9) },
        { "osc2params.freq", 0.52 },
        { "osc2params.filterCutOff", hz(1000) },
        { "osc2params.pan", 0.35 },
        { "osc3params.waveform", wave(5) }, // OctPulse
        { "osc3params.volume", dB(-9) },
        { "osc3params.pitch", 0.0 },
        { "osc3params.filterCutOff", hz(850) },
        { "osc3params.pan", 0.65 },
      } },
    { 108, "Exothermic Hardstyle Lead", "Hardstyle",
      "Screeching hardstyle lead of a detuned saw and wavetable with FM bite and a wide delay.",
      from(97),
      { delayForLead2() },
      {
        { "osc2params.waveform", wave(18) }, // S-Receptor
        { "osc2params.pitch", 1.0 },
        { "osc2params.filterCutOff", hz(8000) },
        { "osc2params.filterResonance", 0.5 },
        { "osc2params.lfoFreq", 0.35 },
        { "osc2params.lfoToFreq", 0.3 },
        { "volumeEnv.release", 0.12 },
        { "unisonDetune", 0.25 },
        { "fmAmount", 0.2 },
        { "outVolume", dB(-6) },
        { "osc1params.filterCutOff", hz(8000) },
        { "osc1params.filterResonance", 0.4 },
        { "osc1params.lfoFreq", 0.35 },
        { "osc1params.lfoToFreq", 0.3 },
        { "osc1params.saturation", 0.3 },
        { "osc2params.volume", dB(-6) },
        { "osc2params.saturation", 0.3 },
        { "adsrShape", 0.6 },
      } },
    { 109, "Endothermic Hardcore Lead", "Melodic Hardcore",
      "Melodic hardcore lead of detuned pulse layers over a wavetable with a bright attack and echo.",
      from(97),
      { delayForLead3() },
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc3params.onOff", 1.0 },
        { "osc3params.waveform", wave(19) }, // D-Receptor
        { "osc3params.volume", dB(-9) },
        { "osc3params.pitch", 0.0 },
        { "volumeEnv.decay", 0.25 },
        { "osc1params.volume", dB(-6) },
        { "osc1params.filterCutOff", hz(4000) },
        { "osc1params.lfoFreq", 0.2 },
        { "osc1params.lfoWaveWidth", 0.2 },
        { "osc2params.volume", dB(-6) },
        { "osc2params.filterCutOff", hz(4000) },
        { "osc2params.lfoFreq", 0.2 },
        { "osc2params.lfoWaveWidth", 0.25 },
        { "osc3params.filterCutOff", hz(2000) },
        { "volumeEnv.sustain", 0.8 },
        { "volumeEnv.release", 0.15 },
        { "filterEnv.decay", 0.35 },
        { "adsrShape", 0.4 },
        { "outVolume", dB(-6) },
      } },
    { 110, "Metal Ripper", "Industrial Hardcore",
      "Distorted saw and pulse lead with hard fuzz, scooped mids and a metallic edge.",
      common(),
      { raveLeadEnvelope(), delayForLead1(), limiter(SynthProgram::kLimiterMinus1dB), bassParams(false) },
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc1params.volume", dB(-6) },
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc2params.volume", dB(-9) },
        { "osc2params.pitch", 0.0 },
        { "osc3params.waveform", wave(6) }, // Sawtooth
        { "osc3params.volume", dB(-9) },
        { "osc3params.freq", 0.52 },
        { "osc3params.filterCutOff", hz(2000) },
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionType", distType(20) }, // Hardcore-Fuzz1
        { "distortion", 0.55 },
        { "bassAmount", eqGainDb(2) },
        { "midAmount", eqGainDb(-2) },
        { "highAmount", eqGainDb(3) },
        { "dumpExpand", dumpExpandHz(80) },
      } },
    { 111, "Cyber Realizm", "Cyber Rave",
      "Cold cyber lead of a pulse and two saws with a slow filter drift and a dry, short echo.",
      from(102),
      { bassParams(false) },
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc1params.lfoWaveWidth", 0.2 },
        { "osc2params.waveform", wave(6) }, // Sawtooth
        { "osc2params.freq", 0.51 },
        { "osc3params.waveform", wave(6) }, // Sawtooth
        { "osc3params.freq", 0.49 },
        { "osc3params.pitch", 0.5 },
        { "tempoDelayAmount", 0.05 },
        { "tempoDelayDump", 0.6 },
        { "osc1params.volume", dB(-6) },
        { "osc1params.filterCutOff", hz(2500) },
        { "osc1params.lfoFreq", 0.005 },
        { "osc2params.volume", dB(-6) },
        { "osc2params.filterCutOff", hz(2500) },
        { "osc2params.lfoFreq", 0.007 },
        { "osc2params.pan", 0.3 },
        { "osc3params.volume", dB(-9) },
        { "osc3params.filterCutOff", hz(2500) },
        { "osc3params.lfoFreq", 0.009 },
        { "osc3params.pan", 0.7 },
        { "unisonVoices", 1.0 },
        { "unisonDetune", 0.15 },
        { "tempoDelayFeedback", 0.3 },
        { "tempoDelaySpread", 0.5 },
      } },
    { 112, "High above the sky", "Euphoric Rave",
      "Euphoric lead of two bright wavetables with a soft attack, gentle vibrato and a floating delay.",
      from(97),
      {},
      {
        { "osc1params.waveform", wave(24) }, // Synapsis
        { "osc2params.waveform", wave(34) }, // User8
        { "osc2params.pitch", 1.0 },
        { "osc2params.volume", dB(-9) },
        { "volumeEnv.attack", 0.08 },
        { "volumeEnv.release", 0.3 },
        { "phaser.depth", 0.3 },
        { "osc1params.startPhase", 0.0 },
        { "osc1params.volume", dB(-6) },
        { "osc1params.saturation", 0.1 },
        { "osc1params.pan", 0.45 },
        { "osc1params.filterCutOff", hz(4000) },
        { "osc1params.filterResonance", 0.1 },
        { "osc1params.lfoFreq", 0.28 },
        { "osc1params.lfoToFreq", 0.15 },
        { "osc2params.startPhase", 0.5 },
        { "osc2params.freq", 0.51 },
        { "osc2params.pan", 0.55 },
        { "osc2params.filterCutOff", hz(3500) },
        { "osc2params.filterResonance", 0.1 },
        { "osc2params.lfoFreq", 0.28 },
        { "osc2params.lfoToFreq", 0.15 },
        { "volumeEnv.decay", 0.4 },
        { "volumeEnv.sustain", 0.8 },
        { "filterEnv.attack", 0.05 },
        { "filterEnv.decay", 0.5 },
        { "filterEnv.sustain", 0.6 },
        { "filterEnv.release", 0.3 },
        { "adsrShape", 0.5 },
        { "unisonDetune", 0.25 },
        { "phaser.feedback", 0.3 },
        { "phaser.rate", 0.05 },
        { "outVolume", dB(-6) },
      } },
    { 113, "N.Volte A-Y-Synth", "Experimental Synth",
      "Lo-fi experimental synth with reduced sample rate, ring modulation, clipped noise and echoes.",
      common(),
      { delayForFx(), instrumentParams(kNoteModeStandard) },
      {
        { "osc1params.waveform", wave(33) }, // User7
        { "osc1params.volume", dB(-6) },
        { "osc2params.waveform", wave(14) }, // Low-Q Noise 2
        { "osc2params.volume", dB(-12) },
        { "osc3params.waveform", wave(24) }, // Synapsis
        { "osc3params.volume", dB(-9) },
        { "osc3params.pitch", 1.0 },
        { "volumeEnv.attack", 0.0 },
        { "volumeEnv.decay", 0.3 },
        { "volumeEnv.sustain", 0.5 },
        { "distortionType", distType(18) }, // Full-Clip
        { "distortion", 0.1 },
        { "sampleRate", 0.3 },
        { "ringMod.amount", 0.4 },
        { "ringMod.frequency", 0.3 },
      } },
    { 114, "Big Pitcher", "Sci-Fi Synth",
      "Sci-fi triangle and saw layers that sweep through a long pitch fall into an echoing delay.",
      common(),
      { delayForFx(), instrumentParams(kNoteModeStandard), bassParams(false) },
      {
        { "osc1params.waveform", wave(1) }, // Triangle
        { "osc1params.volume", dB(-6) },
        { "osc2params.waveform", wave(1) }, // Triangle
        { "osc2params.volume", dB(-6) },
        { "osc2params.pitch", 1.0 },
        { "osc3params.waveform", wave(6) }, // Sawtooth
        { "osc3params.volume", dB(-12) },
        { "osc3params.freq", 0.52 },
        { "pitchAmount", 0.8 },
        { "pitchDuration", 0.8 },
        { "pitchPower", 0.5 },
      } },
};

} // namespace

// Returns programs 96 to 114 in ascending order, with every from() target placed before the
// entries that name it. Renumbering 96, 97 or 102 means updating those from() calls too. Derived
// entries depend on switches set further up: 97 turns on the second oscillator, so 108 and 112 use
// it without repeating onOff, while 109 has to turn on the third itself. They also have to cancel
// what they do not want, as 106 does by writing 0.0 to the three lfoToFilter keys that 102 sets to
// 0.2.
std::span<const FactoryProgram> synthPrograms()
{
    // The span takes its length, 19, from the array type and points at static data, so nothing is
    // copied or resolved here; a derived entry is handed out with just its base and its own
    // differences. A reader of 108, for instance, sees unisonDetune 0.25 but no unisonVoices,
    // because that value of 1.0 is written in 97. Entries based on common() set the standard note
    // mode explicitly, through instrumentParams(kNoteModeStandard) or, in 105 and 110, through
    // kickTransposeMode. Entries based on legacy() or from() do not, so moving one to common()
    // calls for adding it.
    return kPrograms;
}

} // namespace Kraxwerke::Factory
