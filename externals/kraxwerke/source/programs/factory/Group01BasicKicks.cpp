/*
 * Supplies the first fifteen entries of the factory catalogue as a constant table of kick drum
 * sounds and hands them out through one function. A row holds the catalogue number, a name, a
 * style, a description, the base from common(), optional parameter blocks, and then a list of
 * field names with the values particular to that sound. Helpers such as dB(), wave(), noteMode()
 * and distType() turn readable units or list indices into those values, and because the table is
 * constexpr they have to be usable at compile time. Nothing here changes at run time, so calls
 * need no particular order.
 */
#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 0 to 14.
constexpr FactoryProgram kPrograms[] = {
    { 0, "Basic Bass Drum 1", "Minimal and Smooth",
      "Clean sine-wave thump with a smooth pitch drop and warm low-end weight.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq1dB) },
      {
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "osc1params.volume", dB(-3) },
        { "bassLayerClick", 0.05 },
        { "pitchAmount", 0.2 },
        { "pitchDuration", 0.25 },
        { "pitchPower", 0.75 },
        { "limiterMode", 0.0 }, // the limiter ends off, its level left at -2 dB
      } },
    { 1, "Basic Bass Drum 2 (soft)", "Deep House",
      "",
      common(),
      {},
      {
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
      } },
    { 2, "Basic Bass Drum 3 (click)", "Club Bass Drum",
      "",
      common(),
      {},
      {
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
      } },
    { 3, "Basic Kick Drum 1", "Classic Kick",
      "",
      common(),
      {},
      {
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(4) }, // F1 Kick
      } },
    { 4, "Basic Kick Drum 2", "Electronic Kick",
      "",
      common(),
      {},
      {
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(4) }, // F1 Kick
      } },
    { 5, "Tight Kick by BRK-364", "Minimal Techno",
      "",
      common(),
      {},
      {
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(4) }, // F1 Kick
        { "distortionType", distType(1) }, // Compressor
        { "distortion", 0.2 },
      } },
    { 6, "Oldschool Hip-Hop Beat", "Oldschool Hip-Hop",
      "",
      common(),
      {},
      {
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "distortionType", distType(4) }, // Soft-Knee Limiter
      } },
    { 7, "808 Sub Thumper", "808 Electro",
      "",
      common(),
      {},
      {
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(6) }, // G1 Kick
      } },
    { 8, "909 Click Punch", "909 Classic Techno",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(1) }, // Triangle
        { "osc3params.onOff", 0.0 },
        { "distortionType", distType(6) }, // Classic Saturation
      } },
    { 9, "909 Machine Stomp", "Warehouse Techno",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(2) }, // Trapez
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(6) }, // G1 Kick
        { "distortionType", distType(39) }, // Gabber Heritage
      } },
    { 10, "Trap Kick", "Trap",
      "",
      common(),
      {},
      {
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(6) }, // G1 Kick
        { "distortionType", distType(4) }, // Soft-Knee Limiter
      } },
    { 11, "Electronic Kick", "Electro Techno",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(1) }, // Triangle
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(6) }, // G1 Kick
        { "distortionType", distType(38) }, // MadCat
      } },
    { 12, "Drum'n'Bass Stomp", "Drum & Bass",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(1) }, // Triangle
        { "osc3params.onOff", 0.0 },
        { "distortionType", distType(4) }, // Soft-Knee Limiter
      } },
    { 13, "Pulse Beat", "Electro",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc2params.onOff", 0.0 },
        { "osc3params.onOff", 0.0 },
        { "distortionType", distType(19) }, // Fuzz-Drive1
      } },
    { 14, "Laser Kick", "Space Rave",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc3params.waveform", wave(1) }, // Triangle
        { "kickTransposeMode", noteMode(8) }, // A1 Kick
        { "distortionType", distType(16) }, // Tube-Distort
      } },
};

} // namespace

// Gives the rows in table order. The catalogue numbers start at 0 and have no gap, so a row's
// position equals its number: element 7 is program 7, "808 Sub Thumper". Inserting or removing a
// row in the middle shifts the later rows away from that match. kPrograms has internal linkage, so
// other source files reach the table through this function and cannot name it directly.
std::span<const FactoryProgram> basicKickPrograms()
{
    // The span takes its length, 15, from the array type, so adding a row needs no count changed
    // here. It holds a view and copies no row, which works because kPrograms sits at namespace
    // scope and lives for the whole run; a non-static local array would leave the caller with a
    // dangling view.
    return kPrograms;
}

} // namespace Kraxwerke::Factory
