/*
 * Holds one program as a record of doubles and gives access to it by tag, by file key and in
 * display units. The constructor fills the key map, then resets the record and lays the default
 * program over it. Reads and writes by tag go through the record's getParamField, whose null
 * result marks a tag without a field; writes by tag are held to 0..1 on the way in. The two
 * exporters, a data vector and a source snippet, read stored values in ascending tag order, so the
 * tag layout is part of their output.
 */
#include "SynthProgram.h"

#include "ADSR.h"
#include "Distortion.h"
#include "FilterUti.h"
#include "NumberText.h"
#include "OscFilterBank.h"
#include "Phaser.h"
#include "ProgramFields.h"
#include "RingModulator.h"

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

// The default program's oscillators: gently detuned sine layers.
struct DefaultOscillator {
    // Stored form, with 0.5 as the centre: by the OscFreq1 display law 0.55 shows as (0.55 - 0.5)
    // * 2 = 0.1 and 0.45 as -0.1.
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

// A tag without an entry is displayed as stored. The oscillator filter cutoffs are absent because
// their law is exponential, and getParameterValue handles it before searching here. Example: a
// stored OscPitch1 of 0.75 gives (0.75 - 0.5) * 24 = 6.
constexpr DisplayLaw kDisplayLaws[] = {
    {Synth::kOscFreq1, 0.5, 2.0},
    {Synth::kOscPan1, 0.5, 1.0},
    {Synth::kOscPitch1, 0.5, 24.0},
    {Synth::kOscModFrequency1, 0.0, 20.0},
    {Synth::kOsc1LfoWaveWidth, 0.0, 100.0},
    {Synth::kEnvDuration, 0.0, ADSR::kMaxDuration},
    {Synth::kFilterDuration, 0.0, ADSR::kMaxDuration},
    {Synth::kRingModulationFrequency, 0.0, RingModulator::kMaxRingRate},
    {Synth::kPhaserRate, 0.0, Phaser::kMaxPhaserRate},
    {Synth::kPan, 0.5, 1.0},
};

// Oscillator filter cutoffs are stored on the law 20 * 1000^c Hz.
constexpr double kOscCutoffMinHz = 20.0;
// With c held to 0..1 the cutoff runs from 20 to 20000 Hz; c = 0.5 gives 20 * sqrt(1000), about
// 632 Hz.
constexpr double kOscCutoffRatio = 1000.0;

// Tags per oscillator, 22 by the key table. The three blocks must keep the same inner order, since
// the code moves between them by adding this or taking the remainder; 3 * 22 = 66 is the first tag
// after the oscillators.
constexpr int kOscTags = Synth::kOsc2OnOff - Synth::kOsc1OnOff;

} // namespace

SynthProgram::SynthProgram()
    : mProgramName("Basic Bass Drum")
    , mDescription("Electronic Drums - Deep, gently detuned sine layers with a rounded punch and falling pitch.")
{
    initParamMap();
    KXSynthProgram& p = mProgram;
    // The reset comes before the assignments below, which it would otherwise overwrite; fields not
    // named here keep the values it sets.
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
    // Emptying first keeps a repeated call from doubling the entries. It also destroys the key
    // strings, and with them any pointer handed out by getParameterNameText.
    mParamMap.clear();
    mParamMap.reserve(Synth::kNumParams);
    auto append = [this](int tag) {
        mParamMap.push_back({0.0, kFileKeys[tag], static_cast<Synth::eParameterTags>(tag)});
    };
    // The inner loop runs over the oscillators, so the entries come out as tags 0, 22, 44, 1, 23,
    // 45 and so on up to 21, 43, 65. Position in the map therefore differs from the tag, which is
    // why lookups compare the stored tag.
    for (int k = 0; k < kOscTags; ++k)
        for (int osc = 0; osc < 3; ++osc)
            append(osc * kOscTags + k);
    for (int tag = 3 * kOscTags; tag < Synth::kNumParams; ++tag)
        append(tag);
}

// Searches the map rather than indexing kFileKeys, so an out-of-range tag ends in null instead of
// a read past the table.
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
    return index < static_cast<unsigned>(Synth::kNumUsedParams) ? Synth::kCodeNames[index] : "Unknown";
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
    // Null for a tag without a field, such as the reserved ones from 144 on; they read as 0.0 in
    // both forms.
    const double* field = mProgram.getParamField(tag);
    if (field == nullptr)
        return 0.0;
    const double v = *field;
    if (normalized)
        return v;
    // Folds the three oscillator blocks onto the first: OscFreq2, tag 25, becomes 25 % 22 = 3,
    // OscFreq1. Tags from 66 on must stay as they are; without the test Pan, 139, would become 7
    // and take the law of OscPitch1.
    const int law = tag < 3 * kOscTags ? tag % kOscTags : tag;
    if (law == Synth::kOscFilterCutoff1) {
        // std::clamp hands NaN back unchanged and pow would carry it into the result, so a value
        // that is not finite counts as 0 and shows as 20 Hz.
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

// Static and given its record, so the same limits can serve a record other than this object's own.
// Example: 1.7 is stored as 1 and -0.2 as 0, but infinity becomes 0, not 1, because the finite
// test comes before the limits.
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

// Rounds to the nearest index: 0.5 gives floor(21 + 0.5) = 21 and 1 gives 42. Results are not held
// to the range of types, as -1 gives -42 and 2 or more gives 84, so a caller has to limit v first
// or check the index.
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
    // The curve comes first and its length is set by the distortion unit, so a reader finds tag t
    // at data.size() - 157 + t. Tags 144 to 156 add 0.0 each, which keeps that tail at a fixed
    // length.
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
        // Each line ends in a comment holding the key, so the comma has to stand before it; the
        // last argument takes none. A stored 0.15 is written as 0.1500, then the comma, then the
        // key.
        const bool last = tag == Synth::kNumParams - 1;
        std::fprintf(file, "    %s%s // %s\n", number, last ? "" : ",", getParameterNameText(t));
    }
    std::fprintf(file, "    );\n\n");
}

} // namespace Kraxwerke
