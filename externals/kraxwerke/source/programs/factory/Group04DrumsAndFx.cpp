/*
 * Holds a constant table of percussion and effect sounds and hands it out as a read-only view.
 * Each row gives a catalogue number, a name, a category, a description, the base from common(), a
 * list of reusable parameter groups and a list of the row's own settings. Rows differ mainly in
 * the last two lists: drum-like sounds let volumeEnv.sustain fall to 0.0, so a held note dies
 * away, while 60, 61 and 63 keep it at 0.7 or 0.8 and go on sounding. The table is constexpr, so
 * helpers such as hz(), wave() and dB() must be usable in constant expressions.
 */
#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 54 to 63.
constexpr FactoryProgram kPrograms[] = {
    { 54, "Drum Body by BRK-364", "Synthetic Percussion",
      "Short sine-wave drum body with a quick pitch drop and a thin burst of band-passed noise.",
      common(),
      {},
      {
        { "osc1params.pitch", 0.75 },
        { "osc1params.volume", dB(-3) },
        { "osc2params.waveform", wave(17) }, // WhiteNoize
        { "osc2params.volume", 0.3 },
        { "osc2params.pan", 0.4 },
        { "osc2params.filterCutOff", hz(1500) },
        { "osc2params.filterResonance", 0.3 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(17) }, // WhiteNoize
        { "osc3params.volume", 0.2 },
        { "osc3params.pan", 0.6 },
        { "osc3params.filterCutOff", hz(4000) },
        { "osc3params.filterBalance", 1.0 },
        { "volumeEnv.attack", 0.0 },
        { "volumeEnv.decay", 0.32 },
        { "volumeEnv.sustain", 0.0 },
        { "volumeEnv.release", 0.02 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.25 },
        { "filterEnv.sustain", 0.0 },
        { "filterEnv.release", 0.02 },
        { "adsrShape", 0.45 },
        { "pitchAmount", 0.06 },
        { "pitchDuration", 0.05 },
        { "pitchPower", 0.4 },
        { "kickTransposeMode", noteMode(9) }, // C2 Drum Body
        { "distortionType", distType(1) }, // Compressor
        { "distortion", 0.125 },
      } },
    { 55, "Ride Cymbal by Minto_Reel", "Electronic Percussion",
      "Metallic ride built from high-passed pulses and noise with a long, shimmering decay.",
      common(),
      { limiter(SynthProgram::kLimiterOff) },
      {
        { "osc1params.waveform", wave(13) }, // Low-Q Noise 1
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(7000) },
        { "osc1params.filterBalance", 1.0 },
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc2params.pitch", 1.0 },
        { "osc2params.volume", 0.5 },
        { "osc2params.pan", 0.4 },
        { "osc2params.filterCutOff", hz(5500) },
        { "osc2params.filterBalance", 1.0 },
        { "osc3params.waveform", wave(3) }, // Pulse
        { "osc3params.pitch", 0.83 },
        { "osc3params.freq", 0.57 },
        { "osc3params.volume", 0.5 },
        { "osc3params.pan", 0.6 },
        { "osc3params.filterCutOff", hz(5000) },
        { "osc3params.filterBalance", 1.0 },
        { "volumeEnv.attack", 0.0 },
        { "volumeEnv.decay", 1.0 },
        { "volumeEnv.sustain", 0.0 },
        { "volumeEnv.release", 0.2 },
        { "volumeEnv.duration", 0.3 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.sustain", 1.0 },
        { "adsrShape", 0.15 },
        { "globalTranspose", 0.69 },
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "bassAmount", 0.058 },
        { "distortionType", distType(2) }, // Soft-Knee Compressor
      } },
    { 56, "Closed Hihat by Velzik", "Electronic Percussion",
      "Tight closed hi-hat of high-passed white noise with a very short decay.",
      common(),
      {},
      {
        { "osc1params.waveform", wave(17) }, // WhiteNoize
        { "osc1params.filterCutOff", hz(8000) },
        { "osc1params.filterBalance", 1.0 },
        { "osc2params.waveform", wave(12) }, // Noize
        { "osc2params.pitch", 1.0 },
        { "osc2params.volume", 0.5 },
        { "osc2params.pan", 0.4 },
        { "osc2params.filterCutOff", hz(7000) },
        { "osc2params.filterBalance", 1.0 },
        { "osc3params.waveform", wave(13) }, // Low-Q Noise 1
        { "osc3params.pitch", 1.0 },
        { "osc3params.volume", 0.4 },
        { "osc3params.pan", 0.6 },
        { "osc3params.filterCutOff", hz(10000) },
        { "osc3params.filterBalance", 1.0 },
        { "volumeEnv.attack", 0.0 },
        { "volumeEnv.decay", 0.06 },
        { "volumeEnv.sustain", 0.0 },
        { "volumeEnv.release", 0.015 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.sustain", 1.0 },
        { "adsrShape", 0.2 },
        { "kickTransposeMode", noteMode(9) }, // C2 Drum Body
        { "bassAmount", 0.2 },
        { "distortionType", distType(2) }, // Soft-Knee Compressor
        { "distortion", 0.15 },
      } },
    { 57, "Open Hihat by BRK-364", "Electronic Percussion",
      "Open hi-hat of white and coloured noise through high-pass filters, ringing out slowly.",
      common(),
      {},
      {
        { "osc1params.waveform", wave(17) }, // WhiteNoize
        { "osc1params.volume", 0.8 },
        { "osc1params.filterCutOff", hz(7000) },
        { "osc1params.filterBalance", 1.0 },
        { "osc2params.waveform", wave(17) }, // WhiteNoize
        { "osc2params.volume", 0.5 },
        { "osc2params.pan", 0.35 },
        { "osc2params.filterCutOff", hz(10000) },
        { "osc2params.filterBalance", 1.0 },
        { "osc3params.waveform", wave(12) }, // Noize
        { "osc3params.pitch", 1.0 },
        { "osc3params.volume", 0.4 },
        { "osc3params.pan", 0.65 },
        { "osc3params.filterCutOff", hz(5000) },
        { "osc3params.filterBalance", 1.0 },
        { "volumeEnv.attack", 0.0 },
        { "volumeEnv.decay", 0.6 },
        { "volumeEnv.sustain", 0.0 },
        { "volumeEnv.release", 0.1 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.sustain", 1.0 },
        { "adsrShape", 0.25 },
        { "bassAmount", 0.2 },
      } },
    { 58, "Soft Snare-Drum", "Synthetic Snare",
      "Soft snare with a low noise body and a gentle band-passed rattle that fades quickly.",
      common(),
      {},
      {
        { "osc1params.waveform", wave(13) }, // Low-Q Noise 1
        { "osc1params.pitch", 1.0 },
        { "osc1params.volume", 0.7 },
        { "osc1params.filterCutOff", hz(500) },
        { "osc1params.filterResonance", 0.2 },
        { "osc2params.waveform", wave(12) }, // Noize
        { "osc2params.pitch", 1.0 },
        { "osc2params.volume", 0.5 },
        { "osc2params.pan", 0.45 },
        { "osc2params.filterCutOff", hz(2000) },
        { "osc2params.filterResonance", 0.2 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(17) }, // WhiteNoize
        { "osc3params.volume", 0.35 },
        { "osc3params.pan", 0.55 },
        { "osc3params.filterCutOff", hz(4000) },
        { "osc3params.filterBalance", 1.0 },
        { "volumeEnv.attack", 0.0 },
        { "volumeEnv.decay", 0.28 },
        { "volumeEnv.sustain", 0.0 },
        { "volumeEnv.release", 0.03 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.3 },
        { "filterEnv.sustain", 0.5 },
        { "adsrShape", 0.35 },
        { "pitchAmount", 0.03 },
        { "pitchDuration", 0.03 },
        { "pitchPower", 0.3 },
        { "kickTransposeMode", noteMode(9) }, // C2 Drum Body
        { "bassAmount", 0.3 },
        { "distortionType", distType(2) }, // Soft-Knee Compressor
        { "distortion", 0.1 },
      } },
    { 59, "Snare-Drum", "Electronic Drums",
      "Punchy snare with a tuned body at the drum note and a bright white-noise crack.",
      common(),
      {},
      {
        { "osc1params.waveform", wave(41) }, // User15
        { "osc1params.pitch", 1.0 },
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(650) },
        { "osc2params.waveform", wave(38) }, // User12
        { "osc2params.pitch", 0.8 },
        { "osc2params.volume", 0.4 },
        { "osc2params.filterCutOff", hz(1000) },
        { "osc3params.waveform", wave(17) }, // WhiteNoize
        { "osc3params.volume", 0.9 },
        { "osc3params.filterCutOff", hz(2500) },
        { "osc3params.filterBalance", 1.0 },
        { "volumeEnv.attack", 0.0 },
        { "volumeEnv.decay", 0.22 },
        { "volumeEnv.sustain", 0.0 },
        { "volumeEnv.release", 0.03 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.2 },
        { "filterEnv.sustain", 0.6 },
        { "adsrShape", 0.4 },
        { "pitchAmount", 0.05 },
        { "pitchDuration", 0.025 },
        { "pitchPower", 0.35 },
        { "kickTransposeMode", noteMode(9) }, // C2 Drum Body
      } },
    { 60, "A Coder Ate My Pigeon", "Glitch FX",
      "Stuttering noise and bleeping pulses chopped by fast synced LFOs, with delay repeats.",
      common(),
      { limiter(SynthProgram::kLimiterOff), delayForFx() },
      {
        { "osc1params.waveform", wave(15) }, // Low-Q Noise 3
        { "osc1params.volume", 0.5 },
        { "osc1params.filterCutOff", hz(2500) },
        { "osc1params.filterResonance", 0.4 },
        { "osc1params.lfoTempoSync", lfoSync(8) }, // 8.0x
        { "osc1params.lfoMode", lfoMode(1) }, // Sine (Positive Part)
        { "osc1params.lfoToVolume", 1.0 },
        { "osc2params.waveform", wave(5) }, // OctPulse
        { "osc2params.volume", 0.4 },
        { "osc2params.pan", 0.3 },
        { "osc2params.lfoTempoSync", lfoSync(7) }, // 4.0x
        { "osc2params.lfoMode", lfoMode(3) }, // Sine (Absolute Value)
        { "osc2params.lfoToFreq", 1.0 },
        { "osc2params.lfoWaveWidth", 0.5 },
        { "osc3params.waveform", wave(17) }, // WhiteNoize
        { "osc3params.volume", 0.3 },
        { "osc3params.pan", 0.7 },
        { "osc3params.filterCutOff", hz(4000) },
        { "osc3params.filterResonance", 0.6 },
        { "osc3params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.lfoTempoSync", lfoSync(6) }, // 2.0x
        { "osc3params.lfoToFilter", 0.8 },
        { "volumeEnv.attack", 0.0 },
        { "volumeEnv.sustain", 0.7 },
        { "volumeEnv.release", 0.1 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.sustain", 0.8 },
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionType", distType(17) }, // Transistor
        { "distortion", 0.1 },
      } },
    { 61, "Silver Submarine", "Sci-Fi Atmosphere",
      "Deep sawtooth hull with sonar-like filter sweeps, slow panning drift and long echoes.",
      common(),
      { limiter(SynthProgram::kLimiterOff), delayForFx() },
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc1params.volume", 0.5 },
        { "osc1params.filterCutOff", hz(850) },
        { "osc1params.filterResonance", 0.55 },
        { "osc1params.lfoFreq", 0.01 },
        { "osc1params.lfoToFilter", 0.4 },
        { "osc2params.waveform", wave(22) }, // Shikoku
        { "osc2params.freq", 0.52 },
        { "osc2params.volume", 0.4 },
        { "osc2params.filterCutOff", hz(1250) },
        { "osc2params.filterResonance", 0.4 },
        { "osc2params.lfoFreq", 0.007 },
        { "osc2params.lfoToFilter", 0.3 },
        { "osc2params.lfoToPan", 0.6 },
        { "osc3params.waveform", wave(19) }, // D-Receptor
        { "osc3params.pitch", 1.0 },
        { "osc3params.volume", 0.15 },
        { "osc3params.filterCutOff", hz(2000) },
        { "osc3params.filterResonance", 0.7 },
        { "osc3params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.lfoFreq", 0.004 },
        { "osc3params.lfoMode", lfoMode(4) }, // Sine (Inverted)
        { "osc3params.lfoToFilter", 0.5 },
        { "osc3params.lfoToPan", 0.8 },
        { "volumeEnv.attack", 0.3 },
        { "volumeEnv.sustain", 0.8 },
        { "volumeEnv.release", 0.6 },
        { "volumeEnv.duration", 0.4 },
        { "filterEnv.attack", 0.4 },
        { "filterEnv.sustain", 0.85 },
        { "filterEnv.release", 0.6 },
        { "filterEnv.duration", 0.4 },
        { "adsrShape", 0.6 },
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionType", distType(13) }, // RAVLOK-Fuzz 1
        { "distortion", 0.03 },
        { "phaser.depth", 0.3 },
        { "phaser.feedback", 0.4 },
        { "phaser.rate", 0.005 },
      } },
    { 62, "Laser FX", "Sci-Fi FX",
      "Pulse laser shot that falls from a high whistle over a long pitch sweep, with echoes.",
      common(),
      {},
      {
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc1params.volume", dB(-6) },
        { "osc1params.lfoFreq", 0.3 },
        { "osc1params.lfoWaveWidth", 0.4 },
        { "volumeEnv.attack", 0.0 },
        { "volumeEnv.decay", 0.6 },
        { "volumeEnv.sustain", 0.0 },
        { "volumeEnv.release", 0.1 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.6 },
        { "filterEnv.sustain", 0.45 },
        { "adsrShape", 0.6 },
        { "globalTranspose", 1.0 },
        { "kickTransposeMode", noteMode(7) }, // G#1 Kick
        { "pitchAmount", 0.6 },
        { "pitchDuration", 0.3 },
        { "pitchPower", 0.1 },
        { "bassAmount", 0.52 },
        { "distortionType", distType(1) }, // Compressor
        { "tempoDelayAmount", 0.2 },
        { "tempoDelayFeedback", 0.45 },
        { "tempoDelayDump", 0.6 },
      } },
    { 63, "Ocean-Waves by BelmirQX", "Ambient FX",
      "Filtered white noise that rises and falls like surf, with slow filter and pan waves.",
      common(),
      { limiter(SynthProgram::kLimiterOff) },
      {
        { "osc1params.waveform", wave(17) }, // WhiteNoize
        { "osc1params.volume", 0.5 },
        { "osc1params.filterCutOff", hz(1500) },
        { "osc1params.filterResonance", 0.2 },
        { "osc1params.lfoFreq", 0.008 },
        { "osc1params.lfoToFilter", 0.4 },
        { "osc1params.lfoToVolume", 0.5 },
        { "osc1params.lfoToPan", 0.4 },
        { "osc2params.waveform", wave(17) }, // WhiteNoize
        { "osc2params.volume", 0.35 },
        { "osc2params.filterCutOff", hz(2000) },
        { "osc2params.filterResonance", 0.3 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc2params.lfoFreq", 0.005 },
        { "osc2params.lfoMode", lfoMode(4) }, // Sine (Inverted)
        { "osc2params.lfoToVolume", 0.7 },
        { "osc2params.lfoToPan", 0.6 },
        { "osc3params.waveform", wave(12) }, // Noize
        { "osc3params.volume", 0.3 },
        { "osc3params.filterCutOff", hz(500) },
        { "osc3params.lfoFreq", 0.011 },
        { "osc3params.lfoToFilter", 0.5 },
        { "volumeEnv.attack", 0.25 },
        { "volumeEnv.sustain", 0.7 },
        { "volumeEnv.release", 0.6 },
        { "volumeEnv.duration", 0.4 },
        { "filterEnv.attack", 0.3 },
        { "filterEnv.sustain", 0.9 },
        { "filterEnv.release", 0.6 },
        { "filterEnv.duration", 0.4 },
        { "adsrShape", 0.7 },
        { "kickTransposeMode", noteMode(0) }, // Standard MIDI
        { "distortionOnOff", 0.0 },
        { "outSaturation", 0.2 },
        { "tempoDelayAmount", 0.15 },
        { "tempoDelayFeedback", 0.6 },
        { "tempoDelayDump", 0.3 },
        { "tempoDelaySpread", 0.8 },
      } },
};

} // namespace

// The table's name is private to this source file, so this function is the way other code reaches
// it; it must stay outside the unnamed namespace or callers could not link to it. Rows are in
// ascending number without gaps, so position equals number minus 54: number 60 sits at index 6.
// Inserting or removing a row in the middle shifts the positions after it. The name after a call
// such as wave(17) or distType(1) is only a comment that the compiler does not compare with the
// index, so change both together.
std::span<const FactoryProgram> drumAndFxPrograms()
{
    // The array converts to a span made of a pointer and a length, with no row copied. The length
    // comes from the array type, here 10 for numbers 54 to 63, so adding a row needs no separate
    // count. The view stays valid for the whole run because kPrograms has static storage; moving
    // the array into this function as an ordinary local would leave callers with a dangling
    // pointer. The const element type keeps callers from altering the rows through the view, and
    // repeated calls refer to the same data.
    return kPrograms;
}

} // namespace Kraxwerke::Factory
