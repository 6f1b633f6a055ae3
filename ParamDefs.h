#pragma once

#include <array>

class IPlugBase;

namespace Kraxwerke {

class KXSynthProgram;

namespace UI::Labels {
inline constexpr const char* Oscillator1GroupStr = "Oscillator 1";
inline constexpr const char* Oscillator2GroupStr = "Oscillator 2";
inline constexpr const char* Oscillator3GroupStr = "Oscillator 3";
inline constexpr const char* SubOscillatorGroupStr = "Sub-Oscillator";
inline constexpr const char* VolumeADSRGroupStr = "Volume ADSR";
inline constexpr const char* FilterADSRGroupStr = "Filter ADSR";
inline constexpr const char* PitchEnvelopeGroupStr = "Pitch Envelope";
inline constexpr const char* FmGroupStr = "FM Modulation";
inline constexpr const char* UnisonGroupStr = "Unison";
inline constexpr const char* NoteTransposeGroupStr = "Note/Transpose";
inline constexpr const char* PitchBendGroupStr = "Pitch Bend";
inline constexpr const char* FilterFxGroupStr = "Filter FX";
inline constexpr const char* ModFxGroupStr = "Modulation FX";
inline constexpr const char* DistortionGroupStr = "Distortion/Dynamic Shaper";
inline constexpr const char* EqGroupStr = "3-Band Equalizer";
inline constexpr const char* TempoDelayGroupStr = "Tempo Delay";
inline constexpr const char* OutputGroupStr = "Output";
} // namespace UI::Labels

// Where a parameter's default comes from.
enum class DefaultSource {
    // The live record's field of the tag.
    RecordField,
    // An oscillator cutoff in Hz from its normalised field c: 20 * 1000^c.
    CutoffFromRecord,
    // A fixed value of the row.
    Constant,
};

// One synthesis or effect parameter's definition.
struct ParamDef {
    const char* name;
    DefaultSource source = DefaultSource::RecordField;
    double min = 0.0;
    double max = 1.0;
    double step = 0.001;
    const char* label = "";
    const char* group = "";
    double shape = 1.0;
    double constantDefault = 0.0;
};

// Tags 0..143: every parameter that reaches the engine.
inline constexpr int kNumDefinedParams = 144;
extern const std::array<ParamDef, kNumDefinedParams> kParamDefs;

// The default of tag's row, read from the record.
double paramDefault(int tag, const KXSynthProgram& record);

// Defines tags 0..143 on the plug-in's parameters with defaults from the
// record.
void applyParamDefs(IPlugBase& plug, const KXSynthProgram& record);

} // namespace Kraxwerke
