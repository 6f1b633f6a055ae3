#include "SynthProgram.h"

#include "ADSR.h"
#include "Distortion.h"
#include "FilterUti.h"
#include "NumberText.h"
#include "OscFilterBank.h"
#include "PendingUnitConstants.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {

namespace {

// Indexed by tag.
const char* const kFileKeys[Synth::kNumParams] = {
    "Osc1OnOff", // 0
    "OscWaveform1", // 1
    "OscPhase1", // 2
    "OscFreq1", // 3
    "OscVolume1", // 4
    "OscSat1", // 5
    "OscPan1", // 6
    "OscPitch1", // 7
    "OscFilterType1", // 8
    "OscFilterCutoff1", // 9
    "OscFilterResonance1", // 10
    "OscFilterType1Left", // 11
    "OscFilterType1Right", // 12
    "OscModFrequency1", // 13
    "Osc1LfoLinkAll", // 14
    "Osc1LfoTempoSync", // 15
    "Osc1LfoMode", // 16
    "OscLfoVolumeAmount1", // 17
    "Osc1LfoWaveWidth", // 18
    "OscFreqModAmount1", // 19
    "OscFiltModAmount1", // 20
    "OscLfoPanAmount1", // 21
    "Osc2OnOff", // 22
    "OscWaveform2", // 23
    "OscPhase2", // 24
    "OscFreq2", // 25
    "OscVolume2", // 26
    "OscSat2", // 27
    "OscPan2", // 28
    "OscPitch2", // 29
    "OscFilterType2", // 30
    "OscFilterCutoff2", // 31
    "OscFilterResonance2", // 32
    "OscFilterType2Left", // 33
    "OscFilterType2Right", // 34
    "OscModFrequency2", // 35
    "Osc2LfoLinkAll", // 36
    "Osc2LfoTempoSync", // 37
    "Osc2LfoMode", // 38
    "OscLfoVolumeAmount2", // 39
    "Osc2LfoWaveWidth", // 40
    "OscFreqModAmount2", // 41
    "OscFiltModAmount2", // 42
    "OscLfoPanAmount2", // 43
    "Osc3OnOff", // 44
    "OscWaveform3", // 45
    "OscPhase3", // 46
    "OscFreq3", // 47
    "OscVolume3", // 48
    "OscSat3", // 49
    "OscPan3", // 50
    "OscPitch3", // 51
    "OscFilterType3", // 52
    "OscFilterCutoff3", // 53
    "OscFilterResonance3", // 54
    "OscFilterType3Left", // 55
    "OscFilterType3Right", // 56
    "OscModFrequency3", // 57
    "Osc3LfoLinkAll", // 58
    "Osc3LfoTempoSync", // 59
    "Osc3LfoMode", // 60
    "OscLfoVolumeAmount3", // 61
    "Osc3LfoWaveWidth", // 62
    "OscFreqModAmount3", // 63
    "OscFiltModAmount3", // 64
    "OscLfoPanAmount3", // 65
    "EnvAttack", // 66
    "EnvDecay", // 67
    "EnvSustain", // 68
    "EnvRelease", // 69
    "EnvDuration", // 70
    "EnvVelocity", // 71
    "EnvAmount", // 72
    "FilterAttack", // 73
    "FilterDecay", // 74
    "FilterSustain", // 75
    "FilterRelease", // 76
    "FilterDuration", // 77
    "FilterEnvVelocity", // 78
    "FilterEnvAmount", // 79
    "FilterEnvToDistortion", // 80
    "FilterEnvToDynShaper", // 81
    "AdsrShape", // 82
    "BassLayerAmount", // 83
    "BassLayerSolo", // 84
    "BassLayerToFilter", // 85
    "BassLayerToFm", // 86
    "BassLayerClick", // 87
    "GlobalTranspose", // 88
    "NoteTransposeMode", // 89
    "PitchBendRange", // 90
    "PitchOnOff", // 91
    "PitchAmount", // 92
    "PitchDuration", // 93
    "PitchPower", // 94
    "PitchDown", // 95
    "UnisonVoices", // 96
    "UnisonDetune", // 97
    "RM2", // 98
    "FmAmount", // 99
    "BassAmount", // 100
    "MidAmount", // 101
    "HighAmount", // 102
    "DumpExpand", // 103
    "DistortionOnOff", // 104
    "Distortion", // 105
    "DistortionType", // 106
    "DistortionLoudness", // 107
    "DistortionInterpMode", // 108
    "DynShaper", // 109
    "DynShaperInvert", // 110
    "DynShaperType", // 111
    "DynShaperMode", // 112
    "DynShaperPosNegBoth", // 113
    "Quantization", // 114
    "SampleRate", // 115
    "Gate", // 116
    "FilterOnOff", // 117
    "FilterInputDrive", // 118
    "FilterType", // 119
    "FilterCutoff", // 120
    "FilterResonance", // 121
    "FilterMode1", // 122
    "FilterMode2", // 123
    "FilterTransition", // 124
    "ModulationOnOff", // 125
    "RingModulationAmount", // 126
    "RingModulationFrequency", // 127
    "RingModulationWaveForm", // 128
    "PhaserDepth", // 129
    "PhaserFeedback", // 130
    "PhaserRate", // 131
    "PhaserTempoSync", // 132
    "TempoDelayAmount", // 133
    "TempoDelayFeedback", // 134
    "TempoDelayDump", // 135
    "TempoDelaySpread", // 136
    "BypassFX", // 137
    "LimiterMode", // 138
    "Pan", // 139
    "Saturation", // 140
    "DryWet", // 141
    "Volume", // 142
    "LimiterLevel", // 143
    "Reserved_00", // 144
    "Reserved_01", // 145
    "Reserved_02", // 146
    "Reserved_03", // 147
    "Reserved_04", // 148
    "Reserved_05", // 149
    "Reserved_06", // 150
    "Reserved_07", // 151
    "Reserved_08", // 152
    "Reserved_09", // 153
    "Reserved_10", // 154
    "Reserved_11", // 155
    "Reserved_12", // 156
};

// Indexed by tag: each used tag's field path in the record.
const char* const kCodeNames[Synth::kNumUsedParams] = {
    "osc1params.onOff", // 0
    "osc1params.waveform", // 1
    "osc1params.startPhase", // 2
    "osc1params.freq", // 3
    "osc1params.volume", // 4
    "osc1params.saturation", // 5
    "osc1params.pan", // 6
    "osc1params.pitch", // 7
    "osc1params.filterBalance", // 8
    "osc1params.filterCutOff", // 9
    "osc1params.filterResonance", // 10
    "osc1params.filterTypeL", // 11
    "osc1params.filterTypeR", // 12
    "osc1params.lfoFreq", // 13
    "osc1params.lfoLinkAll", // 14
    "osc1params.lfoTempoSync", // 15
    "osc1params.lfoMode", // 16
    "osc1params.lfoToVolume", // 17
    "osc1params.lfoWaveWidth", // 18
    "osc1params.lfoToFreq", // 19
    "osc1params.lfoToFilter", // 20
    "osc1params.lfoToPan", // 21
    "osc2params.onOff", // 22
    "osc2params.waveform", // 23
    "osc2params.startPhase", // 24
    "osc2params.freq", // 25
    "osc2params.volume", // 26
    "osc2params.saturation", // 27
    "osc2params.pan", // 28
    "osc2params.pitch", // 29
    "osc2params.filterBalance", // 30
    "osc2params.filterCutOff", // 31
    "osc2params.filterResonance", // 32
    "osc2params.filterTypeL", // 33
    "osc2params.filterTypeR", // 34
    "osc2params.lfoFreq", // 35
    "osc2params.lfoLinkAll", // 36
    "osc2params.lfoTempoSync", // 37
    "osc2params.lfoMode", // 38
    "osc2params.lfoToVolume", // 39
    "osc2params.lfoWaveWidth", // 40
    "osc2params.lfoToFreq", // 41
    "osc2params.lfoToFilter", // 42
    "osc2params.lfoToPan", // 43
    "osc3params.onOff", // 44
    "osc3params.waveform", // 45
    "osc3params.startPhase", // 46
    "osc3params.freq", // 47
    "osc3params.volume", // 48
    "osc3params.saturation", // 49
    "osc3params.pan", // 50
    "osc3params.pitch", // 51
    "osc3params.filterBalance", // 52
    "osc3params.filterCutOff", // 53
    "osc3params.filterResonance", // 54
    "osc3params.filterTypeL", // 55
    "osc3params.filterTypeR", // 56
    "osc3params.lfoFreq", // 57
    "osc3params.lfoLinkAll", // 58
    "osc3params.lfoTempoSync", // 59
    "osc3params.lfoMode", // 60
    "osc3params.lfoToVolume", // 61
    "osc3params.lfoWaveWidth", // 62
    "osc3params.lfoToFreq", // 63
    "osc3params.lfoToFilter", // 64
    "osc3params.lfoToPan", // 65
    "volumeEnv.attack", // 66
    "volumeEnv.decay", // 67
    "volumeEnv.sustain", // 68
    "volumeEnv.release", // 69
    "volumeEnv.duration", // 70
    "volumeEnv.velocity", // 71
    "volumeEnv.amount", // 72
    "filterEnv.attack", // 73
    "filterEnv.decay", // 74
    "filterEnv.sustain", // 75
    "filterEnv.release", // 76
    "filterEnv.duration", // 77
    "filterEnv.velocity", // 78
    "filterEnv.amount", // 79
    "filterEnvToDistortion", // 80
    "filterEnvToDynShaper", // 81
    "adsrShape", // 82
    "bassLayerAmount", // 83
    "bassLayerSolo", // 84
    "bassLayerToFilter", // 85
    "bassLayerToFm", // 86
    "bassLayerClick", // 87
    "globalTranspose", // 88
    "kickTransposeMode", // 89
    "pitchBendRange", // 90
    "pitchOnOff", // 91
    "pitchAmount", // 92
    "pitchDuration", // 93
    "pitchPower", // 94
    "pitchDown", // 95
    "unisonVoices", // 96
    "unisonDetune", // 97
    "fm.rmOsc2", // 98
    "fmAmount", // 99
    "bassAmount", // 100
    "midAmount", // 101
    "highAmount", // 102
    "dumpExpand", // 103
    "distortionOnOff", // 104
    "distortion", // 105
    "distortionType", // 106
    "distortionMode", // 107
    "distortionInterpMode", // 108
    "dynShaper", // 109
    "dynShaperInvert", // 110
    "dynShaperType", // 111
    "dynShaperMode", // 112
    "dynShaperPosNegBoth", // 113
    "quantization", // 114
    "sampleRate", // 115
    "gate", // 116
    "filterOnOff", // 117
    "filterInputDrive", // 118
    "filterType", // 119
    "filterCutoff", // 120
    "filterRezo", // 121
    "filterMode1", // 122
    "filterMode2", // 123
    "filterTransition", // 124
    "modulationOnOff", // 125
    "ringMod.amount", // 126
    "ringMod.frequency", // 127
    "ringMod.waveform", // 128
    "phaser.depth", // 129
    "phaser.feedback", // 130
    "phaser.rate", // 131
    "phaser.tempoSync", // 132
    "tempoDelayAmount", // 133
    "tempoDelayFeedback", // 134
    "tempoDelayDump", // 135
    "tempoDelaySpread", // 136
    "bypassFX", // 137
    "limiterMode", // 138
    "outPan", // 139
    "outSaturation", // 140
    "dryWet", // 141
    "outVolume", // 142
    "limiterLevel", // 143
};

// The default program's oscillators: gently detuned sine layers.
struct DefaultOscillator {
    double freq;
    Types::eOscFilterType rightFilter;
};

constexpr DefaultOscillator kDefaultOscillators[3] = {
    {.freq = 0.5, .rightFilter = Types::kOscFilterButterworthHP},
    {.freq = 0.55, .rightFilter = Types::kOscFilterPaulKellettHP},
    {.freq = 0.45, .rightFilter = Types::kOscFilterButterworthHP},
};
constexpr double kDefaultOscVolume = 0.3;
constexpr double kDefaultLfoRate = 0.05;

// Display value = (stored - offset) * scale. Oscillator tags are given as
// oscillator 1's and serve all three.
struct DisplayLaw {
    int tag;
    double offset;
    double scale;
};

constexpr DisplayLaw kDisplayLaws[] = {
    {Synth::kOscFreq1, 0.5, 2.0},
    {Synth::kOscPan1, 0.5, 1.0},
    {Synth::kOscPitch1, 0.5, 24.0},
    {Synth::kOscModFrequency1, 0.0, 20.0},
    {Synth::kOsc1LfoWaveWidth, 0.0, 100.0},
    {Synth::kEnvDuration, 0.0, ADSR::kMaxDuration},
    {Synth::kFilterDuration, 0.0, ADSR::kMaxDuration},
    {Synth::kRingModulationFrequency, 0.0, RingModulatorConst::kMaxRingRate},
    {Synth::kPhaserRate, 0.0, PhaserConst::kMaxPhaserRate},
    {Synth::kPan, 0.5, 1.0},
};

// Oscillator filter cutoffs are stored on the law 20 * 1000^c Hz.
constexpr double kOscCutoffMinHz = 20.0;
constexpr double kOscCutoffRatio = 1000.0;

constexpr int kOscTags = Synth::kOsc2OnOff - Synth::kOsc1OnOff;

} // namespace

SynthProgram::SynthProgram()
    : mProgramName("Basic Bass Drum")
    , mDescription("Electronic Drums - Deep, gently detuned sine layers with a rounded punch and falling pitch.")
{
    initParamMap();
    KXSynthProgram& p = mProgram;
    p.init();
    p.filterMode1 = FilterUti::getFilterModeSel(Types::kFilterRbjLowPass);
    p.filterMode2 = FilterUti::getFilterModeSel(Types::kFilterChebyshevHighPass12);
    KXSynthProgram::OscProgram* oscs[3] = {&p.osc1params, &p.osc2params, &p.osc3params};
    for (int i = 0; i < 3; ++i) {
        KXSynthProgram::OscProgram& o = *oscs[i];
        o.onOff = 1.0;
        o.freq = kDefaultOscillators[i].freq;
        o.volume = kDefaultOscVolume;
        o.filterTypeR = OscFilterBank::getFilterTypeSel(kDefaultOscillators[i].rightFilter);
        o.lfoFreq = kDefaultLfoRate;
    }
    p.pitchAmount = 0.4;
    p.pitchDuration = 0.15;
    p.pitchPower = 0.7;
    p.pitchDown = 0.0;
    p.unisonVoices = 0.0;
    p.unisonDetune = 0.0;
    p.fm.rmOsc2 = 0.0;
    p.fmAmount = 0.0;
}

void SynthProgram::initParamMap()
{
    mParamMap.clear();
    mParamMap.reserve(Synth::kNumParams);
    auto append = [this](int tag) {
        mParamMap.push_back({0.0, kFileKeys[tag], static_cast<Synth::eParameterTags>(tag)});
    };
    for (int k = 0; k < kOscTags; ++k)
        for (int osc = 0; osc < 3; ++osc)
            append(osc * kOscTags + k);
    for (int tag = 3 * kOscTags; tag < Synth::kNumParams; ++tag)
        append(tag);
}

const char* SynthProgram::getParameterNameText(Synth::eParameterTags tag) const
{
    for (const Parameter& p : mParamMap)
        if (p.tag == tag)
            return p.name.c_str();
    return nullptr;
}

Synth::eParameterTags SynthProgram::getParameterTag(const std::string& name) const
{
    for (const Parameter& p : mParamMap)
        if (p.name == name)
            return p.tag;
    return Synth::kNumParams;
}

const char* SynthProgram::getParameterCodeName(Synth::eParameterTags tag) const
{
    // Unsigned, so negative values count as out of range too.
    const unsigned index = static_cast<unsigned>(tag);
    return index < static_cast<unsigned>(Synth::kNumUsedParams) ? kCodeNames[index] : "Unknown";
}

void SynthProgram::setProgramName(const char* name)
{
    if (name != nullptr)
        mProgramName = name;
}

void SynthProgram::setDescription(const char* description)
{
    if (description != nullptr)
        mDescription = description;
}

double SynthProgram::getParameterValue(Synth::eParameterTags tag, bool normalized) const
{
    const double* field = mProgram.getParamField(tag);
    if (field == nullptr)
        return 0.0;
    const double v = *field;
    if (normalized)
        return v;
    const int law = tag < 3 * kOscTags ? tag % kOscTags : tag;
    if (law == Synth::kOscFilterCutoff1) {
        const double c = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
        return kOscCutoffMinHz * std::pow(kOscCutoffRatio, c);
    }
    for (const DisplayLaw& d : kDisplayLaws)
        if (d.tag == law)
            return (v - d.offset) * d.scale;
    return v;
}

void SynthProgram::setParameterValue(Synth::eParameterTags tag, double value)
{
    storeLimited(mProgram, tag, value);
}

void SynthProgram::storeLimited(KXSynthProgram& record, Synth::eParameterTags tag, double value)
{
    double* field = record.getParamField(tag);
    if (field == nullptr)
        return;
    // NaN would pass both limits, and selectors later round it to an int.
    if (!std::isfinite(value))
        value = 0.0;
    value = std::min(value, 1.0);
    value = std::max(value, 0.0);
    *field = value;
}

int SynthProgram::distortionTypeIndex(double v)
{
    if (!std::isfinite(v))
        return -1;
    // Values this far out name no type either way; the limits keep the
    // conversion to int defined.
    v = std::clamp(v, -1.0, 2.0);
    return static_cast<int>(std::floor(Distortion::kNumTypes * v + 0.5));
}

std::vector<double> SynthProgram::getDataVector(const Distortion& distortion) const
{
    const double v = getParameterValue(Synth::kDistortionType, true);
    // A negative or unreadable selector means type 0; 1 means type 42,
    // which the unit answers with the Linear curve.
    const int type = std::isnan(v) || v < 0.0 ? 0 : distortionTypeIndex(std::min(v, 1.0));
    std::vector<double> data = distortion.getDataVector(type);
    data.reserve(data.size() + Synth::kNumParams);
    for (int tag = 0; tag < Synth::kNumParams; ++tag)
        data.push_back(getParameterValue(static_cast<Synth::eParameterTags>(tag), true));
    return data;
}

void SynthProgram::saveWdlProgram(std::FILE* file) const
{
    if (file == nullptr)
        return;
    std::fprintf(file, "  // %s\n", mProgramName.c_str());
    std::fprintf(file, "  MakePreset(\"%s\",\n", mProgramName.c_str());
    char number[64];
    for (int tag = 0; tag < Synth::kNumParams; ++tag) {
        const auto t = static_cast<Synth::eParameterTags>(tag);
        NumberText::formatFixed(number, sizeof number, getParameterValue(t, true), 4);
        const bool last = tag == Synth::kNumParams - 1;
        std::fprintf(file, "    %s%s // %s\n", number, last ? "" : ",", getParameterNameText(t));
    }
    std::fprintf(file, "    );\n\n");
}

} // namespace Kraxwerke
