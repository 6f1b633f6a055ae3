#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 15 to 30.
constexpr FactoryProgram kPrograms[] = {
    { 15, "Oldschool Bass Drum 1", "Oldschool Gabber",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(21) }, // Pyrokinesis
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc3params.onOff", 0.0 },
        { "distortionType", distType(15) }, // Soft-Tube-Distort
        { "distortion", 0.5 },
      } },
    { 16, "Oldschool Bass Drum 2", "Oldschool Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc2params.waveform", wave(22) }, // Shikoku
        { "osc3params.onOff", 0.0 },
        { "distortionType", distType(14) }, // RAVLOK-Fuzz 2
        { "distortion", 0.5 },
      } },
    { 17, "Oldschool Bass Drum 3", "Classic Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc2params.waveform", wave(18) }, // S-Receptor
        { "osc3params.onOff", 0.0 },
        { "distortionType", distType(39) }, // Gabber Heritage
        { "distortion", 0.5 },
      } },
    { 18, "Straight Hardcore Kick", "Straight Hardcore Kick",
      "",
      common(),
      {},
      {
        { "osc2params.waveform", wave(2) }, // Trapez
        { "osc3params.waveform", wave(1) }, // Triangle
        { "distortionType", distType(12) }, // Tarvel-Fuzz
        { "distortion", 0.5 },
      } },
    { 19, "Mainstream Bass Drum 1", "Mainstream Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(1) }, // Triangle
        { "osc2params.waveform", wave(4) }, // QuadPulse
        { "osc3params.waveform", wave(6) }, // Sawtooth
        { "distortionType", distType(24) }, // Industrial-Fuzz1
        { "distortion", 1.0 },
      } },
    { 20, "Mainstream Bass Drum 2", "Mainstream Hardcore",
      "",
      common(),
      {},
      {
        { "osc2params.waveform", wave(4) }, // QuadPulse
        { "osc3params.waveform", wave(6) }, // Sawtooth
        { "distortionType", distType(29) }, // Grimmtock-Fuzz 1
        { "distortion", 0.5 },
      } },
    { 21, "Next-Millenium Kick", "Millennium Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc2params.waveform", wave(19) }, // D-Receptor
        { "osc3params.waveform", wave(28) }, // User2
        { "kickTransposeMode", noteMode(4) }, // F1 Kick
        { "distortionType", distType(36) }, // AssKicking
        { "distortion", 1.0 },
      } },
    { 22, "Darkcore Bass Drum 1", "Darkcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(11) }, // Wave-Vortex
        { "osc2params.waveform", wave(33) }, // User7
        { "kickTransposeMode", noteMode(4) }, // F1 Kick
        { "distortionType", distType(19) }, // Fuzz-Drive1
        { "distortion", 0.75 },
      } },
    { 23, "Darkcore Bass Drum 2", "Darkcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(10) }, // Wave-Ripple
        { "osc2params.waveform", wave(34) }, // User8
        { "kickTransposeMode", noteMode(4) }, // F1 Kick
        { "distortionType", distType(36) }, // AssKicking
        { "distortion", 0.5 },
      } },
    { 24, "Rawstyle Kick", "Rawstyle",
      "Coarse, detuned layers and heavy fuzz create a snarling kick with a solid bass foundation.",
      common(),
      { kickEnvelope4(true), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(2) }, // Trapez
        { "osc1params.filterCutOff", hz(250) },
        { "osc1params.filterResonance", 0.8 },
        { "osc1params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc1params.filterTypeR", oscFilter(1) }, // Paul Kellett HP
        { "osc1params.lfoTempoSync", lfoSync(4) }, // 1/2x
        { "osc1params.lfoToVolume", 0.7 },
        { "osc1params.lfoToFilter", 0.5 },
        { "osc2params.waveform", wave(8) }, // Wave-Garden
        { "osc2params.startPhase", 0.25 },
        { "osc2params.volume", 0.85 },
        { "osc2params.pan", 0.4 },
        { "osc2params.filterCutOff", hz(500) },
        { "osc2params.filterResonance", 0.5 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc2params.lfoTempoSync", lfoSync(4) }, // 1/2x
        { "osc2params.lfoMode", lfoMode(4) }, // Sine (Inverted)
        { "osc2params.lfoToVolume", 0.6 },
        { "osc2params.lfoToFilter", 0.5 },
        { "osc2params.lfoToPan", 0.2 },
        { "osc3params.waveform", wave(7) }, // Wave-Scape
        { "osc3params.startPhase", 0.0 },
        { "osc3params.freq", 0.485 },
        { "osc3params.volume", 0.7 },
        { "osc3params.pan", 0.6 },
        { "osc3params.filterBalance", 0.2 },
        { "osc3params.filterCutOff", hz(500) },
        { "osc3params.filterResonance", 0.25 },
        { "osc3params.lfoTempoSync", lfoSync(3) }, // 1/4x
        { "osc3params.lfoToFilter", 0.5 },
        { "bassLayerAmount", dB(0) },
        { "bassLayerClick", 1.0 },
        { "pitchAmount", 0.5 },
        { "pitchDuration", 0.25 },
        { "pitchPower", 0.825 },
        { "fmAmount", 0.25 },
        { "bassAmount", 0.542 },
        { "distortion", 0.5 },
        { "distortionType", distType(23) }, // Hardcore-Fuzz4
        { "dynShaperInvert", 1.0 },
        { "filterInputDrive", 0.5 },
        { "filterType", 0.1 },
        { "filterCutoff", 500.0 }, // Hz
        { "filterRezo", 0.7 },
        { "filterMode1", fxFilter(2) }, // RBJ BandPass 1
        { "filterMode2", fxFilter(1) }, // RBJ HighPass
        { "filterTransition", 0.0 },
      } },
    { 25, "RAVLOK Bass Drum", "Underground Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(2) }, // Trapez
        { "osc2params.waveform", wave(22) }, // Shikoku
        { "osc3params.waveform", wave(7) }, // Wave-Scape
        { "distortionType", distType(12) }, // Tarvel-Fuzz
        { "distortion", 0.777 },
      } },
    { 26, "RAVLOK Kick Drum", "Thrashcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(21) }, // Pyrokinesis
        { "osc2params.waveform", wave(5) }, // OctPulse
        { "osc3params.waveform", wave(7) }, // Wave-Scape
        { "kickTransposeMode", noteMode(4) }, // F1 Kick
        { "distortionType", distType(41) }, // Thrashcore/RAVLOK
        { "distortion", 0.75 },
      } },
    { 27, "Plexi-Drum", "Industrial Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(21) }, // Pyrokinesis
        { "osc2params.waveform", wave(23) }, // KIC 8462852
        { "osc3params.waveform", wave(25) }, // Brick-Breaker
        { "distortionType", distType(20) }, // Hardcore-Fuzz1
        { "distortion", 0.777 },
      } },
    { 28, "Low Q Bass Drum", "Lo-Fi Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(13) }, // Low-Q Noise 1
        { "osc2params.waveform", wave(23) }, // KIC 8462852
        { "osc3params.waveform", wave(22) }, // Shikoku
        { "kickTransposeMode", noteMode(4) }, // F1 Kick
        { "distortionType", distType(38) }, // MadCat
        { "distortion", 0.75 },
      } },
    { 29, "Re-Born", "Hardcore",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(18) }, // S-Receptor
        { "osc2params.waveform", wave(23) }, // KIC 8462852
        { "osc3params.onOff", 0.0 },
        { "distortionType", distType(21) }, // Hardcore-Fuzz2
        { "distortion", 0.4 },
      } },
    { 30, "Gabber Kick", "Gabber",
      "",
      common(),
      {},
      {
        { "osc1params.waveform", wave(37) }, // User11
        { "osc2params.waveform", wave(39) }, // User13
        { "osc3params.waveform", wave(30) }, // User4
        { "distortionType", distType(25) }, // KraxWerke-Drive1
        { "distortion", 0.5 },
      } },
};

} // namespace

std::span<const FactoryProgram> hardcoreKickPrograms()
{
    return kPrograms;
}

} // namespace Kraxwerke::Factory
