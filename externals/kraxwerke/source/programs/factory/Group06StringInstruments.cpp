/*
 * Builds a constant table of bowed and plucked string presets and hands it out through one
 * accessor. An entry starts from common(), then lists shared parameter blocks, then its own key
 * and value pairs. Every entry takes instrumentParams(kNoteModeStandard), while 79 and 80 also
 * take delayForStrings(); 77 writes its four tempoDelay values itself. The envelopes separate the
 * two playing styles: bowed 77, 79 and 80 use volume attacks of 0.1 to 0.18 and sustains of 0.8 or
 * 0.85, whereas plucked 78 and 81 use 0.0 for both, so their decay shapes the note. The table
 * never changes at run time.
 */
#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 77 to 81.
constexpr FactoryProgram kPrograms[] = {
    { 77, "Obsidian Bow", "Dark Strings",
      "Two detuned saws over a low triangle, bowed in slowly with vibrato, a soft phaser and a faint echo.",
      common(),
      { instrumentParams(kNoteModeStandard) },
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc1params.freq", 0.46 },
        { "osc1params.volume", 0.45 },
        { "osc1params.pan", 0.35 },
        { "osc1params.filterCutOff", hz(2000) },
        { "osc1params.filterResonance", 0.15 },
        { "osc1params.lfoFreq", 0.26 },
        { "osc1params.lfoToFreq", 0.12 },
        { "osc2params.waveform", wave(6) }, // Sawtooth
        { "osc2params.freq", 0.54 },
        { "osc2params.volume", 0.45 },
        { "osc2params.pan", 0.65 },
        { "osc2params.filterCutOff", hz(2000) },
        { "osc2params.filterResonance", 0.15 },
        { "osc2params.lfoFreq", 0.24 },
        { "osc2params.lfoToFreq", 0.12 },
        { "osc3params.waveform", wave(1) }, // Triangle
        { "osc3params.volume", 0.5 },
        { "osc3params.pitch", 0.0 },
        { "volumeEnv.attack", 0.18 },
        { "volumeEnv.decay", 0.3 },
        { "volumeEnv.sustain", 0.85 },
        { "volumeEnv.release", 0.2 },
        { "volumeEnv.duration", 0.4 },
        { "filterEnv.attack", 0.25 },
        { "filterEnv.decay", 0.3 },
        { "filterEnv.sustain", 0.8 },
        { "filterEnv.release", 0.25 },
        { "filterEnv.duration", 0.4 },
        { "adsrShape", 0.6 },
        { "distortionOnOff", 0.0 },
        { "filterCutoff", 5000.0 },
        { "modulationOnOff", 1.0 },
        { "phaser.depth", 0.15 },
        { "phaser.feedback", 0.2 },
        { "phaser.rate", 0.003 },
        { "tempoDelayAmount", 0.06 },
        { "tempoDelayFeedback", 0.3 },
        { "tempoDelayDump", 0.5 },
        { "tempoDelaySpread", 0.7 },
      } },
    { 78, "Guitar by BelmirQX", "Synthetic Guitar",
      "Plucked string tone with a noisy pick edge, a bright attack that mellows and a long ringing decay.",
      common(),
      { instrumentParams(kNoteModeStandard) },
      {
        { "osc1params.waveform", wave(14) }, // Low-Q Noise 2
        { "osc1params.volume", 0.2 },
        { "osc1params.filterCutOff", hz(8000) },
        { "osc2params.waveform", wave(37) }, // User11
        { "osc2params.volume", 0.7 },
        { "osc2params.filterCutOff", hz(4000) },
        { "osc2params.filterResonance", 0.2 },
        { "osc3params.waveform", wave(27) }, // User1
        { "osc3params.volume", 0.3 },
        { "osc3params.pitch", 1.0 },
        { "osc3params.filterCutOff", hz(4000) },
        { "volumeEnv.attack", 0.0 },
        { "volumeEnv.decay", 0.6 },
        { "volumeEnv.sustain", 0.0 },
        { "volumeEnv.release", 0.15 },
        { "volumeEnv.duration", 0.4 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.15 },
        { "filterEnv.sustain", 0.25 },
        { "filterEnv.release", 0.2 },
        { "filterEnv.duration", 0.4 },
        { "adsrShape", 0.2 },
        { "distortionType", distType(19) }, // Fuzz-Drive1
      } },
    { 79, "Erich Zann's Violin", "Dark Chamber",
      "Bowed saw voice over a soft triangle, with a slow attack, a wide and nervous vibrato and a short echo.",
      common(),
      { instrumentParams(kNoteModeStandard), delayForStrings() },
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(2500) },
        { "osc1params.filterResonance", 0.25 },
        { "osc1params.lfoFreq", 0.3 },
        { "osc1params.lfoToFreq", 0.2 },
        { "osc2params.waveform", wave(1) }, // Triangle
        { "osc2params.freq", 0.52 },
        { "osc2params.volume", 0.4 },
        { "osc2params.lfoFreq", 0.3 },
        { "osc2params.lfoToFreq", 0.2 },
        { "osc3params.onOff", 0.0 },
        { "volumeEnv.attack", 0.12 },
        { "volumeEnv.decay", 0.3 },
        { "volumeEnv.sustain", 0.8 },
        { "volumeEnv.release", 0.2 },
        { "volumeEnv.duration", 0.4 },
        { "filterEnv.attack", 0.2 },
        { "filterEnv.decay", 0.3 },
        { "filterEnv.sustain", 0.85 },
        { "filterEnv.release", 0.2 },
        { "filterEnv.duration", 0.4 },
        { "adsrShape", 0.6 },
        { "distortionOnOff", 0.0 },
        { "filterCutoff", 7000.0 },
      } },
    { 80, "Virtual Cello", "Synthetic Strings",
      "Low pulse layers bowed in with a gentle attack, a warm low-pass tone, light vibrato and a short echo.",
      common(),
      { instrumentParams(kNoteModeStandard), delayForStrings() },
      {
        { "osc1params.waveform", wave(5) }, // OctPulse
        { "osc1params.volume", 0.5 },
        { "osc1params.pitch", 0.0 },
        { "osc1params.filterCutOff", hz(1500) },
        { "osc1params.filterResonance", 0.2 },
        { "osc1params.lfoFreq", 0.24 },
        { "osc1params.lfoToFreq", 0.1 },
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc2params.freq", 0.52 },
        { "osc2params.volume", 0.5 },
        { "osc2params.pitch", 0.0 },
        { "osc2params.filterCutOff", hz(1500) },
        { "osc2params.lfoFreq", 0.24 },
        { "osc2params.lfoToFreq", 0.1 },
        { "osc3params.onOff", 0.0 },
        { "volumeEnv.attack", 0.1 },
        { "volumeEnv.decay", 0.3 },
        { "volumeEnv.sustain", 0.85 },
        { "volumeEnv.release", 0.25 },
        { "volumeEnv.duration", 0.4 },
        { "filterEnv.attack", 0.15 },
        { "filterEnv.decay", 0.3 },
        { "filterEnv.sustain", 0.75 },
        { "filterEnv.release", 0.25 },
        { "filterEnv.duration", 0.4 },
        { "adsrShape", 0.6 },
        { "distortionOnOff", 0.0 },
      } },
    { 81, "Virtual Banjo", "Synthetic Folk",
      "Twangy plucked pulse tone with a bright, fast-closing filter and a short metallic ring.",
      common(),
      { instrumentParams(kNoteModeStandard) },
      {
        { "osc1params.waveform", wave(4) }, // QuadPulse
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(5000) },
        { "osc1params.filterResonance", 0.3 },
        { "osc2params.waveform", wave(5) }, // OctPulse
        { "osc2params.volume", 0.25 },
        { "osc2params.pitch", 1.0 },
        { "osc2params.filterCutOff", hz(5000) },
        { "osc3params.onOff", 0.0 },
        { "volumeEnv.attack", 0.0 },
        { "volumeEnv.decay", 0.3 },
        { "volumeEnv.sustain", 0.0 },
        { "volumeEnv.release", 0.1 },
        { "volumeEnv.duration", 0.3 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.15 },
        { "filterEnv.sustain", 0.5 },
        { "filterEnv.release", 0.1 },
        { "filterEnv.duration", 0.3 },
        { "adsrShape", 0.35 },
        { "distortionOnOff", 0.0 },
      } },
};

} // namespace

// Gives callers a read-only view of programs 77 to 81 in catalogue order, so element 0 is 77 and
// element 4 is 81. The view owns nothing, but the table has static storage duration, so the view
// stays valid until the program ends. When editing entries, keep two similar keys apart: the
// oscillator key filterCutOff takes a converted value such as hz(2000), while the program-wide
// filterCutoff takes a plain number, 5000.0 in 77 and 7000.0 in 79. In the bowed entries the
// filter attack is longer than the volume attack, for example 0.25 against 0.18 in 77, so the tone
// is still opening after the level has peaked.
std::span<const FactoryProgram> stringPrograms()
{
    // The array converts implicitly to a span, which takes its length from the array type, here 5.
    // No count is kept by hand, so a new row shows up in the result by itself. Copying the rows
    // into a local array and returning a span over that would leave the caller with a dangling
    // view. The table is constexpr, so every helper used in a row, such as wave() or hz(), must
    // work in a constant expression or the build fails. It also means the data is ready before any
    // dynamic initialisation runs, so this can be called from another file's static initialiser.
    return kPrograms;
}

} // namespace Kraxwerke::Factory
