/*
 * Supplies catalogue programs 15 to 30, the hardcore and gabber kicks, as a compile-time table
 * behind a single accessor. A row starts from common(), adds blocks for settings that many rows
 * share, such as the kick note with its equaliser, the envelope and the limiter, and then lists
 * its own oscillator, filter, pitch and distortion values by field name. The limiter block is the
 * same in all sixteen rows, while the other blocks vary or are left out. A trailing comment names
 * the choice behind a list index, as with wave(21) for Pyrokinesis, so index and comment have to
 * be changed together.
 */
#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 15 to 30.
constexpr FactoryProgram kPrograms[] = {
    { 15, "Oldschool Bass Drum 1", "Oldschool Gabber",
      "Thin, rough pulse and wavetable layers over a light sub, driven hard for an early gabber stomp.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope3(false), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(21) }, // Pyrokinesis
        { "osc1params.volume", dB(-6) },
        { "osc1params.filterCutOff", hz(500) },
        { "osc1params.filterResonance", 0.5 },
        { "osc1params.filterTypeL", oscFilter(1) }, // Paul Kellett HP
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc2params.volume", dB(-9) },
        { "osc2params.filterCutOff", hz(850) },
        { "osc2params.filterResonance", 0.4 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.onOff", 0.0 },
        { "bassLayerAmount", 0.4 },
        { "bassLayerClick", 0.4 },
        { "pitchAmount", 0.35 },
        { "pitchDuration", 0.15 },
        { "pitchPower", 0.75 },
        { "distortionType", distType(15) }, // Soft-Tube-Distort
        { "distortion", 0.5 },
      } },
    { 16, "Oldschool Bass Drum 2", "Oldschool Hardcore",
      "Raw sawtooth and Shikoku layers through a high-pass filter give a thin, buzzing fuzz kick.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope4(false), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc1params.volume", dB(-9) },
        { "osc1params.filterCutOff", hz(375) },
        { "osc1params.filterResonance", 0.4 },
        { "osc1params.filterTypeL", oscFilter(1) }, // Paul Kellett HP
        { "osc2params.waveform", wave(22) }, // Shikoku
        { "osc2params.volume", dB(-6) },
        { "osc2params.filterCutOff", hz(650) },
        { "osc2params.filterResonance", 0.5 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.onOff", 0.0 },
        { "bassLayerAmount", 0.35 },
        { "bassLayerClick", 0.5 },
        { "pitchAmount", 0.3 },
        { "pitchDuration", 0.2 },
        { "pitchPower", 0.7 },
        { "distortionType", distType(14) }, // RAVLOK-Fuzz 2
        { "distortion", 0.5 },
      } },
    { 17, "Oldschool Bass Drum 3", "Classic Hardcore",
      "Hollow pulse and receptor layers with a rough band-pass bite and a lean, rumbling tail.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope6(), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc1params.volume", dB(-9) },
        { "osc1params.filterCutOff", hz(440) },
        { "osc1params.filterResonance", 0.6 },
        { "osc1params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc2params.waveform", wave(18) }, // S-Receptor
        { "osc2params.volume", dB(-9) },
        { "osc2params.filterCutOff", hz(650) },
        { "osc2params.filterResonance", 0.4 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.onOff", 0.0 },
        { "bassLayerAmount", 0.4 },
        { "bassLayerClick", 0.35 },
        { "pitchAmount", 0.4 },
        { "pitchDuration", 0.2 },
        { "pitchPower", 0.75 },
        { "distortionType", distType(39) }, // Gabber Heritage
        { "distortion", 0.5 },
      } },
    { 18, "Straight Hardcore Kick", "Straight Hardcore Kick",
      "Sine body with trapezoid and triangle layers, a firm click and a straight, fuzzed tail.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope4(false), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.volume", dB(-6) },
        { "osc2params.waveform", wave(2) }, // Trapez
        { "osc2params.volume", dB(-6) },
        { "osc2params.filterCutOff", hz(320) },
        { "osc2params.filterResonance", 0.5 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(1) }, // Triangle
        { "osc3params.volume", dB(-9) },
        { "osc3params.pitch", 1.0 },
        { "osc3params.filterCutOff", hz(650) },
        { "osc3params.filterResonance", 0.4 },
        { "osc3params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "bassLayerAmount", 0.6 },
        { "bassLayerClick", 0.6 },
        { "pitchAmount", 0.4 },
        { "pitchDuration", 0.2 },
        { "pitchPower", 0.8 },
        { "distortionType", distType(12) }, // Tarvel-Fuzz
        { "distortion", 0.5 },
      } },
    { 19, "Mainstream Bass Drum 1", "Mainstream Hardcore",
      "Clean, punchy triangle, pulse and sawtooth stack with a full sub and a long, fuzzed tail.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope4(true), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(1) }, // Triangle
        { "osc1params.volume", dB(-6) },
        { "osc1params.filterCutOff", hz(500) },
        { "osc1params.filterResonance", 0.3 },
        { "osc1params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc2params.waveform", wave(4) }, // QuadPulse
        { "osc2params.volume", dB(-12) },
        { "osc2params.filterCutOff", hz(250) },
        { "osc2params.filterResonance", 0.5 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(6) }, // Sawtooth
        { "osc3params.volume", dB(-12) },
        { "osc3params.filterCutOff", hz(1000) },
        { "osc3params.filterResonance", 0.3 },
        { "osc3params.filterTypeL", oscFilter(1) }, // Paul Kellett HP
        { "bassLayerAmount", 0.8 },
        { "bassLayerClick", 0.7 },
        { "pitchAmount", 0.45 },
        { "pitchDuration", 0.25 },
        { "pitchPower", 0.825 },
        { "distortionType", distType(24) }, // Industrial-Fuzz1
        { "distortion", 1.0 },
      } },
    { 20, "Mainstream Bass Drum 2", "Mainstream Hardcore",
      "Sine-led punch with pulse and sawtooth layers, dynamic shaping and a long, smooth fuzz tail.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope4(false), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.volume", dB(-6) },
        { "osc2params.waveform", wave(4) }, // QuadPulse
        { "osc2params.volume", dB(-12) },
        { "osc2params.filterCutOff", hz(280) },
        { "osc2params.filterResonance", 0.6 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(6) }, // Sawtooth
        { "osc3params.volume", dB(-12) },
        { "osc3params.filterCutOff", hz(500) },
        { "osc3params.filterResonance", 0.4 },
        { "osc3params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "bassLayerAmount", 0.7 },
        { "bassLayerClick", 0.8 },
        { "pitchAmount", 0.4 },
        { "pitchDuration", 0.25 },
        { "pitchPower", 0.8 },
        { "distortionType", distType(29) }, // Grimmtock-Fuzz 1
        { "distortion", 0.5 },
        { "dynShaper", 0.3 },
      } },
    { 21, "Next-Millenium Kick", "Millennium Hardcore",
      "Sawtooth, receptor and user-wave layers slammed into full distortion over a heavy F sub.",
      common(),
      { kickParams(kNoteModeKickF1, SynthProgram::kEq2dB), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc1params.volume", dB(-12) },
        { "osc1params.filterCutOff", hz(375) },
        { "osc1params.filterResonance", 0.5 },
        { "osc1params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc2params.waveform", wave(19) }, // D-Receptor
        { "osc2params.volume", dB(-9) },
        { "osc2params.filterCutOff", hz(220) },
        { "osc2params.filterResonance", 0.6 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(28) }, // User2
        { "osc3params.volume", dB(-9) },
        { "osc3params.filterCutOff", hz(850) },
        { "osc3params.filterResonance", 0.3 },
        { "osc3params.filterTypeL", oscFilter(1) }, // Paul Kellett HP
        { "volumeEnv.decay", 0.55 },
        { "filterEnv.decay", 0.35 },
        { "volumeEnv.release", 0.02 },
        { "filterEnv.release", 0.02 },
        { "adsrShape", 0.8 },
        { "bassLayerAmount", 0.8 },
        { "bassLayerClick", 0.9 },
        { "pitchAmount", 0.45 },
        { "pitchDuration", 0.2 },
        { "pitchPower", 0.8 },
        { "distortionType", distType(36) }, // AssKicking
        { "distortion", 1.0 },
      } },
    { 22, "Darkcore Bass Drum 1", "Darkcore",
      "Dark vortex and tanh-shaped layers over a sine core, with a low band-pass growl and heavy fuzz.",
      common(),
      { kickParams(kNoteModeKickF1, SynthProgram::kEq2dB), kickEnvelope3(true), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(11) }, // Wave-Vortex
        { "osc1params.volume", dB(-9) },
        { "osc1params.filterCutOff", hz(200) },
        { "osc1params.filterResonance", 0.7 },
        { "osc1params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc2params.waveform", wave(33) }, // User7
        { "osc2params.volume", dB(-9) },
        { "osc2params.filterCutOff", hz(320) },
        { "osc2params.filterResonance", 0.5 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.volume", dB(-6) },
        { "bassLayerAmount", 0.6 },
        { "bassLayerClick", 0.3 },
        { "pitchAmount", 0.35 },
        { "pitchDuration", 0.2 },
        { "pitchPower", 0.75 },
        { "distortionType", distType(19) }, // Fuzz-Drive1
        { "distortion", 0.75 },
      } },
    { 23, "Darkcore Bass Drum 2", "Darkcore",
      "Rippling wavetable and user-wave layers on a sine core, filtered low for a murky, driven thud.",
      common(),
      { kickParams(kNoteModeKickF1, SynthProgram::kEq2dB), kickEnvelope4(false), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(10) }, // Wave-Ripple
        { "osc1params.volume", dB(-9) },
        { "osc1params.filterCutOff", hz(150) },
        { "osc1params.filterResonance", 0.6 },
        { "osc1params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc2params.waveform", wave(34) }, // User8
        { "osc2params.volume", dB(-9) },
        { "osc2params.filterCutOff", hz(250) },
        { "osc2params.filterResonance", 0.4 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc2params.lfoTempoSync", lfoSync(4) }, // 1/2x
        { "osc2params.lfoToFilter", 0.4 },
        { "osc3params.volume", dB(-6) },
        { "bassLayerAmount", 0.5 },
        { "bassLayerClick", 0.45 },
        { "pitchAmount", 0.3 },
        { "pitchDuration", 0.25 },
        { "pitchPower", 0.75 },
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
      "Detuned trapezoid, Shikoku and wavetable layers with a resonant band-pass bite and thick fuzz.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope3(true), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(2) }, // Trapez
        { "osc1params.volume", dB(-9) },
        { "osc1params.filterCutOff", hz(250) },
        { "osc1params.filterResonance", 0.7 },
        { "osc1params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc2params.waveform", wave(22) }, // Shikoku
        { "osc2params.volume", dB(-9) },
        { "osc2params.pan", 0.4 },
        { "osc2params.filterCutOff", hz(440) },
        { "osc2params.filterResonance", 0.5 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(7) }, // Wave-Scape
        { "osc3params.freq", 0.49 },
        { "osc3params.volume", dB(-9) },
        { "osc3params.pan", 0.6 },
        { "osc3params.filterCutOff", hz(650) },
        { "osc3params.filterResonance", 0.4 },
        { "osc3params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "bassLayerAmount", 0.7 },
        { "bassLayerClick", 0.8 },
        { "pitchAmount", 0.45 },
        { "pitchDuration", 0.2 },
        { "pitchPower", 0.8 },
        { "distortionType", distType(12) }, // Tarvel-Fuzz
        { "distortion", 0.777 },
      } },
    { 26, "RAVLOK Kick Drum", "Thrashcore",
      "Fast, aggressive octave-pulse and wavetable layers with a snappy click and a thrashing fuzz.",
      common(),
      { kickParams(kNoteModeKickF1, SynthProgram::kEq2dB), kickEnvelope3(false), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(21) }, // Pyrokinesis
        { "osc1params.volume", dB(-9) },
        { "osc1params.filterCutOff", hz(500) },
        { "osc1params.filterResonance", 0.5 },
        { "osc1params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc2params.waveform", wave(5) }, // OctPulse
        { "osc2params.volume", dB(-12) },
        { "osc2params.filterCutOff", hz(909) },
        { "osc2params.filterResonance", 0.4 },
        { "osc2params.filterTypeL", oscFilter(1) }, // Paul Kellett HP
        { "osc3params.waveform", wave(7) }, // Wave-Scape
        { "osc3params.volume", dB(-9) },
        { "osc3params.filterCutOff", hz(320) },
        { "osc3params.filterResonance", 0.6 },
        { "osc3params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "bassLayerAmount", 0.5 },
        { "bassLayerClick", 1.0 },
        { "pitchAmount", 0.5 },
        { "pitchDuration", 0.2 },
        { "pitchPower", 0.8 },
        { "distortionType", distType(41) }, // Thrashcore/RAVLOK
        { "distortion", 0.75 },
      } },
    { 27, "Plexi-Drum", "Industrial Hardcore",
      "Metallic Pyrokinesis, KIC and Brick-Breaker layers with a clanking band-pass edge and hard fuzz.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope4(false), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(21) }, // Pyrokinesis
        { "osc1params.volume", dB(-9) },
        { "osc1params.filterCutOff", hz(650) },
        { "osc1params.filterResonance", 0.7 },
        { "osc1params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc2params.waveform", wave(23) }, // KIC 8462852
        { "osc2params.volume", dB(-9) },
        { "osc2params.filterCutOff", hz(375) },
        { "osc2params.filterResonance", 0.5 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(25) }, // Brick-Breaker
        { "osc3params.volume", dB(-12) },
        { "osc3params.pitch", 1.0 },
        { "osc3params.filterCutOff", hz(1000) },
        { "osc3params.filterResonance", 0.3 },
        { "osc3params.filterTypeL", oscFilter(1) }, // Paul Kellett HP
        { "bassLayerAmount", 0.6 },
        { "bassLayerClick", 0.6 },
        { "pitchAmount", 0.4 },
        { "pitchDuration", 0.2 },
        { "pitchPower", 0.75 },
        { "distortionType", distType(20) }, // Hardcore-Fuzz1
        { "distortion", 0.777 },
      } },
    { 28, "Low Q Bass Drum", "Lo-Fi Hardcore",
      "Gritty low-Q noise over KIC and Shikoku layers, bit-crushed for a dirty lo-fi thump.",
      common(),
      { kickParams(kNoteModeKickF1, SynthProgram::kEq2dB), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(13) }, // Low-Q Noise 1
        { "osc1params.volume", dB(-18) },
        { "osc1params.filterCutOff", hz(1000) },
        { "osc1params.filterResonance", 0.3 },
        { "osc1params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc2params.waveform", wave(23) }, // KIC 8462852
        { "osc2params.volume", dB(-9) },
        { "osc2params.filterCutOff", hz(280) },
        { "osc2params.filterResonance", 0.5 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(22) }, // Shikoku
        { "osc3params.volume", dB(-9) },
        { "osc3params.filterCutOff", hz(500) },
        { "osc3params.filterResonance", 0.4 },
        { "osc3params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "volumeEnv.decay", 0.35 },
        { "filterEnv.decay", 0.2 },
        { "volumeEnv.release", 0.015 },
        { "filterEnv.release", 0.015 },
        { "adsrShape", 0.65 },
        { "bassLayerAmount", 0.6 },
        { "bassLayerClick", 0.5 },
        { "pitchAmount", 0.35 },
        { "pitchDuration", 0.15 },
        { "pitchPower", 0.8 },
        { "quantization", 0.6 },
        { "distortionType", distType(38) }, // MadCat
        { "distortion", 0.75 },
      } },
    { 29, "Re-Born", "Hardcore",
      "Receptor and KIC layers with dynamic shaping and a deep sub give a modern, twisted fuzz kick.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope5(true), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(18) }, // S-Receptor
        { "osc1params.volume", dB(-9) },
        { "osc1params.filterCutOff", hz(440) },
        { "osc1params.filterResonance", 0.6 },
        { "osc1params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc2params.waveform", wave(23) }, // KIC 8462852
        { "osc2params.volume", dB(-9) },
        { "osc2params.filterCutOff", hz(220) },
        { "osc2params.filterResonance", 0.5 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.onOff", 0.0 },
        { "bassLayerAmount", 0.8 },
        { "bassLayerClick", 0.7 },
        { "pitchAmount", 0.45 },
        { "pitchDuration", 0.25 },
        { "pitchPower", 0.825 },
        { "distortionType", distType(21) }, // Hardcore-Fuzz2
        { "distortion", 0.4 },
        { "dynShaper", 0.25 },
        { "ringMod.amount", 0.2 },
      } },
    { 30, "Gabber Kick", "Gabber",
      "Hard user-wave stack over a strong sub, with a pounding click and a long, distorted gabber tail.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope2(false), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(37) }, // User11
        { "osc1params.volume", dB(-6) },
        { "osc1params.filterCutOff", hz(500) },
        { "osc1params.filterResonance", 0.5 },
        { "osc1params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc2params.waveform", wave(39) }, // User13
        { "osc2params.volume", dB(-9) },
        { "osc2params.filterCutOff", hz(250) },
        { "osc2params.filterResonance", 0.6 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(30) }, // User4
        { "osc3params.volume", dB(-9) },
        { "osc3params.pitch", 1.0 },
        { "osc3params.filterCutOff", hz(1000) },
        { "osc3params.filterResonance", 0.3 },
        { "osc3params.filterTypeL", oscFilter(1) }, // Paul Kellett HP
        { "bassLayerAmount", 1.0 },
        { "bassLayerClick", 1.0 },
        { "pitchAmount", 0.5 },
        { "pitchDuration", 0.25 },
        { "pitchPower", 0.8 },
        { "distortionType", distType(25) }, // KraxWerke-Drive1
        { "distortion", 0.5 },
      } },
};

} // namespace

// Element i of the result is catalogue program i + 15, so "Rawstyle Kick", number 24, is element
// 9; a caller must not use the catalogue number as an index here. Some rows differ in form, which
// matters when settings are copied between them. Programs 21 and 28 take no kickEnvelope block and
// list their volumeEnv, filterEnv and adsrShape values themselves. Program 24 takes no kickParams
// block, and gives the effect filter's "filterCutoff" as plain hertz, 500.0, whereas the
// oscillators' "filterCutOff" values go through hz(): the two are not interchangeable.
std::span<const FactoryProgram> hardcoreKickPrograms()
{
    // The array converts to a span of 16 read-only elements, with the length deduced from the
    // table, so it follows when a row is added or removed. The caller owns nothing and has nothing
    // to release, and repeated calls view the same rows. The table is constant-initialised, so it
    // is already filled in if another file's static initialiser calls this before main. The name
    // kPrograms refers to this file's own table: the unnamed namespace keeps it apart from the
    // table of the same name for programs 0 to 14, and without it the two definitions would still
    // stay separate only because constexpr implies internal linkage.
    return kPrograms;
}

} // namespace Kraxwerke::Factory
