/*
 * Describes the synth's parameters in one table and registers them with the plug-in framework,
 * with defaults taken from a constant or a program record. The tag is the row index, the
 * framework's parameter index and the key of the record field at once, so inserting or moving a
 * row shifts every row after it onto another parameter. applyParamDefs walks the table and asks
 * paramDefault for each default, which follows the row's source. The record has to hold its values
 * before that call, since they are read at that moment. Neither function changes the table or the
 * record.
 */
#include "ParamDefs.h"

#include "IPlugBase.h"
#include "KXSynthProgram.h"

#include <cmath>

namespace Kraxwerke {
namespace {

using namespace UI::Labels;

// The filter effect's cutoff starts fully open whatever the program holds.
constexpr double kFilterCutoffDefaultHz = 21000.0;
// The oscillator cutoff law: lowest Hz times its range ratio to the power of
// the normalised field.
constexpr double kOscCutoffLowestHz = 20.0;
// With this ratio the law runs from 20 Hz at field 0 to 20 * 1000 = 20000 Hz at field 1, exactly
// the min and max of the three oscillator cutoff rows. A change here or to the lowest Hz has to be
// matched in those rows, or the defaults no longer span their range.
constexpr double kOscCutoffRatio = 1000.0;

} // namespace

// Rows in tag order; minimum 0, maximum 1, step 0.001 and shape 1 unless given.
const std::array<ParamDef, kNumDefinedParams> kParamDefs = {{
    /*   0 */ {.name = "Oscillator 1 On/Off", .step = 1, .group = Oscillator1GroupStr},
    /*   1 */ {.name = "Osc1 Waveform", .group = Oscillator1GroupStr},
    /*   2 */ {.name = "Osc1 Start Phase", .group = Oscillator1GroupStr},
    /*   3 */ {.name = "Osc1 Tune", .group = Oscillator1GroupStr},
    /*   4 */ {.name = "Osc1 Volume", .group = Oscillator1GroupStr},
    /*   5 */ {.name = "Osc1 Saturation", .group = Oscillator1GroupStr},
    /*   6 */ {.name = "Osc1 Pan", .group = Oscillator1GroupStr},
    /*   7 */ {.name = "Osc1 Pitch", .group = Oscillator1GroupStr},
    /*   8 */ {.name = "Osc1 Filter Balance", .group = Oscillator1GroupStr},
    /*   9 */ {.name = "Osc1 Filter Cutoff", .source = DefaultSource::CutoffFromRecord, .min = 20, .max = 20000, .step = 1, .label = "Hz", .group = Oscillator1GroupStr, .shape = -1},
    /*  10 */ {.name = "Osc1 Filter Rezo", .group = Oscillator1GroupStr},
    /*  11 */ {.name = "Osc1 Filter Type Left", .step = 1.0 / 12, .group = Oscillator1GroupStr},
    /*  12 */ {.name = "Osc1 Filter Type Right", .step = 1.0 / 12, .group = Oscillator1GroupStr},
    /*  13 */ {.name = "Osc1 LFO1 Freq.", .label = "Hz", .group = Oscillator1GroupStr},
    /*  14 */ {.name = "Link All LFOs To LFO1", .group = Oscillator1GroupStr},
    /*  15 */ {.name = "Osc1 LFO1 Tempo Sync", .step = 0.1, .group = Oscillator1GroupStr},
    /*  16 */ {.name = "Osc1 LFO1 Waveform", .group = Oscillator1GroupStr},
    /*  17 */ {.name = "Osc1 LFO1 to Volume", .group = Oscillator1GroupStr},
    /*  18 */ {.name = "Osc1 LFO1 Wave Width", .group = Oscillator1GroupStr},
    /*  19 */ {.name = "Osc1 LFO1 to Tune", .group = Oscillator1GroupStr},
    /*  20 */ {.name = "Osc1 LFO1 to Filter", .group = Oscillator1GroupStr},
    /*  21 */ {.name = "Osc1 LFO1 to Pan", .group = Oscillator1GroupStr},
    /*  22 */ {.name = "Oscillator 2 On/Off", .step = 1, .group = Oscillator2GroupStr},
    /*  23 */ {.name = "Osc2 Waveform", .group = Oscillator2GroupStr},
    /*  24 */ {.name = "Osc2 Start Phase", .group = Oscillator2GroupStr},
    /*  25 */ {.name = "Osc2 Tune", .group = Oscillator2GroupStr},
    /*  26 */ {.name = "Osc2 Volume", .group = Oscillator2GroupStr},
    /*  27 */ {.name = "Osc2 Saturation", .group = Oscillator2GroupStr},
    /*  28 */ {.name = "Osc2 Pan", .group = Oscillator2GroupStr},
    /*  29 */ {.name = "Osc2 Pitch", .group = Oscillator2GroupStr},
    /*  30 */ {.name = "Osc2 Filter Balance", .group = Oscillator2GroupStr},
    /*  31 */ {.name = "Osc2 Filter Cutoff", .source = DefaultSource::CutoffFromRecord, .min = 20, .max = 20000, .step = 1, .label = "Hz", .group = Oscillator2GroupStr, .shape = -1},
    /*  32 */ {.name = "Osc2 Filter Rezo", .group = Oscillator2GroupStr},
    /*  33 */ {.name = "Osc2 Filter Type Left", .step = 1.0 / 12, .group = Oscillator2GroupStr},
    /*  34 */ {.name = "Osc2 Filter Type Right", .step = 1.0 / 12, .group = Oscillator2GroupStr},
    /*  35 */ {.name = "Osc2 LFO2 Freq.", .label = "Hz", .group = Oscillator2GroupStr},
    /*  36 */ {.name = "Link All LFOs To LFO2", .group = Oscillator2GroupStr},
    /*  37 */ {.name = "Osc2 LFO2 Tempo Sync", .step = 0.1, .group = Oscillator2GroupStr},
    /*  38 */ {.name = "Osc2 LFO2 Waveform", .group = Oscillator2GroupStr},
    /*  39 */ {.name = "Osc2 LFO2 to Volume", .group = Oscillator2GroupStr},
    /*  40 */ {.name = "Osc2 LFO2 Wave Width", .group = Oscillator2GroupStr},
    /*  41 */ {.name = "Osc2 LFO2 to Tune", .group = Oscillator2GroupStr},
    /*  42 */ {.name = "Osc2 LFO2 to Filter", .group = Oscillator2GroupStr},
    /*  43 */ {.name = "Osc2 LFO2 to Pan", .group = Oscillator2GroupStr},
    /*  44 */ {.name = "Oscillator 3 On/Off", .step = 1, .group = Oscillator3GroupStr},
    /*  45 */ {.name = "Osc3 Waveform", .group = Oscillator3GroupStr},
    /*  46 */ {.name = "Osc3 Start Phase", .group = Oscillator3GroupStr},
    /*  47 */ {.name = "Osc3 Tune", .group = Oscillator3GroupStr},
    /*  48 */ {.name = "Osc3 Volume", .group = Oscillator3GroupStr},
    /*  49 */ {.name = "Osc3 Saturation", .group = Oscillator3GroupStr},
    /*  50 */ {.name = "Osc3 Pan", .group = Oscillator3GroupStr},
    /*  51 */ {.name = "Osc3 Pitch", .group = Oscillator3GroupStr},
    /*  52 */ {.name = "Osc3 Filter Balance", .group = Oscillator3GroupStr},
    /*  53 */ {.name = "Osc3 Filter Cutoff", .source = DefaultSource::CutoffFromRecord, .min = 20, .max = 20000, .step = 1, .label = "Hz", .group = Oscillator3GroupStr, .shape = -1},
    /*  54 */ {.name = "Osc3 Filter Rezo", .group = Oscillator3GroupStr},
    /*  55 */ {.name = "Osc3 Filter Type Left", .step = 1.0 / 12, .group = Oscillator3GroupStr},
    /*  56 */ {.name = "Osc3 Filter Type Right", .step = 1.0 / 12, .group = Oscillator3GroupStr},
    /*  57 */ {.name = "Osc3 LFO3 Freq.", .label = "Hz", .group = Oscillator3GroupStr},
    /*  58 */ {.name = "Link All LFOs To LFO3", .group = Oscillator3GroupStr},
    /*  59 */ {.name = "Osc3 LFO3 Tempo Sync", .step = 0.1, .group = Oscillator3GroupStr},
    /*  60 */ {.name = "Osc3 LFO3 Waveform", .group = Oscillator3GroupStr},
    /*  61 */ {.name = "Osc3 LFO3 to Volume", .group = Oscillator3GroupStr},
    /*  62 */ {.name = "Osc3 LFO3 Wave Width", .group = Oscillator3GroupStr},
    /*  63 */ {.name = "Osc3 LFO3 to Tune", .group = Oscillator3GroupStr},
    /*  64 */ {.name = "Osc3 LFO3 to Filter", .group = Oscillator3GroupStr},
    /*  65 */ {.name = "Osc3 LFO3 to Pan", .group = Oscillator3GroupStr},
    /*  66 */ {.name = "Volume Envelope Attack", .label = "s", .group = VolumeADSRGroupStr},
    /*  67 */ {.name = "Volume Envelope Decay", .label = "s", .group = VolumeADSRGroupStr},
    /*  68 */ {.name = "Volume Envelope Sustain", .label = "%", .group = VolumeADSRGroupStr},
    /*  69 */ {.name = "Volume Envelope Release", .label = "s", .group = VolumeADSRGroupStr},
    /*  70 */ {.name = "Volume Envelope Duration", .label = "s", .group = VolumeADSRGroupStr},
    /*  71 */ {.name = "Volume Envelope Velocity", .group = VolumeADSRGroupStr},
    /*  72 */ {.name = "Volume Envelope Amount", .group = VolumeADSRGroupStr},
    /*  73 */ {.name = "Filter Envelope Attack", .label = "s", .group = FilterADSRGroupStr},
    /*  74 */ {.name = "Filter Envelope Decay", .label = "s", .group = FilterADSRGroupStr},
    /*  75 */ {.name = "Filter Envelope Sustain", .label = "%", .group = FilterADSRGroupStr},
    /*  76 */ {.name = "Filter Envelope Release", .label = "s", .group = FilterADSRGroupStr},
    /*  77 */ {.name = "Filter Envelope Duration", .label = "s", .group = FilterADSRGroupStr},
    /*  78 */ {.name = "Filter Envelope Velocity", .group = FilterADSRGroupStr},
    /*  79 */ {.name = "Filter Envelope Amount", .group = FilterADSRGroupStr},
    /*  80 */ {.name = "Filter Envelope To Distortion", .group = FilterADSRGroupStr},
    /*  81 */ {.name = "Filter Envelope To Dyn. Shaper", .group = FilterADSRGroupStr},
    /*  82 */ {.name = "ADSR Envelope Shape", .group = VolumeADSRGroupStr},
    /*  83 */ {.name = "Sub-Osc Amount", .max = 1.259, .group = SubOscillatorGroupStr},
    /*  84 */ {.name = "Sub-Osc Solo", .step = 1, .group = SubOscillatorGroupStr},
    /*  85 */ {.name = "Sub-Osc to Filter", .step = 1, .group = SubOscillatorGroupStr},
    /*  86 */ {.name = "Sub-Osc to FM", .step = 1, .group = SubOscillatorGroupStr},
    /*  87 */ {.name = "Sub-Osc Click", .group = SubOscillatorGroupStr},
    /*  88 */ {.name = "Global transpose", .group = NoteTransposeGroupStr},
    /*  89 */ {.name = "Note transpose mode", .step = 1.0 / 15, .group = NoteTransposeGroupStr},
    /*  90 */ {.name = "Pitch-Bend Range", .step = 1.0 / 7, .group = PitchBendGroupStr},
    /*  91 */ {.name = "Pitch Envelope On/Off", .step = 1, .group = PitchEnvelopeGroupStr},
    /*  92 */ {.name = "Pitch Amount", .group = PitchEnvelopeGroupStr},
    /*  93 */ {.name = "Pitch Duration", .group = PitchEnvelopeGroupStr},
    /*  94 */ {.name = "Pitch Power", .group = PitchEnvelopeGroupStr},
    /*  95 */ {.name = "Pitch Down", .group = PitchEnvelopeGroupStr},
    /*  96 */ {.name = "Unison Voices", .group = UnisonGroupStr},
    /*  97 */ {.name = "Unison Detune", .group = UnisonGroupStr},
    /*  98 */ {.name = "RM2", .group = FmGroupStr},
    /*  99 */ {.name = "FM 1.00 carrier amount", .group = FmGroupStr},
    /* 100 */ {.name = "EQ Bass Range", .group = EqGroupStr},
    /* 101 */ {.name = "EQ Mid Range", .group = EqGroupStr},
    /* 102 */ {.name = "EQ High Range", .group = EqGroupStr},
    /* 103 */ {.name = "EQ Low-Pass/High-Pass Filter", .group = EqGroupStr},
    /* 104 */ {.name = "Distortion Unit On/Off", .step = 1, .group = DistortionGroupStr},
    /* 105 */ {.name = "Distortion Amount", .group = DistortionGroupStr},
    /* 106 */ {.name = "Distortion Type", .group = DistortionGroupStr},
    /* 107 */ {.name = "Distortion Mode", .step = 1.0 / 3, .group = DistortionGroupStr},
    /* 108 */ {.name = "Distortion Curve Interpolation", .group = DistortionGroupStr},
    /* 109 */ {.name = "Dynamic Shaper Amount", .group = DistortionGroupStr},
    /* 110 */ {.name = "Dynamic Shaper Invert Shape", .step = 1, .group = DistortionGroupStr},
    /* 111 */ {.name = "Dynamic Shaper Waveform", .step = 1.0 / 3, .group = DistortionGroupStr},
    /* 112 */ {.name = "Dynamic Shaper Mode", .group = DistortionGroupStr},
    /* 113 */ {.name = "Dynamic Shaper Polarity", .step = 1.0 / 3, .group = DistortionGroupStr},
    /* 114 */ {.name = "Bit-Crash Quantization", .group = DistortionGroupStr},
    /* 115 */ {.name = "Sample-Rate Reduction", .group = DistortionGroupStr},
    /* 116 */ {.name = "Noise-Gate Level", .group = DistortionGroupStr},
    /* 117 */ {.name = "Filter Unit On/Off", .step = 1, .group = FilterFxGroupStr},
    /* 118 */ {.name = "Filter Input Drive", .group = FilterFxGroupStr},
    /* 119 */ {.name = "Filter 1/2 Balance", .group = FilterFxGroupStr},
    /* 120 */ {.name = "Filter Cutoff Frequency", .source = DefaultSource::Constant, .min = 20, .max = 21000, .step = 21000.0 / 127.0, .label = "Hz", .group = FilterFxGroupStr, .shape = 5, .constantDefault = kFilterCutoffDefaultHz},
    /* 121 */ {.name = "Filter Resonance/Band-Width", .group = FilterFxGroupStr},
    /* 122 */ {.name = "Filter 1 Type", .step = 1.0 / 14, .group = FilterFxGroupStr},
    /* 123 */ {.name = "Filter 2 Type", .step = 1.0 / 14, .group = FilterFxGroupStr},
    /* 124 */ {.name = "Filter FX Transition Speed", .step = 1.0 / 3, .group = FilterFxGroupStr},
    /* 125 */ {.name = "Modulation Fx Unit On/Off", .step = 1, .group = ModFxGroupStr},
    /* 126 */ {.name = "Ring Modulation Amount", .group = ModFxGroupStr},
    /* 127 */ {.name = "Ring Modulation Frequency", .step = 0.1, .label = "Hz", .group = ModFxGroupStr},
    /* 128 */ {.name = "Ring Modulation Waveform", .step = 0.2, .group = ModFxGroupStr},
    /* 129 */ {.name = "Phaser Depth", .group = ModFxGroupStr},
    /* 130 */ {.name = "Phaser Feedback", .group = ModFxGroupStr},
    /* 131 */ {.name = "Phaser Rate", .label = "Hz", .group = ModFxGroupStr},
    /* 132 */ {.name = "Phaser Tempo Sync", .step = 0.1, .group = ModFxGroupStr},
    /* 133 */ {.name = "Tempo Delay Amount", .group = TempoDelayGroupStr},
    /* 134 */ {.name = "Tempo Delay Feedback", .group = TempoDelayGroupStr},
    /* 135 */ {.name = "Tempo Delay Dump", .group = TempoDelayGroupStr},
    /* 136 */ {.name = "Tempo Delay Spread", .group = TempoDelayGroupStr},
    /* 137 */ {.name = "Bypass All Effect Units", .step = 1, .group = OutputGroupStr},
    /* 138 */ {.name = "Output Limiter Mode", .step = 0.25, .group = OutputGroupStr},
    /* 139 */ {.name = "Output Stereo Panning", .group = OutputGroupStr},
    /* 140 */ {.name = "Output Saturation", .group = OutputGroupStr},
    /* 141 */ {.name = "Output Dry/Wet Mix", .group = OutputGroupStr},
    /* 142 */ {.name = "Output Volume", .group = OutputGroupStr},
    /* 143 */ {.name = "Output Limiter Level", .group = OutputGroupStr},
}};

// Returns the default in the unit of the row's own min and max. That is why a raw field does not
// do for an oscillator cutoff: the field is normalised while the row runs from 20 to 20000, so a
// field of 1 passed on as it stands would mean 1 Hz, below the minimum. The row's source decides
// whether the field is converted, passed on or not read at all.
double paramDefault(int tag, const KXSynthProgram& record)
{
    // at() checks the range, and the cast brings negative tags under the same check: -1 becomes
    // the largest std::size_t. Such a tag, like one equal to kNumDefinedParams, throws
    // std::out_of_range before the record is touched.
    const ParamDef& def = kParamDefs.at(static_cast<std::size_t>(tag));
    // There is no default label, so a source added to the enum without a case here would end at
    // the last return and yield the raw record field.
    switch (def.source) {
    case DefaultSource::Constant:
        // Row 120, the filter effect's cutoff, takes this path and gets 21000, which is also its
        // maximum. The record is not read, so whatever cutoff a program stores has no influence on
        // this default.
        return def.constantDefault;
    case DefaultSource::CutoffFromRecord: {
        // c is a copy, so the clamping below leaves the record as it was. The value is read
        // straight through the returned pointer, so the record must have a field for the tag.
        double c = *record.getParamField(tag);
        // Keeps the result within 20 to 20000 Hz: a field of 1.5 counts as 1 and one of -0.2 as 0.
        // The finite test comes first because fmin alone would turn +infinity into 1 and so into
        // 20000 Hz; here NaN and both infinities give 0, which is 20 Hz.
        c = std::isfinite(c) ? std::fmin(std::fmax(c, 0.0), 1.0) : 0.0;
        // A field of 0.25 gives about 112.5 Hz and 0.5 about 632.5 Hz. Equal steps of the field
        // multiply the frequency by equal factors: 0.1 more is a factor of about 1.995, close to
        // an octave.
        return kOscCutoffLowestHz * std::pow(kOscCutoffRatio, c);
    }
    case DefaultSource::RecordField:
        // Leaves the switch for the shared return below, which passes the field on unconverted.
        break;
    }
    // No clamp and no conversion happen here: a field of 0.3 gives a default of 0.3. This suits
    // rows whose range is in the same unit as the field, and a new row in another unit needs a
    // source of its own, as the oscillator cutoffs have.
    return *record.getParamField(tag);
}

// The plug-in must already own a parameter for each tag from 0 to kNumDefinedParams - 1, since
// they are looked up here and not created. The defaults are passed as plain numbers, so a later
// change to the record does not reach them unless this runs again.
void applyParamDefs(IPlugBase& plug, const KXSynthProgram& record)
{
    // Parameters with a tag of kNumDefinedParams or above, if the plug-in has them, are not
    // touched and need their own setup.
    for (int tag = 0; tag < kNumDefinedParams; ++tag) {
        // The unchecked index is enough here, as the loop's bound is also the size of the array;
        // paramDefault looks the same row up again with a check, because its tag can come from any
        // caller.
        const ParamDef& def = kParamDefs[static_cast<std::size_t>(tag)];
        // The default stands before min, max and step, and as all four are numbers, a swapped pair
        // would still compile. With an oscillator 1 cutoff field of 0.5, row 9 passes about 632.5,
        // 20, 20000 and 1, then "Hz", the group and a shape of -1.
        plug.GetParam(tag)->InitDouble(def.name, paramDefault(tag, record), def.min, def.max, def.step, def.label,
                                       def.group, def.shape);
    }
}

} // namespace Kraxwerke
