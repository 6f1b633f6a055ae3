/*
 * Supplies five arpeggio programs as a constant table behind a read-only view. Most of them build
 * on other programs: 123 and 124 name 98 as their base, 125 and 126 name 96, and 127 starts from
 * legacy(). Those base numbers lie outside this table, so these entries can't be understood from
 * their own lists alone. The arpeggio is chosen by kickTransposeMode in each entry, with
 * noteMode(13) for major and noteMode(14) for minor.
 */
#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 123 to 127.
constexpr FactoryProgram kPrograms[] = {
    { 123, "Chip-Tune-Vexor D-16", "Chiptune",
      "Bright pulse lead climbing a sixteenth-note major arpeggio with animated filtering.",
      from(98),
      {},
      {
        { "osc1params.lfoTempoSync", lfoSync(1) }, // 1/16x
        { "osc1params.lfoToFilter", 0.5 },
        { "kickTransposeMode", noteMode(13) }, // Arp. Major Up 1/16
      } },
    { 124, "Chip-Tune-Vexor M-16", "Chiptune",
      "Bright pulse lead climbing a sixteenth-note minor arpeggio with animated filtering.",
      from(98),
      {},
      {
        { "osc1params.lfoTempoSync", lfoSync(1) }, // 1/16x
        { "osc1params.lfoToFilter", 0.5 },
        { "kickTransposeMode", noteMode(14) }, // Arp. Minor Up 1/16
      } },
    { 125, "8-bit Retro (major)", "Retro Arcade",
      "Major arpeggio of two chip-like wavetables with a punchy envelope and a short stereo delay.",
      from(96),
      { punchyLeadEnvelope() },
      {
        { "osc1params.waveform", wave(18) }, // S-Receptor
        { "osc1params.volume", dB(-6) },
        { "osc1params.filterCutOff", hz(8000) },
        { "osc1params.filterResonance", 0.0 },
        { "osc1params.pan", 0.45 },
        { "osc2params.onOff", 1.0 },
        { "osc2params.waveform", wave(25) }, // Brick-Breaker
        { "osc2params.pitch", 1.0 },
        { "osc2params.volume", dB(-12) },
        { "osc2params.pan", 0.55 },
        { "osc2params.filterCutOff", hz(5000) },
        { "osc2params.lfoTempoSync", lfoSync(1) }, // 1/16x
        { "osc2params.lfoToFilter", 0.3 },
        { "adsrShape", 0.6 },
        { "kickTransposeMode", noteMode(13) }, // Arp. Major Up 1/16
        { "outVolume", dB(-6) },
        { "osc1params.saturation", 0.15 },
        { "osc1params.lfoTempoSync", lfoSync(1) }, // 1/16x
        { "osc1params.lfoToFilter", 0.2 },
        { "osc2params.startPhase", 0.0 },
        { "osc2params.filterResonance", 0.2 },
      } },
    { 126, "8-bit Retro (minor)", "Retro Arcade",
      "Minor arpeggio of gritty chip wavetables for retro arcade tunes, snappy and lightly echoed.",
      from(96),
      { punchyLeadEnvelope() },
      {
        { "osc1params.waveform", wave(19) }, // D-Receptor
        { "osc1params.volume", dB(-6) },
        { "osc1params.filterCutOff", hz(7000) },
        { "osc1params.filterResonance", 0.3 },
        { "osc2params.onOff", 1.0 },
        { "osc2params.waveform", wave(22) }, // Shikoku
        { "osc2params.volume", dB(-10) },
        { "osc2params.freq", 0.51 },
        { "osc2params.pan", 0.6 },
        { "osc2params.filterCutOff", hz(4000) },
        { "osc2params.lfoTempoSync", lfoSync(2) }, // 1/8x
        { "osc2params.lfoToFilter", 0.25 },
        { "kickTransposeMode", noteMode(14) }, // Arp. Minor Up 1/16
        { "outVolume", dB(-6) },
        { "osc1params.saturation", 0.2 },
        { "osc1params.pan", 0.4 },
        { "osc1params.lfoTempoSync", lfoSync(2) }, // 1/8x
        { "osc1params.lfoToFilter", 0.2 },
        { "osc2params.startPhase", 0.0 },
        { "osc2params.filterResonance", 0.2 },
        { "adsrShape", 0.55 },
      } },
    { 127, "1980 Game-Nation", "Vintage Arcade",
      "Vintage arcade minor arpeggio of two bright wavetables with a snappy envelope and a short echo.",
      legacy(),
      { delayForLead1() },
      {
        { "osc1params.waveform", wave(19) }, // D-Receptor
        { "osc1params.volume", dB(-6) },
        { "osc2params.onOff", 1.0 },
        { "osc2params.waveform", wave(24) }, // Synapsis
        { "osc2params.pitch", 0.0 },
        { "osc2params.volume", dB(-9) },
        { "osc2params.filterCutOff", hz(3500) },
        { "osc2params.filterResonance", 0.2 },
        { "kickTransposeMode", noteMode(14) }, // Arp. Minor Up 1/16
        { "outVolume", dB(-6) },
        { "volumeEnv.attack", 0.0 },
        { "volumeEnv.decay", 0.2 },
        { "volumeEnv.sustain", 0.7 },
        { "volumeEnv.release", 0.06 },
        { "filterEnv.attack", 0.0 },
        { "filterEnv.decay", 0.2 },
        { "filterEnv.sustain", 0.3 },
      } },
};

} // namespace

// Programs 123 and 124 share every parameter except the note mode, so a change to the sound of one
// belongs in the other too. The pair 125 and 126 is looser, with different wavetables and levels.
// In 125 the LFO sync of 1/16x matches the 1/16 arpeggio, while 126 uses 1/8x against the same
// 1/16 steps. Both switch the second oscillator on explicitly, as 127 does.
std::span<const FactoryProgram> arpeggiatorPrograms()
{
    // The elements are const, so a caller can read the shared table but not alter it through the
    // view. Being constexpr, the table is ready before any run-time initialisation, and this call
    // therefore doesn't depend on the order in which source files set up their globals. Index 0 is
    // program 123 and index 4 is 127.
    return kPrograms;
}

} // namespace Kraxwerke::Factory
