#include "KXSynthProgram.h"

#include "ADSR.h"
#include "OscFilterBank.h"
#include "ParameterTags.h"
#include "SoftClipper.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace Kraxwerke {

namespace {

using Osc = KXSynthProgram::OscProgram;
using Record = KXSynthProgram;

// Where a tag's field lives (byte offset in its block) and its default.
struct FieldRow {
    int tag;
    std::size_t offset;
    double value;
};

// Oscillator 1's tags name the fields of every oscillator block. A block on
// its own starts switched on; the record switches oscillators 2 and 3 off.
constexpr FieldRow kOscFields[] = {
    {Synth::kOsc1OnOff, offsetof(Osc, onOff), 1.0},
    {Synth::kOscWaveform1, offsetof(Osc, waveform), 0.0},
    {Synth::kOscPhase1, offsetof(Osc, startPhase), 0.5},
    {Synth::kOscFreq1, offsetof(Osc, freq), 0.5},
    {Synth::kOscVolume1, offsetof(Osc, volume), 1.0},
    {Synth::kOscSat1, offsetof(Osc, saturation), 0.0},
    {Synth::kOscPan1, offsetof(Osc, pan), 0.5},
    {Synth::kOscPitch1, offsetof(Osc, pitch), 0.5},
    {Synth::kOscFilterType1, offsetof(Osc, filterBalance), 0.0},
    {Synth::kOscFilterCutoff1, offsetof(Osc, filterCutOff), 1.0},
    {Synth::kOscFilterResonance1, offsetof(Osc, filterResonance), 0.0},
    {Synth::kOscFilterType1Left, offsetof(Osc, filterTypeL), OscFilterBank::getFilterTypeSel(Types::kOscFilterPaulKellettLP)},
    {Synth::kOscFilterType1Right, offsetof(Osc, filterTypeR), OscFilterBank::getFilterTypeSel(Types::kOscFilterButterworthHP)},
    {Synth::kOscModFrequency1, offsetof(Osc, lfoFreq), 0.0},
    {Synth::kOsc1LfoLinkAll, offsetof(Osc, lfoLinkAll), 0.0},
    {Synth::kOsc1LfoTempoSync, offsetof(Osc, lfoTempoSync), 0.0},
    {Synth::kOsc1LfoMode, offsetof(Osc, lfoMode), 0.0},
    {Synth::kOscLfoVolumeAmount1, offsetof(Osc, lfoToVolume), 0.0},
    {Synth::kOsc1LfoWaveWidth, offsetof(Osc, lfoWaveWidth), 0.0},
    {Synth::kOscFreqModAmount1, offsetof(Osc, lfoToFreq), 0.0},
    {Synth::kOscFiltModAmount1, offsetof(Osc, lfoToFilter), 0.0},
    {Synth::kOscLfoPanAmount1, offsetof(Osc, lfoToPan), 0.0},
};

// Every tag after the oscillators; offsets in the whole record.
constexpr FieldRow kRecordFields[] = {
    {Synth::kEnvAttack, offsetof(Record, volumeEnv.attack), ADSR::kDefaultAttack},
    {Synth::kEnvDecay, offsetof(Record, volumeEnv.decay), ADSR::kDefaultDecay},
    {Synth::kEnvSustain, offsetof(Record, volumeEnv.sustain), ADSR::kDefaultSustain},
    {Synth::kEnvRelease, offsetof(Record, volumeEnv.release), ADSR::kDefaultRelease},
    {Synth::kEnvDuration, offsetof(Record, volumeEnv.duration), ADSR::kDefaultDuration},
    {Synth::kEnvVelocity, offsetof(Record, volumeEnv.velocity), 1.0},
    {Synth::kEnvAmount, offsetof(Record, volumeEnv.amount), 1.0},
    {Synth::kFilterAttack, offsetof(Record, filterEnv.attack), ADSR::kDefaultAttack},
    {Synth::kFilterDecay, offsetof(Record, filterEnv.decay), ADSR::kDefaultDecay},
    {Synth::kFilterSustain, offsetof(Record, filterEnv.sustain), ADSR::kDefaultSustain},
    {Synth::kFilterRelease, offsetof(Record, filterEnv.release), ADSR::kDefaultRelease},
    {Synth::kFilterDuration, offsetof(Record, filterEnv.duration), ADSR::kDefaultDuration},
    {Synth::kFilterEnvVelocity, offsetof(Record, filterEnv.velocity), 1.0},
    {Synth::kFilterEnvAmount, offsetof(Record, filterEnv.amount), 1.0},
    {Synth::kFilterEnvToDistortion, offsetof(Record, filterEnvToDistortion), 0.0},
    {Synth::kFilterEnvToDynShaper, offsetof(Record, filterEnvToDynShaper), 0.0},
    {Synth::kAdsrShape, offsetof(Record, adsrShape), ADSR::kDefaultShape},
    {Synth::kBassLayerAmount, offsetof(Record, bassLayerAmount), 0.0},
    {Synth::kBassLayerSolo, offsetof(Record, bassLayerSolo), 0.0},
    {Synth::kBassLayerToFilter, offsetof(Record, bassLayerToFilter), 0.0},
    {Synth::kBassLayerToFm, offsetof(Record, bassLayerToFm), 0.0},
    {Synth::kBassLayerClick, offsetof(Record, bassLayerClick), 0.0},
    {Synth::kGlobalTranspose, offsetof(Record, globalTranspose), 0.5},
    {Synth::kNoteTransposeMode, offsetof(Record, kickTransposeMode), 5.0 / 14.0}, // note mode 5 of 15
    {Synth::kPitchBendRange, offsetof(Record, pitchBendRange), 1.0 / 6.0},        // step 1 of 7: two semitones
    {Synth::kPitchOnOff, offsetof(Record, pitchOnOff), 1.0},
    {Synth::kPitchAmount, offsetof(Record, pitchAmount), 0.0},
    {Synth::kPitchDuration, offsetof(Record, pitchDuration), 0.0},
    {Synth::kPitchPower, offsetof(Record, pitchPower), 0.0},
    {Synth::kPitchDown, offsetof(Record, pitchDown), 0.0},
    {Synth::kUnisonVoices, offsetof(Record, unisonVoices), 0.0},
    {Synth::kUnisonDetune, offsetof(Record, unisonDetune), 0.125},
    {Synth::kRM2, offsetof(Record, fm.rmOsc2), 0.0},
    {Synth::kFmAmount, offsetof(Record, fmAmount), 0.0},
    {Synth::kBassAmount, offsetof(Record, bassAmount), 0.5},
    {Synth::kMidAmount, offsetof(Record, midAmount), 0.5},
    {Synth::kHighAmount, offsetof(Record, highAmount), 0.5},
    {Synth::kDumpExpand, offsetof(Record, dumpExpand), 0.5},
    {Synth::kDistortionOnOff, offsetof(Record, distortionProgram.distortionOnOff), 1.0},
    {Synth::kDistortion, offsetof(Record, distortionProgram.distortion), 0.0},
    {Synth::kDistortionType, offsetof(Record, distortionProgram.distortionType), 0.0},
    {Synth::kDistortionLoudness, offsetof(Record, distortionProgram.distortionMode), 0.5},
    {Synth::kDistortionInterpMode, offsetof(Record, distortionProgram.distortionInterpMode), 1.0},
    {Synth::kDynShaper, offsetof(Record, dynamicShaperProgram.dynShaper), 0.0},
    {Synth::kDynShaperInvert, offsetof(Record, dynamicShaperProgram.dynShaperInvert), 0.0},
    {Synth::kDynShaperType, offsetof(Record, dynamicShaperProgram.dynShaperType), 0.0},
    {Synth::kDynShaperMode, offsetof(Record, dynamicShaperProgram.dynShaperMode), 0.0},
    {Synth::kDynShaperPosNegBoth, offsetof(Record, dynamicShaperProgram.dynShaperPosNegBoth), 0.0},
    {Synth::kQuantization, offsetof(Record, quantization), 1.0},
    {Synth::kSampleRate, offsetof(Record, sampleRate), 1.0},
    {Synth::kGate, offsetof(Record, gate), 0.0},
    {Synth::kFilterOnOff, offsetof(Record, filterOnOff), 1.0},
    {Synth::kFilterInputDrive, offsetof(Record, filterInputDrive), 0.0},
    {Synth::kFilterType, offsetof(Record, filterType), 0.0},
    {Synth::kFilterCutoff, offsetof(Record, filterCutoff), 21000.0},
    {Synth::kFilterResonance, offsetof(Record, filterRezo), 0.0},
    {Synth::kFilterMode1, offsetof(Record, filterMode1), 0.0},
    {Synth::kFilterMode2, offsetof(Record, filterMode2), 0.0},
    {Synth::kFilterTransition, offsetof(Record, filterTransition), 1.0},
    {Synth::kModulationOnOff, offsetof(Record, modulationOnOff), 0.0},
    {Synth::kRingModulationAmount, offsetof(Record, ringMod.amount), 0.0},
    {Synth::kRingModulationFrequency, offsetof(Record, ringMod.frequency), 0.0},
    {Synth::kRingModulationWaveForm, offsetof(Record, ringMod.waveform), 0.0},
    {Synth::kPhaserDepth, offsetof(Record, phaser.depth), 0.0},
    {Synth::kPhaserFeedback, offsetof(Record, phaser.feedback), 0.0},
    {Synth::kPhaserRate, offsetof(Record, phaser.rate), 0.0},
    {Synth::kPhaserTempoSync, offsetof(Record, phaser.tempoSync), 0.0},
    {Synth::kTempoDelayAmount, offsetof(Record, tempoDelayAmount), 0.0},
    {Synth::kTempoDelayFeedback, offsetof(Record, tempoDelayFeedback), 0.0},
    {Synth::kTempoDelayDump, offsetof(Record, tempoDelayDump), 1.0},
    {Synth::kTempoDelaySpread, offsetof(Record, tempoDelaySpread), 0.5},
    {Synth::kBypassFX, offsetof(Record, bypassFX), 0.0},
    {Synth::kLimiterMode, offsetof(Record, limiterMode), SoftClipper::kDefaultMode},
    {Synth::kPan, offsetof(Record, outPan), 0.5},
    {Synth::kSaturation, offsetof(Record, outSaturation), 0.0},
    {Synth::kDryWet, offsetof(Record, dryWet), 1.0},
    // Copied literals: pow(10, dB / 20) does not always give these doubles.
    {Synth::kVolume, offsetof(Record, outVolume), 0.7079457843841379},       // -3 dB
    {Synth::kLimiterLevel, offsetof(Record, limiterLevel), 0.7943282347242815}, // -2 dB
};

constexpr int kNumOscBlocks = 3;
constexpr int kOscTags = Synth::kOsc2OnOff - Synth::kOsc1OnOff;
static_assert(std::size(kOscFields) == kOscTags);
static_assert(kNumOscBlocks * kOscTags + std::size(kRecordFields) == Synth::kNumUsedParams);

constexpr std::size_t kNoField = ~std::size_t{0};

// Record offset of each tag's field, built from the two tables.
constexpr std::array<std::size_t, Synth::kNumUsedParams> kOffsetByTag = [] {
    std::array<std::size_t, Synth::kNumUsedParams> offsets{};
    offsets.fill(kNoField);
    for (int block = 0; block < kNumOscBlocks; ++block)
        for (const FieldRow& row : kOscFields)
            offsets[static_cast<std::size_t>(block * kOscTags + row.tag)]
                = offsetof(Record, osc1params) + static_cast<std::size_t>(block) * sizeof(Osc) + row.offset;
    for (const FieldRow& row : kRecordFields)
        offsets[static_cast<std::size_t>(row.tag)] = row.offset;
    return offsets;
}();
static_assert(std::ranges::find(kOffsetByTag, kNoField) == kOffsetByTag.end(), "every tag has a row");

double& fieldAt(void* block, std::size_t offset)
{
    return *reinterpret_cast<double*>(static_cast<unsigned char*>(block) + offset);
}

// Writes the defaults of the rows inside one block, which sits at
// blockOffset in the record (or is the record itself, at 0).
template <class Block>
void initBlock(Block& block, std::size_t blockOffset)
{
    for (const FieldRow& row : kRecordFields)
        if (row.offset >= blockOffset && row.offset < blockOffset + sizeof(Block))
            fieldAt(&block, row.offset - blockOffset) = row.value;
}

} // namespace

void KXSynthProgram::OscProgram::init()
{
    for (const FieldRow& row : kOscFields)
        fieldAt(this, row.offset) = row.value;
}

double* KXSynthProgram::OscProgram::getParamField(int k)
{
    for (const FieldRow& row : kOscFields)
        if (row.tag == k)
            return &fieldAt(this, row.offset);
    return nullptr;
}

void KXSynthProgram::EnvelopeProgram::init()
{
    // Both envelopes start from the same defaults.
    initBlock(*this, offsetof(Record, volumeEnv));
}

void KXSynthProgram::DistortionProgram::init()
{
    initBlock(*this, offsetof(Record, distortionProgram));
}

void KXSynthProgram::DynamicShaperProgram::init()
{
    initBlock(*this, offsetof(Record, dynamicShaperProgram));
}

void KXSynthProgram::init()
{
    osc1params.init();
    osc2params.init();
    osc3params.init();
    osc2params.onOff = 0.0;
    osc3params.onOff = 0.0;
    initBlock(*this, 0);
    for (double& s : spare)
        s = 0.0;
    transposeFactor = 1.0;
}

double* KXSynthProgram::getParamField(int tag)
{
    if (tag < 0 || tag >= Synth::kNumUsedParams)
        return nullptr;
    return &fieldAt(this, kOffsetByTag[static_cast<std::size_t>(tag)]);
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
