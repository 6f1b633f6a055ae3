/*
 * Holds three struck, bell-like programs as constant data and hands them out as one read-only
 * view. Each entry runs from number, name, style and description to a base, here common(), then a
 * list of ready-made parameter groups (an envelope, a delay and the standard note mode), and last
 * the single values that make the sound its own. Levels, cut-offs and wavetables go through dB(),
 * hz() and wave(), while the other values are plain numbers. No state changes at run time.
 */
#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 115 to 117.
constexpr FactoryProgram kPrograms[] = {
    { 115, "Vibes", "Mallet Synth",
      "Soft sine mallet with wavetable overtones, a struck decay, gentle tremolo and a light delay.",
      common(),
      { vibesEnvelope(), delayForVibes1(), instrumentParams(kNoteModeStandard) },
      {
        { "osc1params.volume", dB(-6) },
        { "osc1params.lfoFreq", 0.25 },
        { "osc1params.lfoToVolume", 0.3 },
        { "osc2params.waveform", wave(7) }, // Wave-Scape
        { "osc2params.pitch", 1.0 },
        { "osc2params.volume", dB(-15) },
        { "osc2params.pan", 0.4 },
        { "osc2params.filterCutOff", hz(4000) },
        { "osc2params.lfoFreq", 0.25 },
        { "osc2params.lfoToVolume", 0.3 },
        { "osc3params.waveform", wave(9) }, // Wave-Vibe
        { "osc3params.volume", dB(-18) },
        { "osc3params.pan", 0.6 },
        { "osc3params.filterCutOff", hz(2500) },
        { "volumeEnv.duration", 0.4 },
        { "adsrShape", 0.6 },
      } },
    { 116, "Tubular Bells", "Cinematic Bells",
      "Struck bell tones of layered wavetables and a sine with a slow ringing decay and soft echoes.",
      common(),
      { bellsEnvelope(), delayForVibes2(), instrumentParams(kNoteModeStandard) },
      {
        { "osc1params.waveform", wave(8) }, // Wave-Garden
        { "osc1params.volume", dB(-6) },
        { "osc1params.filterCutOff", hz(5000) },
        { "osc2params.waveform", wave(9) }, // Wave-Vibe
        { "osc2params.pitch", 1.0 },
        { "osc2params.freq", 0.505 },
        { "osc2params.volume", dB(-12) },
        { "osc2params.pan", 0.35 },
        { "osc3params.pitch", 0.9 },
        { "osc3params.volume", dB(-18) },
        { "osc3params.pan", 0.65 },
        { "volumeEnv.duration", 0.6 },
        { "filterEnv.duration", 0.5 },
        { "adsrShape", 0.7 },
        { "fmAmount", 0.08 },
      } },
    { 117, "Celestial Echo", "Dreamy Electronica",
      "Digital bell of shimmering wavetables and a quiet pulse with airy echoes and a soft sustain.",
      common(),
      { digitalBellsEnvelope(), delayForVibes2(), instrumentParams(kNoteModeStandard) },
      {
        { "osc1params.waveform", wave(10) }, // Wave-Ripple
        { "osc1params.volume", dB(-6) },
        { "osc1params.lfoFreq", 0.15 },
        { "osc1params.lfoToFreq", 0.08 },
        { "osc2params.waveform", wave(18) }, // S-Receptor
        { "osc2params.pitch", 1.0 },
        { "osc2params.volume", dB(-12) },
        { "osc2params.pan", 0.3 },
        { "osc2params.lfoFreq", 0.1 },
        { "osc2params.lfoToPan", 0.3 },
        { "osc3params.waveform", wave(4) }, // QuadPulse
        { "osc3params.volume", dB(-18) },
        { "osc3params.pan", 0.7 },
        { "osc3params.filterCutOff", hz(2000) },
        { "volumeEnv.duration", 0.5 },
        { "distortionOnOff", 0.0 },
      } },
};

} // namespace

// The view follows table order, so index i holds program 115 + i: index 2 is 117, Celestial Echo.
// A new entry put anywhere but at the end shifts the ones behind it and breaks that sum.
std::span<const FactoryProgram> malletPrograms()
{
    // The span takes its length, 3, from the array type, so there is no separate count to keep in
    // step. It owns nothing, and stays valid after the return because the table has static
    // storage.
    return kPrograms;
}

} // namespace Kraxwerke::Factory
