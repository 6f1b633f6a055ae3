/*
 * Supplies one block of factory kick programs as a constant table and hands it out as a read-only
 * view. Each entry is filled by position: number, name, style, description, the shared base from
 * common(), a list of reusable parameter blocks, then the name and value pairs particular to that
 * kick. The blocks start with kickParams() and include a limiter; entries 35, 48 and 53 take no
 * kickEnvelope block and write their envelope decays and adsrShape in their own pairs instead.
 * Helpers such as hz(), dB(), wave() and distType() produce the stored values while compiling, so
 * they must stay usable in constant expressions.
 */
#include "FactoryProgramData.h"

namespace Kraxwerke::Factory {

namespace {

// Catalogue programs 31 to 53: darker, noisier and more metallic than the
// hardcore kicks. Their layers stay on the kick note or an octave above it,
// so the period of the kick stays clear under the drive.
constexpr FactoryProgram kPrograms[] = {
    { 31, "Industrial Bass Drum", "Industrial Hardcore",
      "Grinding wavetable layers over a triangle body, driven through industrial fuzz into a dark, metallic thud.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope6(), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(31) }, // User5
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(250) },
        { "osc1params.filterResonance", 0.3 },
        { "osc2params.waveform", wave(36) }, // User10
        { "osc2params.pitch", 1.0 }, // an octave up
        { "osc2params.volume", dB(-6) },
        { "osc2params.filterCutOff", hz(500) },
        { "osc2params.filterResonance", 0.5 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(1) }, // Triangle
        { "osc3params.volume", 0.5 },
        { "osc3params.filterCutOff", hz(200) },
        { "bassLayerAmount", 0.7 },
        { "bassLayerClick", 0.3 },
        { "pitchAmount", 0.35 },
        { "pitchDuration", 0.22 },
        { "pitchPower", 0.8 },
        { "distortionType", distType(24) }, // Industrial-Fuzz1
        { "distortion", 0.75 },
      } },
    { 32, "Foundry Collapse Kick", "Industrial Kick",
      "Triangle body with a chirping band-pass layer and a low pulse, ring-modulated and driven like a steel press.",
      common(),
      { kickParams(kNoteModeKickF1, SynthProgram::kEq2dB), kickEnvelope3(false), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(1) }, // Triangle
        { "osc1params.volume", 0.7 },
        { "osc1params.filterCutOff", hz(320) },
        { "osc2params.waveform", wave(26) }, // Geo-Chirp
        { "osc2params.volume", 0.5 },
        { "osc2params.filterCutOff", hz(650) },
        { "osc2params.filterResonance", 0.6 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(3) }, // Pulse
        { "osc3params.volume", dB(-9) },
        { "osc3params.filterCutOff", hz(150) },
        { "osc3params.filterResonance", 0.4 },
        { "bassLayerAmount", 0.7 },
        { "bassLayerClick", 0.4 },
        { "pitchAmount", 0.4 },
        { "pitchDuration", 0.2 },
        { "pitchPower", 0.8 },
        { "ringMod.amount", 0.35 },
        { "ringMod.frequency", 0.03 },
        { "modulationOnOff", 1.0 },
        { "distortionType", distType(34) }, // Big-Fat-Drive
        { "distortion", 0.5 },
        { "dynShaper", 0.3 },
      } },
    { 33, "Deep-Underground-Beat", "Underground Hardcore",
      "Deep, filtered wave and pulse layers with a low fuzz and a long, dark tail for underground sets.",
      common(),
      { kickParams(kNoteModeKickF1, SynthProgram::kEq2dB), kickEnvelope5(true), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(7) }, // Wave-Scape
        { "osc1params.volume", 0.7 },
        { "osc1params.filterCutOff", hz(200) },
        { "osc1params.filterResonance", 0.4 },
        { "osc2params.waveform", wave(3) }, // Pulse
        { "osc2params.volume", 0.5 },
        { "osc2params.filterCutOff", hz(120) },
        { "osc3params.waveform", wave(25) }, // Brick-Breaker
        { "osc3params.volume", dB(-10) },
        { "osc3params.filterCutOff", hz(500) },
        { "osc3params.filterResonance", 0.5 },
        { "osc3params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "bassLayerAmount", 0.75 },
        { "bassLayerClick", 0.25 },
        { "pitchAmount", 0.3 },
        { "pitchDuration", 0.25 },
        { "pitchPower", 0.75 },
        { "distortionType", distType(19) }, // Fuzz-Drive1
        { "distortion", 0.4 },
        { "dynShaper", 0.25 },
      } },
    { 34, "Bass-Megastructure", "Industrial Hardcore",
      "A massive triangle body under a resonant metallic layer, with hard fuzz and a heavy sub-bass weight.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope6(), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(1) }, // Triangle
        { "osc1params.volume", 0.75 },
        { "osc1params.filterCutOff", hz(375) },
        { "osc2params.waveform", wave(19) }, // D-Receptor
        { "osc2params.pitch", 1.0 }, // an octave up
        { "osc2params.volume", 0.6 },
        { "osc2params.filterCutOff", hz(440) },
        { "osc2params.filterResonance", 0.6 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.onOff", 0.0 },
        { "bassLayerAmount", 0.8 },
        { "bassLayerClick", 0.35 },
        { "pitchAmount", 0.45 },
        { "pitchDuration", 0.25 },
        { "pitchPower", 0.8 },
        { "ringMod.amount", 0.2 },
        { "ringMod.frequency", 0.05 },
        { "distortionType", distType(22) }, // Hardcore-Fuzz3
        { "distortion", 0.5 },
        { "dynShaper", 0.35 },
      } },
    { 35, "Killer Beat", "Industrial Hardcore",
      "Three harsh wavetable layers driven to the limit, with a fierce pitch snap and a brutal, clipped tail.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), limiter(SynthProgram::kLimiterMinus6dB) },
      {
        { "osc1params.waveform", wave(29) }, // User3
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(280) },
        { "osc1params.filterResonance", 0.3 },
        { "osc2params.waveform", wave(30) }, // User4
        { "osc2params.pitch", 1.0 }, // an octave up
        { "osc2params.volume", dB(-6) },
        { "osc2params.filterCutOff", hz(500) },
        { "osc2params.filterResonance", 0.6 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(31) }, // User5
        { "osc3params.volume", dB(-9) },
        { "osc3params.filterCutOff", hz(250) },
        { "osc3params.filterResonance", 0.5 },
        { "osc3params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "volumeEnv.decay", 0.55 },
        { "filterEnv.decay", 0.3 },
        { "adsrShape", 0.8 },
        { "bassLayerAmount", 0.7 },
        { "bassLayerClick", 0.5 },
        { "pitchAmount", 0.5 },
        { "pitchDuration", 0.2 },
        { "pitchPower", 0.85 },
        { "distortionType", distType(37) }, // TigersBlood
        { "distortion", 1.0 },
      } },
    { 36, "Frenchcore Kick", "Frenchcore",
      "Short, punchy triangle kick with a tight fuzz and a quick pitch snap for fast frenchcore rolls.",
      common(),
      { kickParams(kNoteModeKickGSharp1, SynthProgram::kEq2dB), kickEnvelope2(false), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(1) }, // Triangle
        { "osc1params.volume", 0.7 },
        { "osc1params.filterCutOff", hz(440) },
        { "osc2params.waveform", wave(28) }, // User2
        { "osc2params.pitch", 1.0 }, // an octave up
        { "osc2params.volume", 0.5 },
        { "osc2params.filterCutOff", hz(650) },
        { "osc2params.filterResonance", 0.5 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(30) }, // User4
        { "osc3params.volume", dB(-9) },
        { "osc3params.filterCutOff", hz(250) },
        { "osc3params.filterResonance", 0.3 },
        { "bassLayerAmount", 0.6 },
        { "bassLayerClick", 0.6 },
        { "pitchAmount", 0.4 },
        { "pitchDuration", 0.15 },
        { "pitchPower", 0.7 },
        { "distortionType", distType(12) }, // Tarvel-Fuzz
        { "distortion", 0.4 },
        { "dynShaper", 0.3 },
      } },
    { 37, "Bounce Kick", "Bouncy Hardcore",
      "Round sine kick with a bouncing pulse layer and a springy pitch drop for bouncy hardcore grooves.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope2(false), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.volume", 0.8 },
        { "osc2params.waveform", wave(4) }, // QuadPulse
        { "osc2params.pitch", 1.0 }, // an octave up
        { "osc2params.volume", 0.45 },
        { "osc2params.filterCutOff", hz(320) },
        { "osc2params.filterResonance", 0.4 },
        { "osc2params.lfoToFilter", 0.3 },
        { "osc3params.waveform", wave(3) }, // Pulse
        { "osc3params.volume", dB(-10) },
        { "osc3params.filterCutOff", hz(200) },
        { "bassLayerAmount", 0.6 },
        { "bassLayerClick", 0.3 },
        { "pitchAmount", 0.3 },
        { "pitchDuration", 0.18 },
        { "pitchPower", 0.7 },
        { "distortionType", distType(38) }, // MadCat
        { "distortion", 0.5 },
      } },
    { 38, "Varnovia Kick Drum", "Polish Hardcore",
      "Low-passed saw and wavetable layers pushed through warm tube drive for a thick, gritty kick.",
      common(),
      { kickParams(kNoteModeKickG1, SynthProgram::kEq2dB), kickEnvelope3(false), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(220) },
        { "osc1params.filterResonance", 0.5 },
        { "osc2params.waveform", wave(37) }, // User11
        { "osc2params.volume", dB(-6) },
        { "osc2params.filterCutOff", hz(500) },
        { "osc2params.filterResonance", 0.5 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(38) }, // User12
        { "osc3params.volume", 0.5 },
        { "osc3params.filterCutOff", hz(150) },
        { "bassLayerAmount", 0.7 },
        { "bassLayerClick", 0.3 },
        { "pitchAmount", 0.35 },
        { "pitchDuration", 0.22 },
        { "pitchPower", 0.8 },
        { "distortionType", distType(15) }, // Soft-Tube-Distort
        { "distortion", 0.777 },
      } },
    { 39, "Pelvar Kick Drum 1", "Industrial Hardcore",
      "Hollow wavetable body with a nasal band-pass layer and industrial fuzz, ending in a dark rumble.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope4(false), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(38) }, // User12
        { "osc1params.volume", 0.65 },
        { "osc1params.filterCutOff", hz(250) },
        { "osc1params.filterResonance", 0.4 },
        { "osc2params.waveform", wave(39) }, // User13
        { "osc2params.pitch", 1.0 }, // an octave up
        { "osc2params.volume", dB(-6) },
        { "osc2params.filterCutOff", hz(440) },
        { "osc2params.filterResonance", 0.6 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(9) }, // Wave-Vibe
        { "osc3params.volume", dB(-9) },
        { "osc3params.filterCutOff", hz(175) },
        { "bassLayerAmount", 0.7 },
        { "bassLayerClick", 0.35 },
        { "pitchAmount", 0.4 },
        { "pitchDuration", 0.22 },
        { "pitchPower", 0.8 },
        { "distortionType", distType(24) }, // Industrial-Fuzz1
        { "distortion", 0.75 },
      } },
    { 40, "Pelvar Kick Drum 2", "Underground Hardcore",
      "Murky pulse kick with muffled wavetable layers and heavy fuzz that rolls into a long, low tail.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope5(false), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(200) },
        { "osc1params.filterResonance", 0.5 },
        { "osc2params.waveform", wave(38) }, // User12
        { "osc2params.volume", 0.5 },
        { "osc2params.filterCutOff", hz(375) },
        { "osc2params.filterResonance", 0.5 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(7) }, // Wave-Scape
        { "osc3params.volume", 0.5 },
        { "osc3params.filterCutOff", hz(125) },
        { "bassLayerAmount", 0.75 },
        { "bassLayerClick", 0.25 },
        { "pitchAmount", 0.3 },
        { "pitchDuration", 0.25 },
        { "pitchPower", 0.75 },
        { "distortionType", distType(12) }, // Tarvel-Fuzz
        { "distortion", 0.755 },
      } },
    { 41, "Da Zorb Pusher", "Dutch Hardcore",
      "Pushing sine kick with a driven wavetable layer and a trapezoid edge, fuzzed hard for Dutch gabber.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope5(true), limiter(SynthProgram::kLimiterMinus6dB) },
      {
        { "osc1params.waveform", wave(27) }, // User1
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(320) },
        { "osc1params.filterResonance", 0.4 },
        { "osc2params.volume", 0.7 },
        { "osc3params.waveform", wave(2) }, // Trapez
        { "osc3params.pitch", 1.0 }, // an octave up
        { "osc3params.volume", dB(-9) },
        { "osc3params.filterCutOff", hz(650) },
        { "osc3params.filterResonance", 0.5 },
        { "osc3params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "bassLayerAmount", 0.6 },
        { "bassLayerClick", 0.4 },
        { "pitchAmount", 0.45 },
        { "pitchDuration", 0.2 },
        { "pitchPower", 0.8 },
        { "distortionType", distType(22) }, // Hardcore-Fuzz3
        { "distortion", 0.5 },
        { "dynShaper", 0.3 },
      } },
    { 42, "High Performance Beat", "Hardcore Techno",
      "Tight pulse and saw layers with a firm drive and a clean pitch snap for driving hardcore techno.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope2(true), limiter(SynthProgram::kLimiterMinus6dB) },
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(250) },
        { "osc1params.filterResonance", 0.3 },
        { "osc2params.waveform", wave(6) }, // Sawtooth
        { "osc2params.pitch", 1.0 }, // an octave up
        { "osc2params.volume", dB(-6) },
        { "osc2params.filterCutOff", hz(500) },
        { "osc2params.filterResonance", 0.4 },
        { "osc3params.waveform", wave(27) }, // User1
        { "osc3params.volume", 0.5 },
        { "osc3params.filterCutOff", hz(150) },
        { "bassLayerAmount", 0.65 },
        { "bassLayerClick", 0.45 },
        { "pitchAmount", 0.35 },
        { "pitchDuration", 0.2 },
        { "pitchPower", 0.8 },
        { "distortionType", distType(27) }, // KraxWerke-Drive3
        { "distortion", 0.75 },
      } },
    { 43, "KraxWerke Kick Drum 1", "KraxWerke Hardcore",
      "Thick pulse-led crunch and firm limiting give this kick a dense, forceful punch.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope5(true), limiter(SynthProgram::kLimiterMinus6dB) },
      {
        { "osc1params.waveform", wave(3) }, // Pulse
        { "osc1params.volume", 0.7 },
        { "osc1params.filterCutOff", hz(320) },
        { "osc1params.filterResonance", 0.3 },
        { "osc2params.waveform", wave(27) }, // User1
        { "osc2params.volume", dB(-6) },
        { "osc2params.filterCutOff", hz(500) },
        { "osc2params.filterResonance", 0.5 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(30) }, // User4
        { "osc3params.pitch", 1.0 }, // an octave up
        { "osc3params.volume", dB(-6) },
        { "osc3params.filterCutOff", hz(200) },
        { "bassLayerAmount", 0.7 },
        { "bassLayerClick", 0.4 },
        { "pitchAmount", 0.4 },
        { "pitchDuration", 0.22 },
        { "pitchPower", 0.8 },
        { "distortionType", distType(26) }, // KraxWerke-Drive2
        { "distortion", 0.575 },
      } },
    { 44, "KraxWerke Kick Drum 2", "KraxWerke Hardcore",
      "Swirling wavetable body with a soft-clipped layer and a resonant mid bite under a long, dark drive.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope6(), limiter(SynthProgram::kLimiterMinus6dB) },
      {
        { "osc1params.waveform", wave(11) }, // Wave-Vortex
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(280) },
        { "osc1params.filterResonance", 0.4 },
        { "osc2params.waveform", wave(29) }, // User3
        { "osc2params.pitch", 1.0 }, // an octave up
        { "osc2params.volume", dB(-9) },
        { "osc2params.filterCutOff", hz(650) },
        { "osc2params.filterResonance", 0.6 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(33) }, // User7
        { "osc3params.volume", 0.55 },
        { "osc3params.filterCutOff", hz(220) },
        { "bassLayerAmount", 0.7 },
        { "bassLayerClick", 0.35 },
        { "pitchAmount", 0.4 },
        { "pitchDuration", 0.25 },
        { "pitchPower", 0.8 },
        { "distortionType", distType(27) }, // KraxWerke-Drive3
        { "distortion", 0.44 },
      } },
    { 45, "Zorb-Vexer Kick", "Extreme Hardcore",
      "Snarling saw and wavetable stack with a resonant upper bite, a violent pitch drop and vicious fuzz.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope6(), limiter(SynthProgram::kLimiterMinus6dB) },
      {
        { "osc1params.waveform", wave(6) }, // Sawtooth
        { "osc1params.volume", 0.55 },
        { "osc1params.filterCutOff", hz(375) },
        { "osc1params.filterResonance", 0.6 },
        { "osc2params.waveform", wave(40) }, // User14
        { "osc2params.pitch", 1.0 }, // an octave up
        { "osc2params.volume", dB(-9) },
        { "osc2params.filterCutOff", hz(909) },
        { "osc2params.filterResonance", 0.7 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(41) }, // User15
        { "osc3params.volume", 0.5 },
        { "osc3params.filterCutOff", hz(250) },
        { "osc3params.filterResonance", 0.3 },
        { "bassLayerAmount", 0.7 },
        { "bassLayerClick", 0.6 },
        { "pitchAmount", 0.5 },
        { "pitchDuration", 0.22 },
        { "pitchPower", 0.85 },
        { "distortionType", distType(35) }, // ViciousViper
        { "distortion", 0.777 },
      } },
    { 46, "Dark Matter Detector", "Dark Industrial",
      "Dark trapezoid kick with a chirping resonant layer, a fat drive and a faint echo trailing into the void.",
      common(),
      { kickParams(kNoteModeKickG1, SynthProgram::kEq2dB), kickEnvelope4(false), limiter(SynthProgram::kLimiterMinus3dB), delayForKicks() },
      {
        { "osc1params.waveform", wave(2) }, // Trapez
        { "osc1params.volume", 0.7 },
        { "osc1params.filterCutOff", hz(200) },
        { "osc1params.filterResonance", 0.5 },
        { "osc2params.waveform", wave(26) }, // Geo-Chirp
        { "osc2params.pitch", 1.0 }, // an octave up
        { "osc2params.volume", 0.5 },
        { "osc2params.filterCutOff", hz(500) },
        { "osc2params.filterResonance", 0.6 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc2params.lfoToFilter", 0.3 },
        { "osc3params.onOff", 0.0 },
        { "bassLayerAmount", 0.75 },
        { "bassLayerClick", 0.3 },
        { "pitchAmount", 0.3 },
        { "pitchDuration", 0.25 },
        { "pitchPower", 0.75 },
        { "ringMod.amount", 0.25 },
        { "ringMod.frequency", 0.02 },
        { "distortionType", distType(34) }, // Big-Fat-Drive
        { "distortion", 0.4 },
        { "dynShaper", 0.2 },
      } },
    { 47, "Industrial Crunch", "Industrial Techno",
      "Two triangle layers under a band-passed wavetable, crushed by full tube drive into a crunchy techno thump.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope4(false), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(8) }, // Wave-Garden
        { "osc1params.volume", 0.55 },
        { "osc1params.filterCutOff", hz(320) },
        { "osc1params.filterResonance", 0.5 },
        { "osc1params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc2params.waveform", wave(1) }, // Triangle
        { "osc2params.volume", 0.7 },
        { "osc2params.filterCutOff", hz(500) },
        { "osc3params.waveform", wave(1) }, // Triangle
        { "osc3params.pitch", 1.0 }, // an octave up
        { "osc3params.volume", dB(-10) },
        { "bassLayerAmount", 0.6 },
        { "bassLayerClick", 0.35 },
        { "pitchAmount", 0.3 },
        { "pitchDuration", 0.2 },
        { "pitchPower", 0.75 },
        { "distortionType", distType(15) }, // Soft-Tube-Distort
        { "distortion", 1.0 },
      } },
    { 48, "N.Volte Bass Drum 1", "Industrial Hardcore",
      "Sine body with a scraping wavetable layer, saturated to the maximum for a heavy industrial stomp.",
      common(),
      { kickParams(kNoteModeKickG1, SynthProgram::kEq2dB), limiter(SynthProgram::kLimiterMinus6dB) },
      {
        { "osc1params.waveform", wave(7) }, // Wave-Scape
        { "osc1params.volume", 0.55 },
        { "osc1params.filterCutOff", hz(250) },
        { "osc1params.filterResonance", 0.4 },
        { "osc2params.waveform", wave(33) }, // User7
        { "osc2params.pitch", 1.0 }, // an octave up
        { "osc2params.volume", dB(-9) },
        { "osc2params.filterCutOff", hz(440) },
        { "osc2params.filterResonance", 0.5 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.volume", 0.6 },
        { "volumeEnv.decay", 0.65 },
        { "filterEnv.decay", 0.35 },
        { "volumeEnv.release", 0.03 },
        { "filterEnv.release", 0.03 },
        { "adsrShape", 0.8 },
        { "bassLayerAmount", 0.6 },
        { "bassLayerClick", 0.4 },
        { "pitchAmount", 0.45 },
        { "pitchDuration", 0.22 },
        { "pitchPower", 0.8 },
        { "distortionType", distType(22) }, // Hardcore-Fuzz3
        { "distortion", 1.0 },
      } },
    { 49, "N.Volte Bass Drum 2", "Industrial Hardcore",
      "Three grinding wavetable layers under full industrial fuzz, with a metallic mid ring and a long rumble.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope5(false), limiter(SynthProgram::kLimiterMinus6dB) },
      {
        { "osc1params.waveform", wave(34) }, // User8
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(220) },
        { "osc1params.filterResonance", 0.4 },
        { "osc2params.waveform", wave(35) }, // User9
        { "osc2params.pitch", 1.0 }, // an octave up
        { "osc2params.volume", dB(-9) },
        { "osc2params.filterCutOff", hz(650) },
        { "osc2params.filterResonance", 0.6 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(36) }, // User10
        { "osc3params.volume", 0.5 },
        { "osc3params.filterCutOff", hz(150) },
        { "bassLayerAmount", 0.7 },
        { "bassLayerClick", 0.45 },
        { "pitchAmount", 0.4 },
        { "pitchDuration", 0.22 },
        { "pitchPower", 0.8 },
        { "distortionType", distType(24) }, // Industrial-Fuzz1
        { "distortion", 1.0 },
      } },
    { 50, "Dirty Beat", "Dirty Hardcore",
      "Dirty, saturated wavetable layers over a low pulse, with a big drive that leaves a rough, grimy tail.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope4(false), limiter(SynthProgram::kLimiterMinus6dB) },
      {
        { "osc1params.waveform", wave(31) }, // User5
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(250) },
        { "osc1params.filterResonance", 0.5 },
        { "osc2params.waveform", wave(34) }, // User8
        { "osc2params.volume", 0.5 },
        { "osc2params.saturation", 0.3 },
        { "osc2params.filterCutOff", hz(375) },
        { "osc2params.filterResonance", 0.5 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(3) }, // Pulse
        { "osc3params.volume", dB(-6) },
        { "osc3params.filterCutOff", hz(120) },
        { "bassLayerAmount", 0.7 },
        { "bassLayerClick", 0.3 },
        { "pitchAmount", 0.35 },
        { "pitchDuration", 0.25 },
        { "pitchPower", 0.75 },
        { "distortionType", distType(33) }, // Big-Bad-Drive
        { "distortion", 0.7 },
      } },
    { 51, "Terrorcore Beat", "Terrorcore",
      "Harsh, screaming wavetable layers on a sine core, with a sharp click and a raw fuzz for terrorcore.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope4(true), limiter(SynthProgram::kLimiterMinus6dB) },
      {
        { "osc1params.waveform", wave(27) }, // User1
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(500) },
        { "osc1params.filterResonance", 0.5 },
        { "osc2params.waveform", wave(32) }, // User6
        { "osc2params.pitch", 1.0 }, // an octave up
        { "osc2params.volume", dB(-9) },
        { "osc2params.saturation", 0.4 },
        { "osc2params.filterCutOff", hz(1000) },
        { "osc2params.filterResonance", 0.7 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.volume", 0.6 },
        { "bassLayerAmount", 0.6 },
        { "bassLayerClick", 0.7 },
        { "pitchAmount", 0.55 },
        { "pitchDuration", 0.2 },
        { "pitchPower", 0.85 },
        { "distortionType", distType(19) }, // Fuzz-Drive1
        { "distortion", 0.5777 },
      } },
    { 52, "Speedcore Kick", "Speedcore",
      "Short, bright wavetable kick with a hard click and a fast pitch snap, built for extreme speedcore tempos.",
      common(),
      { kickParams(kNoteModeKickFSharp1, SynthProgram::kEq2dB), kickEnvelope2(false), limiter(SynthProgram::kLimiterMinus6dB) },
      {
        { "osc1params.waveform", wave(33) }, // User7
        { "osc1params.volume", 0.6 },
        { "osc1params.filterCutOff", hz(650) },
        { "osc1params.filterResonance", 0.4 },
        { "osc2params.waveform", wave(34) }, // User8
        { "osc2params.pitch", 1.0 }, // an octave up
        { "osc2params.volume", dB(-10) },
        { "osc2params.filterCutOff", hz(1250) },
        { "osc2params.filterResonance", 0.6 },
        { "osc2params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "osc3params.waveform", wave(9) }, // Wave-Vibe
        { "osc3params.volume", 0.5 },
        { "osc3params.filterCutOff", hz(320) },
        { "bassLayerAmount", 0.55 },
        { "bassLayerClick", 0.7 },
        { "pitchAmount", 0.45 },
        { "pitchDuration", 0.15 },
        { "pitchPower", 0.7 },
        { "distortionType", distType(29) }, // Grimmtock-Fuzz 1
        { "distortion", 0.75 },
        { "dynShaper", 0.3 },
      } },
    { 53, "Uptempo Punisher", "Uptempo Hardcore",
      "Bright, hard-hitting stack of pulse and triangle layers with a short decay and a punishing overload.",
      common(),
      { kickParams(kNoteModeKickF1, SynthProgram::kEq2dB), limiter(SynthProgram::kLimiterMinus3dB) },
      {
        { "osc1params.waveform", wave(24) }, // Synapsis
        { "osc1params.volume", 0.5 },
        { "osc1params.filterCutOff", hz(1000) },
        { "osc1params.filterResonance", 0.4 },
        { "osc2params.waveform", wave(1) }, // Triangle
        { "osc2params.volume", 0.7 },
        { "osc2params.filterCutOff", hz(500) },
        { "osc3params.waveform", wave(4) }, // QuadPulse
        { "osc3params.pitch", 1.0 }, // an octave up
        { "osc3params.volume", dB(-12) },
        { "osc3params.filterCutOff", hz(1500) },
        { "osc3params.filterResonance", 0.5 },
        { "osc3params.filterTypeL", oscFilter(2) }, // Paul Kellett BP
        { "volumeEnv.decay", 0.35 },
        { "filterEnv.decay", 0.2 },
        { "volumeEnv.release", 0.015 },
        { "filterEnv.release", 0.015 },
        { "adsrShape", 0.8 },
        { "bassLayerAmount", 0.6 },
        { "bassLayerClick", 0.6 },
        { "pitchAmount", 0.5 },
        { "pitchDuration", 0.15 },
        { "pitchPower", 0.7 },
        { "distortionType", distType(7) }, // Hard-Overload
        { "distortion", 0.9 },
        { "dynShaper", 0.35 },
      } },
};

} // namespace

// The table sits in an unnamed namespace, so other source files can reach it only through this
// function. The span refers to the table itself and copies no program; because the table has
// static storage duration, a caller may keep the span for the whole run of the program, and its
// const element type forbids writing through it. Entries follow their catalogue numbers without
// gaps, so index equals number minus 31: number 31 is at index 0, number 46 at index 15 and number
// 53 at index 22. Inserting or reordering an entry breaks that relation for the ones after it.
std::span<const FactoryProgram> industrialKickPrograms()
{
    // The array converts to the span implicitly, and the length comes from the array type, 23
    // here, so an added or removed entry changes the size without a separate count to maintain.
    // This works only while kPrograms is a real array with static storage: a local array would
    // leave the span dangling after the return, and a plain pointer would lose the length.
    return kPrograms;
}

} // namespace Kraxwerke::Factory
