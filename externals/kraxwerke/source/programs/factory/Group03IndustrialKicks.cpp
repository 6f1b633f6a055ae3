#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 31 to 53.
constexpr FactoryProgram kPrograms[] = {
    { 31, "Industrial Bass Drum", "Industrial Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(31) }, // User5
        { "osc2params.waveform", wave(36) }, // User10
        { "osc3params.waveform", wave(1) }, // Triangle
        { "distortionType", distType(24) }, // Industrial-Fuzz1
        { "distortion", 0.75 },
      } },
    { 32, "Foundry Collapse Kick", "Industrial Kick",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(1) }, // Triangle
        { "osc2params.waveform", wave(26) }, // Geo-Chirp
        { "osc3params.waveform", wave(3) }, // Pulse
        { "kickTransposeMode", noteMode(4) }, // F1 Kick
        { "distortionType", distType(34) }, // Big-Fat-Drive
        { "distortion", 0.5 },
      } },
    { 33, "Deep-Underground-Beat", "Underground Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(7) }, // Wave-Scape
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc3params.waveform", wave(25) }, // Brick-Breaker
        { "kickTransposeMode", noteMode(4) }, // F1 Kick
        { "distortionType", distType(19) }, // Fuzz-Drive1
        { "distortion", 0.4 },
      } },
    { 34, "Bass-Megastructure", "Industrial Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(1) }, // Triangle
        { "osc2params.waveform", wave(19) }, // D-Receptor
        { "osc3params.onOff", 0.0 },
        { "distortionType", distType(22) }, // Hardcore-Fuzz3
        { "distortion", 0.5 },
      } },
    { 35, "Killer Beat", "Industrial Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(29) }, // User3
        { "osc2params.waveform", wave(30) }, // User4
        { "osc3params.waveform", wave(31) }, // User5
        { "distortionType", distType(37) }, // TigersBlood
        { "distortion", 1.0 },
      } },
    { 36, "Frenchcore Kick", "Frenchcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(1) }, // Triangle
        { "osc2params.waveform", wave(28) }, // User2
        { "osc3params.waveform", wave(30) }, // User4
        { "kickTransposeMode", noteMode(7) }, // G#1 Kick
        { "distortionType", distType(12) }, // Tarvel-Fuzz
        { "distortion", 0.4 },
      } },
    { 37, "Bounce Kick", "Bouncy Hardcore",
      "",
      common(),
      {},
      {
        { "osc2params.waveform", wave(4) }, // QuadPulse
        { "osc3params.waveform", wave(3) }, // Pulse
        { "distortionType", distType(38) }, // MadCat
        { "distortion", 0.5 },
      } },
    { 38, "Varnovia Kick Drum", "Polish Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc2params.waveform", wave(37) }, // User11
        { "osc3params.waveform", wave(38) }, // User12
        { "kickTransposeMode", noteMode(6) }, // G1 Kick
        { "distortionType", distType(15) }, // Soft-Tube-Distort
        { "distortion", 0.777 },
      } },
    { 39, "Pelvar Kick Drum 1", "Industrial Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(38) }, // User12
        { "osc2params.waveform", wave(39) }, // User13
        { "osc3params.waveform", wave(9) }, // Wave-Vibe
        { "distortionType", distType(24) }, // Industrial-Fuzz1
        { "distortion", 0.75 },
      } },
    { 40, "Pelvar Kick Drum 2", "Underground Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc2params.waveform", wave(38) }, // User12
        { "osc3params.waveform", wave(7) }, // Wave-Scape
        { "distortionType", distType(12) }, // Tarvel-Fuzz
        { "distortion", 0.755 },
      } },
    { 41, "Da Zorb Pusher", "Dutch Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(27) }, // User1
        { "osc3params.waveform", wave(2) }, // Trapez
        { "distortionType", distType(22) }, // Hardcore-Fuzz3
        { "distortion", 0.5 },
      } },
    { 42, "High Performance Beat", "Hardcore Techno",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc2params.waveform", wave(6) }, // Sawtooth
        { "osc3params.waveform", wave(27) }, // User1
        { "distortionType", distType(27) }, // KraxWerke-Drive3
        { "distortion", 0.75 },
      } },
    { 43, "KraxWerke Kick Drum 1", "KraxWerke Hardcore",
      "Thick pulse-led crunch and firm limiting give this kick a dense, forceful punch.",
      common(),
      {},
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc2params.waveform", wave(27) }, // User1
        { "osc3params.waveform", wave(30) }, // User4
        { "distortionType", distType(26) }, // KraxWerke-Drive2
        { "distortion", 0.575 },
      } },
    { 44, "KraxWerke Kick Drum 2", "KraxWerke Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(11) }, // Wave-Vortex
        { "osc2params.waveform", wave(29) }, // User3
        { "osc3params.waveform", wave(33) }, // User7
        { "distortionType", distType(27) }, // KraxWerke-Drive3
        { "distortion", 0.44 },
      } },
    { 45, "Zorb-Vexer Kick", "Extreme Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc2params.waveform", wave(40) }, // User14
        { "osc3params.waveform", wave(41) }, // User15
        { "distortionType", distType(35) }, // ViciousViper
        { "distortion", 0.777 },
      } },
    { 46, "Dark Matter Detector", "Dark Industrial",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(2) }, // Trapez
        { "osc2params.waveform", wave(26) }, // Geo-Chirp
        { "osc3params.onOff", 0.0 },
        { "kickTransposeMode", noteMode(6) }, // G1 Kick
        { "distortionType", distType(34) }, // Big-Fat-Drive
        { "distortion", 0.4 },
      } },
    { 47, "Industrial Crunch", "Industrial Techno",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(8) }, // Wave-Garden
        { "osc2params.waveform", wave(1) }, // Triangle
        { "osc3params.waveform", wave(1) }, // Triangle
        { "distortionType", distType(15) }, // Soft-Tube-Distort
        { "distortion", 1.0 },
      } },
    { 48, "N.Volte Bass Drum 1", "Industrial Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(7) }, // Wave-Scape
        { "osc2params.waveform", wave(33) }, // User7
        { "kickTransposeMode", noteMode(6) }, // G1 Kick
        { "distortionType", distType(22) }, // Hardcore-Fuzz3
        { "distortion", 1.0 },
      } },
    { 49, "N.Volte Bass Drum 2", "Industrial Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(34) }, // User8
        { "osc2params.waveform", wave(35) }, // User9
        { "osc3params.waveform", wave(36) }, // User10
        { "distortionType", distType(24) }, // Industrial-Fuzz1
        { "distortion", 1.0 },
      } },
    { 50, "Dirty Beat", "Dirty Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(31) }, // User5
        { "osc2params.waveform", wave(34) }, // User8
        { "osc3params.waveform", wave(3) }, // Pulse
        { "distortionType", distType(33) }, // Big-Bad-Drive
        { "distortion", 0.7 },
      } },
    { 51, "Terrorcore Beat", "Terrorcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(27) }, // User1
        { "osc2params.waveform", wave(32) }, // User6
        { "distortionType", distType(19) }, // Fuzz-Drive1
        { "distortion", 0.5777 },
      } },
    { 52, "Speedcore Kick", "Speedcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(33) }, // User7
        { "osc2params.waveform", wave(34) }, // User8
        { "osc3params.waveform", wave(9) }, // Wave-Vibe
        { "distortionType", distType(29) }, // Grimmtock-Fuzz 1
        { "distortion", 0.75 },
      } },
    { 53, "Uptempo Punisher", "Uptempo Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(24) }, // Synapsis
        { "osc2params.waveform", wave(1) }, // Triangle
        { "osc3params.waveform", wave(4) }, // QuadPulse
        { "kickTransposeMode", noteMode(4) }, // F1 Kick
        { "distortionType", distType(7) }, // Hard-Overload
        { "distortion", 0.9 },
      } },
};

} // namespace

std::span<const FactoryProgram> industrialKickPrograms()
{
    return kPrograms;
}

} // namespace Kraxwerke::Factory
