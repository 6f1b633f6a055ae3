/*
 * Defines five chord-stab programs as a constant table and exposes it as a read-only view. All
 * five start from common(), add one or two parameter groups and then list the single values for
 * oscillators, envelopes and effects. The chord itself arrives by one of two routes: 118, 119 and
 * 121 pass kNoteModeMajorChord to instrumentParams(), while 120 and 122 use a limiter() group
 * instead and set kickTransposeMode in their own list. Anyone changing a chord has to look in the
 * right one of these two places.
 */
#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 118 to 122.
constexpr FactoryProgram kPrograms[] = {
    { 118, "Jorry's Happy Chord", "Happy Rave",
      "Bright chord-like pulse layers with a sharp pluck and cheerful echoing accents.",
      common(),
      { instrumentParams(kNoteModeMajorChord), delayForFx() },
      {
        { "osc1params.waveform", wave(4) }, // QuadPulse
        { "osc1params.volume", dB(-12) },
        { "osc1params.pitch", 1.0 },
        { "osc1params.lfoFreq", 0.4 },
        { "osc1params.lfoTempoSync", lfoSync(5) }, // 1.0x
        { "osc1params.lfoToFreq", 0.05 },
        { "osc2params.waveform", wave(24) }, // Synapsis
        { "osc2params.volume", dB(-12) },
        { "osc2params.pan", 0.3 },
        { "osc2params.lfoTempoSync", lfoSync(5) }, // 1.0x
        { "osc2params.lfoMode", lfoMode(4) }, // Sine (Inverted)
        { "osc2params.lfoToFreq", 0.1 },
        { "osc3params.waveform", wave(3) }, // Pulse
        { "osc3params.volume", dB(-12) },
        { "osc3params.pan", 0.7 },
        { "osc3params.lfoTempoSync", lfoSync(5) }, // 1.0x
        { "osc3params.lfoMode", lfoMode(4) }, // Sine (Inverted)
        { "osc3params.lfoWaveWidth", 0.15 },
        { "osc3params.lfoToFreq", 0.05 },
        { "volumeEnv.attack", 0.0 },
        { "volumeEnv.decay", 0.20180805 },
        { "volumeEnv.sustain", 0.0 },
        { "volumeEnv.duration", 0.20180805 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.20180805 },
        { "filterEnv.sustain", 0.0 },
        { "pitchPower", 1.0 },
        { "unisonVoices", 1.0 },
        { "unisonDetune", 0.25 },
        { "outVolume", dB(-6) },
      } },
    { 119, "Positive Dub Madness", "Experimental Dub",
      "Dub chord stabs made of resonant noise tones with a soft compressor and long echoing feedback.",
      common(),
      { instrumentParams(kNoteModeMajorChord) },
      {
        { "osc1params.waveform", wave(13) }, // Low-Q Noise 1
        { "osc1params.volume", dB(-9) },
        { "osc2params.waveform", wave(14) }, // Low-Q Noise 2
        { "osc2params.volume", dB(-12) },
        { "osc2params.pan", 0.3 },
        { "osc3params.waveform", wave(15) }, // Low-Q Noise 3
        { "osc3params.volume", dB(-12) },
        { "osc3params.pan", 0.7 },
        { "volumeEnv.attack", 0.005 },
        { "volumeEnv.decay", 0.35 },
        { "volumeEnv.sustain", 0.0 },
        { "volumeEnv.release", 0.2 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.3 },
        { "filterEnv.sustain", 0.1 },
        { "distortionType", distType(2) }, // Soft-Knee Compressor
        { "distortion", 0.3 },
        { "tempoDelayAmount", 0.3 },
        { "tempoDelayFeedback", 0.65 },
        { "tempoDelayDump", 0.6 },
        { "tempoDelaySpread", 0.7 },
      } },
    { 120, "Rave Accelerator", "90s Hardcore",
      "Driven minor chord stabs of wavetables and a pulse with a short pluck and warm saturation.",
      common(),
      { limiter(SynthProgram::kLimiterMinus1dB), delayForLead1() },
      {
        { "osc1params.waveform", wave(19) }, // D-Receptor
        { "osc1params.volume", dB(-12) },
        { "osc2params.waveform", wave(10) }, // Wave-Ripple
        { "osc2params.volume", dB(-15) },
        { "osc2params.pitch", 1.0 },
        { "osc2params.pan", 0.35 },
        { "osc3params.waveform", wave(3) }, // Pulse
        { "osc3params.volume", dB(-12) },
        { "osc3params.freq", 0.51 },
        { "osc3params.pan", 0.65 },
        { "osc3params.filterCutOff", hz(2500) },
        { "osc3params.filterResonance", 0.3 },
        { "volumeEnv.attack", 0.0 },
        { "volumeEnv.decay", 0.25 },
        { "volumeEnv.sustain", 0.0 },
        { "volumeEnv.release", 0.1 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.2 },
        { "filterEnv.sustain", 0.0 },
        { "kickTransposeMode", noteMode(11) }, // Minor Chord
        { "distortionType", distType(5) }, // Warm Saturation
        { "distortion", 0.25 },
      } },
    { 121, "Rave Injection", "90s Rave",
      "Major rave chord stabs of saw, pulse and wavetable layers with saturation and a bouncing delay.",
      common(),
      { instrumentParams(kNoteModeMajorChord), delayForLead2() },
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc1params.volume", dB(-12) },
        { "osc1params.freq", 0.49 },
        { "osc1params.pan", 0.4 },
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc2params.volume", dB(-12) },
        { "osc2params.freq", 0.51 },
        { "osc2params.pan", 0.6 },
        { "osc3params.waveform", wave(19) }, // D-Receptor
        { "osc3params.volume", dB(-15) },
        { "osc3params.pitch", 0.0 },
        { "volumeEnv.attack", 0.0 },
        { "volumeEnv.decay", 0.3 },
        { "volumeEnv.sustain", 0.05 },
        { "volumeEnv.release", 0.12 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.25 },
        { "filterEnv.sustain", 0.1 },
        { "distortionType", distType(5) }, // Warm Saturation
        { "distortion", 0.42 },
      } },
    { 122, "Club Annihilator", "Industrial Rave",
      "Fuzz-driven power chord stabs of wavetable and pulse layers with a hard attack and echo.",
      common(),
      { limiter(SynthProgram::kLimiterMinus1dB), delayForLead3() },
      {
        { "osc1params.waveform", wave(9) }, // Wave-Vibe
        { "osc1params.volume", dB(-12) },
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc2params.volume", dB(-12) },
        { "osc2params.pitch", 0.0 },
        { "osc2params.filterCutOff", hz(1500) },
        { "osc3params.waveform", wave(26) }, // Geo-Chirp
        { "osc3params.volume", dB(-15) },
        { "osc3params.freq", 0.52 },
        { "volumeEnv.attack", 0.0 },
        { "volumeEnv.decay", 0.35 },
        { "volumeEnv.sustain", 0.1 },
        { "volumeEnv.release", 0.1 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.3 },
        { "filterEnv.sustain", 0.15 },
        { "adsrShape", 0.7 },
        { "kickTransposeMode", noteMode(12) }, // Power Chord
        { "distortionType", distType(20) }, // Hardcore-Fuzz1
        { "distortion", 0.6 },
      } },
};

} // namespace

// The stabs owe their shape to low sustain: volumeEnv.sustain is 0.0 in 118, 119 and 120, 0.05 in
// 121 and 0.1 in 122, so the decay value largely sets how long a held chord is heard. Program 118
// gives volumeEnv.decay, volumeEnv.duration and filterEnv.decay the same 0.20180805, so a change
// to one of them parts it from the other two. Echo also comes in two ways: four programs take a
// delayFor group, whereas 119 has none and spells out its tempoDelay values one by one.
std::span<const FactoryProgram> chordPrograms()
{
    // Position and program number run together from 118, so index 3 is 121, Rave Injection. The
    // array bound gives the span its length of 5, and an added entry is picked up without touching
    // this function. The table must stay at namespace scope or be static: as an ordinary local
    // array it would end with the call and leave the caller a dangling view. The anonymous
    // namespace keeps the name kPrograms private to this file, which lets the other program groups
    // use the same name without a clash at link time.
    return kPrograms;
}

} // namespace Kraxwerke::Factory
