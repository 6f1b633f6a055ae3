#include "KXSynthProgram.h"

#include "ADSR.h"
#include "OscFilterBank.h"
#include "ParameterTags.h"
#include "SoftClipper.h"

namespace Kraxwerke {

void KXSynthProgram::OscProgram::init()
{
    onOff = 1.0;
    waveform = 0.0;
    startPhase = 0.5;
    pitch = 0.5;
    freq = 0.5;
    volume = 1.0;
    saturation = 0.0;
    pan = 0.5;
    filterBalance = 0.0;
    filterCutOff = 1.0;
    filterResonance = 0.0;
    filterTypeL = OscFilterBank::getFilterTypeSel(Types::kOscFilterPaulKellettLP);
    filterTypeR = OscFilterBank::getFilterTypeSel(Types::kOscFilterButterworthHP);
    lfoFreq = 0.0;
    lfoLinkAll = 0.0;
    lfoTempoSync = 0.0;
    lfoMode = 0.0;
    lfoToVolume = 0.0;
    lfoWaveWidth = 0.0;
    lfoToFreq = 0.0;
    lfoToFilter = 0.0;
    lfoToPan = 0.0;
}

// Oscillator 1's tags name the fields of every block.
double* KXSynthProgram::OscProgram::getParamField(int k)
{
    switch (k) {
    case Synth::kOsc1OnOff: return &onOff;
    case Synth::kOscWaveform1: return &waveform;
    case Synth::kOscPhase1: return &startPhase;
    case Synth::kOscFreq1: return &freq;
    case Synth::kOscVolume1: return &volume;
    case Synth::kOscSat1: return &saturation;
    case Synth::kOscPan1: return &pan;
    case Synth::kOscPitch1: return &pitch;
    case Synth::kOscFilterType1: return &filterBalance;
    case Synth::kOscFilterCutoff1: return &filterCutOff;
    case Synth::kOscFilterResonance1: return &filterResonance;
    case Synth::kOscFilterType1Left: return &filterTypeL;
    case Synth::kOscFilterType1Right: return &filterTypeR;
    case Synth::kOscModFrequency1: return &lfoFreq;
    case Synth::kOsc1LfoLinkAll: return &lfoLinkAll;
    case Synth::kOsc1LfoTempoSync: return &lfoTempoSync;
    case Synth::kOsc1LfoMode: return &lfoMode;
    case Synth::kOscLfoVolumeAmount1: return &lfoToVolume;
    case Synth::kOsc1LfoWaveWidth: return &lfoWaveWidth;
    case Synth::kOscFreqModAmount1: return &lfoToFreq;
    case Synth::kOscFiltModAmount1: return &lfoToFilter;
    case Synth::kOscLfoPanAmount1: return &lfoToPan;
    default: return nullptr;
    }
}

void KXSynthProgram::EnvelopeProgram::init()
{
    attack = ADSR::kDefaultAttack;
    decay = ADSR::kDefaultDecay;
    sustain = ADSR::kDefaultSustain;
    release = ADSR::kDefaultRelease;
    duration = ADSR::kDefaultDuration;
    velocity = 1.0;
    amount = 1.0;
}

void KXSynthProgram::DistortionProgram::init()
{
    distortionOnOff = 1.0;
    distortion = 0.0;
    distortionType = 0.0;
    distortionMode = 0.5;
    distortionInterpMode = 1.0;
}

void KXSynthProgram::DynamicShaperProgram::init()
{
    dynShaper = 0.0;
    dynShaperInvert = 0.0;
    dynShaperType = 0.0;
    dynShaperMode = 0.0;
    dynShaperPosNegBoth = 0.0;
}

void KXSynthProgram::init()
{
    osc1params.init();
    osc2params.init();
    osc3params.init();
    osc2params.onOff = 0.0;
    osc3params.onOff = 0.0;

    volumeEnv.init();
    filterEnv.init();
    filterEnvToDistortion = 0.0;
    filterEnvToDynShaper = 0.0;
    adsrShape = ADSR::kDefaultShape;

    bassLayerAmount = 0.0;
    bassLayerSolo = 0.0;
    bassLayerToFilter = 0.0;
    bassLayerToFm = 0.0;
    bassLayerClick = 0.0;

    pitchOnOff = 1.0;
    pitchAmount = 0.0;
    pitchDuration = 0.0;
    pitchPower = 0.0;
    pitchDown = 0.0;

    unisonVoices = 0.0;
    unisonDetune = 0.125;
    fm.rmOsc2 = 0.0;
    fmAmount = 0.0;
    globalTranspose = 0.5;
    kickTransposeMode = 5.0 / 14.0; // note mode 5 of 15
    pitchBendRange = 1.0 / 6.0;     // step 1 of 7: two semitones

    bassAmount = 0.5;
    midAmount = 0.5;
    highAmount = 0.5;
    dumpExpand = 0.5;

    quantization = 1.0;
    sampleRate = 1.0;
    gate = 0.0;

    filterOnOff = 1.0;
    filterInputDrive = 0.0;
    filterType = 0.0;
    filterCutoff = 21000.0;
    filterRezo = 0.0;
    filterMode1 = 0.0;
    filterMode2 = 0.0;
    filterTransition = 1.0;

    distortionProgram.init();
    dynamicShaperProgram.init();

    ringMod.amount = 0.0;
    ringMod.frequency = 0.0;
    ringMod.waveform = 0.0;
    phaser.depth = 0.0;
    phaser.feedback = 0.0;
    phaser.rate = 0.0;
    phaser.tempoSync = 0.0;
    modulationOnOff = 0.0;

    tempoDelayAmount = 0.0;
    tempoDelayFeedback = 0.0;
    tempoDelayDump = 1.0;
    tempoDelaySpread = 0.5;

    bypassFX = 0.0;
    outPan = 0.5;
    outSaturation = 0.0;
    dryWet = 1.0;
    // Copied literals: pow(10, dB / 20) does not always give these doubles.
    limiterLevel = 0.7943282347242815; // -2 dB
    limiterMode = SoftClipper::kDefaultMode;
    outVolume = 0.7079457843841379; // -3 dB

    for (double& s : spare)
        s = 0.0;
    transposeFactor = 1.0;
}

double* KXSynthProgram::getParamField(int tag)
{
    constexpr int kOscTags = Synth::kOsc2OnOff - Synth::kOsc1OnOff;
    if (tag >= Synth::kOsc1OnOff && tag < Synth::kOsc1OnOff + 3 * kOscTags) {
        OscProgram* blocks[3] = {&osc1params, &osc2params, &osc3params};
        return blocks[tag / kOscTags]->getParamField(tag % kOscTags);
    }
    switch (tag) {
    case Synth::kEnvAttack: return &volumeEnv.attack;
    case Synth::kEnvDecay: return &volumeEnv.decay;
    case Synth::kEnvSustain: return &volumeEnv.sustain;
    case Synth::kEnvRelease: return &volumeEnv.release;
    case Synth::kEnvDuration: return &volumeEnv.duration;
    case Synth::kEnvVelocity: return &volumeEnv.velocity;
    case Synth::kEnvAmount: return &volumeEnv.amount;
    case Synth::kFilterAttack: return &filterEnv.attack;
    case Synth::kFilterDecay: return &filterEnv.decay;
    case Synth::kFilterSustain: return &filterEnv.sustain;
    case Synth::kFilterRelease: return &filterEnv.release;
    case Synth::kFilterDuration: return &filterEnv.duration;
    case Synth::kFilterEnvVelocity: return &filterEnv.velocity;
    case Synth::kFilterEnvAmount: return &filterEnv.amount;
    case Synth::kFilterEnvToDistortion: return &filterEnvToDistortion;
    case Synth::kFilterEnvToDynShaper: return &filterEnvToDynShaper;
    case Synth::kAdsrShape: return &adsrShape;
    case Synth::kBassLayerAmount: return &bassLayerAmount;
    case Synth::kBassLayerSolo: return &bassLayerSolo;
    case Synth::kBassLayerToFilter: return &bassLayerToFilter;
    case Synth::kBassLayerToFm: return &bassLayerToFm;
    case Synth::kBassLayerClick: return &bassLayerClick;
    case Synth::kGlobalTranspose: return &globalTranspose;
    case Synth::kNoteTransposeMode: return &kickTransposeMode;
    case Synth::kPitchBendRange: return &pitchBendRange;
    case Synth::kPitchOnOff: return &pitchOnOff;
    case Synth::kPitchAmount: return &pitchAmount;
    case Synth::kPitchDuration: return &pitchDuration;
    case Synth::kPitchPower: return &pitchPower;
    case Synth::kPitchDown: return &pitchDown;
    case Synth::kUnisonVoices: return &unisonVoices;
    case Synth::kUnisonDetune: return &unisonDetune;
    case Synth::kRM2: return &fm.rmOsc2;
    case Synth::kFmAmount: return &fmAmount;
    case Synth::kBassAmount: return &bassAmount;
    case Synth::kMidAmount: return &midAmount;
    case Synth::kHighAmount: return &highAmount;
    case Synth::kDumpExpand: return &dumpExpand;
    case Synth::kDistortionOnOff: return &distortionProgram.distortionOnOff;
    case Synth::kDistortion: return &distortionProgram.distortion;
    case Synth::kDistortionType: return &distortionProgram.distortionType;
    case Synth::kDistortionLoudness: return &distortionProgram.distortionMode;
    case Synth::kDistortionInterpMode: return &distortionProgram.distortionInterpMode;
    case Synth::kDynShaper: return &dynamicShaperProgram.dynShaper;
    case Synth::kDynShaperInvert: return &dynamicShaperProgram.dynShaperInvert;
    case Synth::kDynShaperType: return &dynamicShaperProgram.dynShaperType;
    case Synth::kDynShaperMode: return &dynamicShaperProgram.dynShaperMode;
    case Synth::kDynShaperPosNegBoth: return &dynamicShaperProgram.dynShaperPosNegBoth;
    case Synth::kQuantization: return &quantization;
    case Synth::kSampleRate: return &sampleRate;
    case Synth::kGate: return &gate;
    case Synth::kFilterOnOff: return &filterOnOff;
    case Synth::kFilterInputDrive: return &filterInputDrive;
    case Synth::kFilterType: return &filterType;
    case Synth::kFilterCutoff: return &filterCutoff;
    case Synth::kFilterResonance: return &filterRezo;
    case Synth::kFilterMode1: return &filterMode1;
    case Synth::kFilterMode2: return &filterMode2;
    case Synth::kFilterTransition: return &filterTransition;
    case Synth::kModulationOnOff: return &modulationOnOff;
    case Synth::kRingModulationAmount: return &ringMod.amount;
    case Synth::kRingModulationFrequency: return &ringMod.frequency;
    case Synth::kRingModulationWaveForm: return &ringMod.waveform;
    case Synth::kPhaserDepth: return &phaser.depth;
    case Synth::kPhaserFeedback: return &phaser.feedback;
    case Synth::kPhaserRate: return &phaser.rate;
    case Synth::kPhaserTempoSync: return &phaser.tempoSync;
    case Synth::kTempoDelayAmount: return &tempoDelayAmount;
    case Synth::kTempoDelayFeedback: return &tempoDelayFeedback;
    case Synth::kTempoDelayDump: return &tempoDelayDump;
    case Synth::kTempoDelaySpread: return &tempoDelaySpread;
    case Synth::kBypassFX: return &bypassFX;
    case Synth::kLimiterMode: return &limiterMode;
    case Synth::kPan: return &outPan;
    case Synth::kSaturation: return &outSaturation;
    case Synth::kDryWet: return &dryWet;
    case Synth::kVolume: return &outVolume;
    case Synth::kLimiterLevel: return &limiterLevel;
    default: return nullptr;
    }
}

const double* KXSynthProgram::getParamField(int tag) const
{
    return const_cast<KXSynthProgram*>(this)->getParamField(tag);
}

void KXMidiParamSet::init()
{
    pitchBendFactor = 1.0;
    spare[0] = 1.0;
    spare[1] = 0.5;
    spare[2] = 0.0;
    spare[3] = 1.0;
}

} // namespace Kraxwerke
