/*
 * Ties each parameter tag to a double in the program record and builds the matching text names at
 * compile time. Oscillator rows are written once and repeated for three blocks, while the other
 * rows give their place in the whole record directly. forEachField joins both tables into one
 * walk, and whatever needs a value per tag is made by passing it a visitor. The names are made in
 * two walks, first to count the bytes and then to write them, after which kCodeNames points into
 * the finished text. The static_asserts tie the row counts to the tag numbering, so a new tag
 * needs its row here before the code compiles.
 */
#pragma once

// The one table of the program record's tagged fields: tag, code name,
// place and default. The record's init and field lookup, the program files
// and the factory programs all read it.

#include "ADSR.h"
#include "KXSynthProgram.h"
#include "OscFilterBank.h"
#include "ParameterTags.h"
#include "SoftClipper.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace Kraxwerke::ProgramFields {

using Osc = KXSynthProgram::OscProgram;
using Record = KXSynthProgram;

// A tag's field: its code name (the field's name in program text), where
// it lives (byte offset in its block) and its default.
struct FieldRow {
    // In kOscFields this is oscillator 1's tag, which forEachField shifts for the other two
    // oscillators. In kRecordFields it is the final tag.
    int tag;
    // Holds the field's part only. For an oscillator row the block's name and a dot are still
    // missing, and kCodeNameText adds them.
    const char* name;
    // Counted from the start of one oscillator for kOscFields and from the start of the record for
    // kRecordFields. It means nothing without the table it came from, so add the block's offset
    // before using it on a record.
    std::size_t offset;
    // Goes into the field unscaled, so it must be in the unit the field stores: filterCutoff takes
    // 21000.0 in Hz, but an oscillator's filterCutOff takes a normalised 1.0. Stepped parameters
    // count from 0 and divide by the number of steps less one, so step 1 of 7 is 1.0 / 6.0 and
    // mode 5 of 15 is 5.0 / 14.0.
    double value;
};

// Oscillator 1's tags name the fields of every oscillator block, whose code
// names take the block's name in front. A block on
// its own starts switched on; the record switches oscillators 2 and 3 off.
inline constexpr FieldRow kOscFields[] = {
    {Synth::kOsc1OnOff, "onOff", offsetof(Osc, onOff), 1.0},
    {Synth::kOscWaveform1, "waveform", offsetof(Osc, waveform), 0.0},
    {Synth::kOscPhase1, "startPhase", offsetof(Osc, startPhase), 0.5},
    {Synth::kOscFreq1, "freq", offsetof(Osc, freq), 0.5},
    {Synth::kOscVolume1, "volume", offsetof(Osc, volume), 1.0},
    {Synth::kOscSat1, "saturation", offsetof(Osc, saturation), 0.0},
    {Synth::kOscPan1, "pan", offsetof(Osc, pan), 0.5},
    {Synth::kOscPitch1, "pitch", offsetof(Osc, pitch), 0.5},
    {Synth::kOscFilterType1, "filterBalance", offsetof(Osc, filterBalance), 0.0},
    {Synth::kOscFilterCutoff1, "filterCutOff", offsetof(Osc, filterCutOff), 1.0},
    {Synth::kOscFilterResonance1, "filterResonance", offsetof(Osc, filterResonance), 0.0},
    {Synth::kOscFilterType1Left, "filterTypeL", offsetof(Osc, filterTypeL), OscFilterBank::getFilterTypeSel(Types::kOscFilterPaulKellettLP)},
    {Synth::kOscFilterType1Right, "filterTypeR", offsetof(Osc, filterTypeR), OscFilterBank::getFilterTypeSel(Types::kOscFilterButterworthHP)},
    {Synth::kOscModFrequency1, "lfoFreq", offsetof(Osc, lfoFreq), 0.0},
    {Synth::kOsc1LfoLinkAll, "lfoLinkAll", offsetof(Osc, lfoLinkAll), 0.0},
    {Synth::kOsc1LfoTempoSync, "lfoTempoSync", offsetof(Osc, lfoTempoSync), 0.0},
    {Synth::kOsc1LfoMode, "lfoMode", offsetof(Osc, lfoMode), 0.0},
    {Synth::kOscLfoVolumeAmount1, "lfoToVolume", offsetof(Osc, lfoToVolume), 0.0},
    {Synth::kOsc1LfoWaveWidth, "lfoWaveWidth", offsetof(Osc, lfoWaveWidth), 0.0},
    {Synth::kOscFreqModAmount1, "lfoToFreq", offsetof(Osc, lfoToFreq), 0.0},
    {Synth::kOscFiltModAmount1, "lfoToFilter", offsetof(Osc, lfoToFilter), 0.0},
    {Synth::kOscLfoPanAmount1, "lfoToPan", offsetof(Osc, lfoToPan), 0.0},
};

// Every tag after the oscillators; offsets in the whole record.
inline constexpr FieldRow kRecordFields[] = {
    {Synth::kEnvAttack, "volumeEnv.attack", offsetof(Record, volumeEnv.attack), ADSR::kDefaultAttack},
    {Synth::kEnvDecay, "volumeEnv.decay", offsetof(Record, volumeEnv.decay), ADSR::kDefaultDecay},
    {Synth::kEnvSustain, "volumeEnv.sustain", offsetof(Record, volumeEnv.sustain), ADSR::kDefaultSustain},
    {Synth::kEnvRelease, "volumeEnv.release", offsetof(Record, volumeEnv.release), ADSR::kDefaultRelease},
    {Synth::kEnvDuration, "volumeEnv.duration", offsetof(Record, volumeEnv.duration), ADSR::kDefaultDuration},
    {Synth::kEnvVelocity, "volumeEnv.velocity", offsetof(Record, volumeEnv.velocity), 1.0},
    {Synth::kEnvAmount, "volumeEnv.amount", offsetof(Record, volumeEnv.amount), 1.0},
    {Synth::kFilterAttack, "filterEnv.attack", offsetof(Record, filterEnv.attack), ADSR::kDefaultAttack},
    {Synth::kFilterDecay, "filterEnv.decay", offsetof(Record, filterEnv.decay), ADSR::kDefaultDecay},
    {Synth::kFilterSustain, "filterEnv.sustain", offsetof(Record, filterEnv.sustain), ADSR::kDefaultSustain},
    {Synth::kFilterRelease, "filterEnv.release", offsetof(Record, filterEnv.release), ADSR::kDefaultRelease},
    {Synth::kFilterDuration, "filterEnv.duration", offsetof(Record, filterEnv.duration), ADSR::kDefaultDuration},
    {Synth::kFilterEnvVelocity, "filterEnv.velocity", offsetof(Record, filterEnv.velocity), 1.0},
    {Synth::kFilterEnvAmount, "filterEnv.amount", offsetof(Record, filterEnv.amount), 1.0},
    {Synth::kFilterEnvToDistortion, "filterEnvToDistortion", offsetof(Record, filterEnvToDistortion), 0.0},
    {Synth::kFilterEnvToDynShaper, "filterEnvToDynShaper", offsetof(Record, filterEnvToDynShaper), 0.0},
    {Synth::kAdsrShape, "adsrShape", offsetof(Record, adsrShape), ADSR::kDefaultShape},
    {Synth::kBassLayerAmount, "bassLayerAmount", offsetof(Record, bassLayerAmount), 0.0},
    {Synth::kBassLayerSolo, "bassLayerSolo", offsetof(Record, bassLayerSolo), 0.0},
    {Synth::kBassLayerToFilter, "bassLayerToFilter", offsetof(Record, bassLayerToFilter), 0.0},
    {Synth::kBassLayerToFm, "bassLayerToFm", offsetof(Record, bassLayerToFm), 0.0},
    {Synth::kBassLayerClick, "bassLayerClick", offsetof(Record, bassLayerClick), 0.0},
    {Synth::kGlobalTranspose, "globalTranspose", offsetof(Record, globalTranspose), 0.5},
    {Synth::kNoteTransposeMode, "kickTransposeMode", offsetof(Record, kickTransposeMode), 5.0 / 14.0}, // note mode 5 of 15
    {Synth::kPitchBendRange, "pitchBendRange", offsetof(Record, pitchBendRange), 1.0 / 6.0},        // step 1 of 7: two semitones
    {Synth::kPitchOnOff, "pitchOnOff", offsetof(Record, pitchOnOff), 1.0},
    {Synth::kPitchAmount, "pitchAmount", offsetof(Record, pitchAmount), 0.0},
    {Synth::kPitchDuration, "pitchDuration", offsetof(Record, pitchDuration), 0.0},
    {Synth::kPitchPower, "pitchPower", offsetof(Record, pitchPower), 0.0},
    {Synth::kPitchDown, "pitchDown", offsetof(Record, pitchDown), 0.0},
    {Synth::kUnisonVoices, "unisonVoices", offsetof(Record, unisonVoices), 0.0},
    {Synth::kUnisonDetune, "unisonDetune", offsetof(Record, unisonDetune), 0.125},
    {Synth::kRM2, "fm.rmOsc2", offsetof(Record, fm.rmOsc2), 0.0},
    {Synth::kFmAmount, "fmAmount", offsetof(Record, fmAmount), 0.0},
    {Synth::kBassAmount, "bassAmount", offsetof(Record, bassAmount), 0.5},
    {Synth::kMidAmount, "midAmount", offsetof(Record, midAmount), 0.5},
    {Synth::kHighAmount, "highAmount", offsetof(Record, highAmount), 0.5},
    {Synth::kDumpExpand, "dumpExpand", offsetof(Record, dumpExpand), 0.5},
    {Synth::kDistortionOnOff, "distortionOnOff", offsetof(Record, distortionProgram.distortionOnOff), 1.0},
    {Synth::kDistortion, "distortion", offsetof(Record, distortionProgram.distortion), 0.0},
    {Synth::kDistortionType, "distortionType", offsetof(Record, distortionProgram.distortionType), 0.0},
    {Synth::kDistortionLoudness, "distortionMode", offsetof(Record, distortionProgram.distortionMode), 0.5},
    {Synth::kDistortionInterpMode, "distortionInterpMode", offsetof(Record, distortionProgram.distortionInterpMode), 1.0},
    {Synth::kDynShaper, "dynShaper", offsetof(Record, dynamicShaperProgram.dynShaper), 0.0},
    {Synth::kDynShaperInvert, "dynShaperInvert", offsetof(Record, dynamicShaperProgram.dynShaperInvert), 0.0},
    {Synth::kDynShaperType, "dynShaperType", offsetof(Record, dynamicShaperProgram.dynShaperType), 0.0},
    {Synth::kDynShaperMode, "dynShaperMode", offsetof(Record, dynamicShaperProgram.dynShaperMode), 0.0},
    {Synth::kDynShaperPosNegBoth, "dynShaperPosNegBoth", offsetof(Record, dynamicShaperProgram.dynShaperPosNegBoth), 0.0},
    {Synth::kQuantization, "quantization", offsetof(Record, quantization), 1.0},
    {Synth::kSampleRate, "sampleRate", offsetof(Record, sampleRate), 1.0},
    {Synth::kGate, "gate", offsetof(Record, gate), 0.0},
    {Synth::kFilterOnOff, "filterOnOff", offsetof(Record, filterOnOff), 1.0},
    {Synth::kFilterInputDrive, "filterInputDrive", offsetof(Record, filterInputDrive), 0.0},
    {Synth::kFilterType, "filterType", offsetof(Record, filterType), 0.0},
    {Synth::kFilterCutoff, "filterCutoff", offsetof(Record, filterCutoff), 21000.0},
    {Synth::kFilterResonance, "filterRezo", offsetof(Record, filterRezo), 0.0},
    {Synth::kFilterMode1, "filterMode1", offsetof(Record, filterMode1), 0.0},
    {Synth::kFilterMode2, "filterMode2", offsetof(Record, filterMode2), 0.0},
    {Synth::kFilterTransition, "filterTransition", offsetof(Record, filterTransition), 1.0},
    {Synth::kModulationOnOff, "modulationOnOff", offsetof(Record, modulationOnOff), 0.0},
    {Synth::kRingModulationAmount, "ringMod.amount", offsetof(Record, ringMod.amount), 0.0},
    {Synth::kRingModulationFrequency, "ringMod.frequency", offsetof(Record, ringMod.frequency), 0.0},
    {Synth::kRingModulationWaveForm, "ringMod.waveform", offsetof(Record, ringMod.waveform), 0.0},
    {Synth::kPhaserDepth, "phaser.depth", offsetof(Record, phaser.depth), 0.0},
    {Synth::kPhaserFeedback, "phaser.feedback", offsetof(Record, phaser.feedback), 0.0},
    {Synth::kPhaserRate, "phaser.rate", offsetof(Record, phaser.rate), 0.0},
    {Synth::kPhaserTempoSync, "phaser.tempoSync", offsetof(Record, phaser.tempoSync), 0.0},
    {Synth::kTempoDelayAmount, "tempoDelayAmount", offsetof(Record, tempoDelayAmount), 0.0},
    {Synth::kTempoDelayFeedback, "tempoDelayFeedback", offsetof(Record, tempoDelayFeedback), 0.0},
    {Synth::kTempoDelayDump, "tempoDelayDump", offsetof(Record, tempoDelayDump), 1.0},
    {Synth::kTempoDelaySpread, "tempoDelaySpread", offsetof(Record, tempoDelaySpread), 0.5},
    {Synth::kBypassFX, "bypassFX", offsetof(Record, bypassFX), 0.0},
    {Synth::kLimiterMode, "limiterMode", offsetof(Record, limiterMode), SoftClipper::kDefaultMode},
    {Synth::kPan, "outPan", offsetof(Record, outPan), 0.5},
    {Synth::kSaturation, "outSaturation", offsetof(Record, outSaturation), 0.0},
    {Synth::kDryWet, "dryWet", offsetof(Record, dryWet), 1.0},
    // Copied literals: pow(10, dB / 20) does not always give these doubles.
    {Synth::kVolume, "outVolume", offsetof(Record, outVolume), 0.7079457843841379},       // -3 dB
    {Synth::kLimiterLevel, "limiterLevel", offsetof(Record, limiterLevel), 0.7943282347242815}, // -2 dB
};

// The record's three oscillator blocks, each holding the rows of kOscFields.
struct OscBlock {
    // Becomes the part before the dot in a code name, as in "osc2params.waveform".
    const char* name;
    // Added to a row's offset to reach the field in the record. An oscillator is 22 doubles or 176
    // bytes, so osc3params starts at 352, and its second double, waveform, is at 352 + 8 = 360.
    // For kWholeRecord it is 0, which leaves the row's offset as it is.
    std::size_t offset;
};
inline constexpr OscBlock kOscBlocks[] = {
    {"osc1params", offsetof(Record, osc1params)},
    {"osc2params", offsetof(Record, osc2params)},
    {"osc3params", offsetof(Record, osc3params)},
};

inline constexpr int kNumOscBlocks = static_cast<int>(std::size(kOscBlocks));
// The distance between two oscillators' tags, taken from the first tag of each. Stepping by it
// works only while the three oscillators' tags follow one another in the same inner order.
inline constexpr int kOscTags = Synth::kOsc2OnOff - Synth::kOsc1OnOff;
// A missing or extra oscillator row would leave gaps or overlaps in the tags that forEachField
// works out for oscillators 2 and 3.
static_assert(std::size(kOscFields) == kOscTags);
// With 22 rows for each of 3 oscillators, 66 tags are covered and the record's own rows must
// supply the other 78 of the 144. The sum alone would not notice a tag given twice with another
// left out; the check on kOffsetByTag in the record's source does.
static_assert(kNumOscBlocks * kOscTags + std::size(kRecordFields) == Synth::kNumUsedParams);

// The rows of kRecordFields sit in the record itself, under no block name.
inline constexpr OscBlock kWholeRecord = {"", 0};

// Calls visit(tag, block, row) for every tagged field; block is the
// oscillator block the row is repeated in, or kWholeRecord.
template <class Visit>
constexpr void forEachField(Visit visit)
{
    // Only the tag is shifted here; the row is passed on unchanged, so its tag and offset still
    // speak of a lone oscillator. A row with tag 3 in block 2 is visited as 2 * 22 + 3 = 47.
    // Visitors should use the tag argument, since row.tag would make all three oscillators share
    // the same slots.
    for (int block = 0; block < kNumOscBlocks; ++block)
        for (const FieldRow& row : kOscFields)
            visit(block * kOscTags + row.tag, kOscBlocks[block], row);
    // These tags are already final and need no shift. Rows come in table order, which need not be
    // tag order, so a visitor that fills an array has to index it by tag instead of counting
    // calls.
    for (const FieldRow& row : kRecordFields)
        visit(row.tag, kWholeRecord, row);
}

namespace Detail {

// Counts the bytes before the closing zero, which the text must have. Written out as a loop so
// that it can run in a constant expression, where std::strlen is not guaranteed to work.
constexpr std::size_t textLength(const char* text)
{
    std::size_t n = 0;
    while (text[n] != '\0')
        ++n;
    return n;
}

// Every code name, each ended by a zero, and where each tag's name starts.
inline constexpr std::size_t kCodeNameBytes = [] {
    std::size_t bytes = 0;
    forEachField([&](int, const OscBlock& block, const FieldRow& row) {
        const std::size_t prefix = textLength(block.name);
        // Has to count exactly what kCodeNameText writes: the prefix with its dot if there is one,
        // the name, and the closing zero. "osc1params.onOff" takes 10 + 1 + 5 + 1 = 17 bytes.
        // Change the two together: a count that is too small makes the later write run past the
        // array, which stops compilation.
        bytes += (prefix > 0 ? prefix + 1 : 0) + textLength(row.name) + 1;
    });
    return bytes;
}();

// All the names in one block of characters, with positions instead of pointers. A position stays
// right when the struct is returned or copied, while a pointer into chars would still refer to the
// old object.
struct CodeNameText {
    std::array<char, kCodeNameBytes> chars{};
    // Indexed by tag, although the names themselves lie in the order forEachField visits them.
    std::array<std::size_t, Synth::kNumUsedParams> start{};
};

// Second walk over the same rows, now that the size of chars is known. The first name,
// "osc1params.onOff", starts at 0 and fills 17 bytes, so "osc1params.waveform" starts at 17 and,
// being 20 bytes long with its zero, puts the next start at 37.
inline constexpr CodeNameText kCodeNameText = [] {
    CodeNameText text;
    std::size_t at = 0;
    // Copies without the closing zero, so that block name, dot and field name join into one
    // string. It moves the shared position on, so the order of the calls is the order of the text.
    auto append = [&](const char* s) {
        while (*s != '\0')
            text.chars[at++] = *s++;
    };
    forEachField([&](int tag, const OscBlock& block, const FieldRow& row) {
        // Noted before anything is appended, while the position still marks the first character of
        // this name.
        text.start[static_cast<std::size_t>(tag)] = at;
        // The same case as prefix > 0 in the byte count: a block with no name adds neither text
        // nor dot.
        if (block.name[0] != '\0') {
            append(block.name);
            text.chars[at++] = '.';
        }
        append(row.name);
        // Ends this name, so that a pointer to its start can be used as an ordinary C string
        // although the next name follows at once.
        text.chars[at++] = '\0';
    });
    return text;
}();

} // namespace Detail

} // namespace Kraxwerke::ProgramFields

namespace Kraxwerke::Synth {

// Indexed by tag: each used tag's field path in the record, as program text
// names it.
inline constexpr std::array<const char*, kNumUsedParams> kCodeNames = [] {
    std::array<const char*, kNumUsedParams> names{};
    // Turns positions into pointers only here, where they refer to the named constant
    // kCodeNameText. That object lasts for the whole program, so the pointers stay valid and
    // nobody has to free them.
    for (std::size_t tag = 0; tag < names.size(); ++tag)
        names[tag] = ProgramFields::Detail::kCodeNameText.chars.data() + ProgramFields::Detail::kCodeNameText.start[tag];
    return names;
}();

} // namespace Kraxwerke::Synth
