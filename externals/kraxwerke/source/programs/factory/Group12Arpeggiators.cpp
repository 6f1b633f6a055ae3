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
      "",
      from(96),
      {},
      {
        { "osc1params.waveform", wave(18) }, // S-Receptor
        { "osc2params.onOff", 1.0 },
        { "osc2params.waveform", wave(25) }, // Brick-Breaker
        { "kickTransposeMode", noteMode(13) }, // Arp. Major Up 1/16
      } },
    { 126, "8-bit Retro (minor)", "Retro Arcade",
      "",
      from(96),
      {},
      {
        { "osc1params.waveform", wave(19) }, // D-Receptor
        { "osc2params.onOff", 1.0 },
        { "osc2params.waveform", wave(22) }, // Shikoku
        { "kickTransposeMode", noteMode(14) }, // Arp. Minor Up 1/16
      } },
    { 127, "1980 Game-Nation", "Vintage Arcade",
      "",
      legacy(),
      {},
      {
        { "osc1params.waveform", wave(19) }, // D-Receptor
        { "osc2params.onOff", 1.0 },
        { "osc2params.waveform", wave(24) }, // Synapsis
        { "kickTransposeMode", noteMode(14) }, // Arp. Minor Up 1/16
      } },
};

} // namespace

std::span<const FactoryProgram> arpeggiatorPrograms()
{
    return kPrograms;
}

} // namespace Kraxwerke::Factory
