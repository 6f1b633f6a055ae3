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
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(13) }, // Low-Q Noise 1
        { "osc2params.waveform", wave(14) }, // Low-Q Noise 2
        { "osc3params.waveform", wave(15) }, // Low-Q Noise 3
        { "kickTransposeMode", noteMode(10) }, // Major Chord
        { "distortionType", distType(2) }, // Soft-Knee Compressor
        { "distortion", 0.3 },
      } },
    { 120, "Rave Accelerator", "90s Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(19) }, // D-Receptor
        { "osc2params.waveform", wave(10) }, // Wave-Ripple
        { "osc3params.waveform", wave(3) }, // Pulse
        { "kickTransposeMode", noteMode(11) }, // Minor Chord
        { "distortionType", distType(5) }, // Warm Saturation
        { "distortion", 0.25 },
      } },
    { 121, "Rave Injection", "90s Rave",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc3params.waveform", wave(19) }, // D-Receptor
        { "kickTransposeMode", noteMode(10) }, // Major Chord
        { "distortionType", distType(5) }, // Warm Saturation
        { "distortion", 0.42 },
      } },
    { 122, "Club Annihilator", "Industrial Rave",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(9) }, // Wave-Vibe
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc3params.waveform", wave(26) }, // Geo-Chirp
        { "kickTransposeMode", noteMode(12) }, // Power Chord
        { "distortionType", distType(20) }, // Hardcore-Fuzz1
        { "distortion", 0.6 },
      } },
};

} // namespace

std::span<const FactoryProgram> chordPrograms()
{
    return kPrograms;
}

} // namespace Kraxwerke::Factory
