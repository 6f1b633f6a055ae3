/*
 * Translates the selector values stored in the program into list entries and their texts. The two
 * effect filter lists ask the filter unit directly; the oscillator filter, waveform and LFO lists
 * find a tag in a table, read its field through selectorField and scale it to an index. Most texts
 * are built on the matching type getter. A list outside the known range gets an empty text or a
 * default type, and nothing here changes the program.
 */
#include "ZorbVexor.h"

#include "ParamLaws.h"
#include "ParameterTags.h"

#include <array>
#include <cmath>

using namespace Kraxwerke;

namespace {

constexpr int kOscTagStep = Synth::kOsc2OnOff - Synth::kOsc1OnOff;

// The record's tag for each oscillator filter list, 2 to 7.
constexpr std::array<int, 6> kOscFilterTags = {Synth::kOscFilterType1Left, Synth::kOscFilterType1Right,
    Synth::kOscFilterType1Left + kOscTagStep, Synth::kOscFilterType1Right + kOscTagStep,
    Synth::kOscFilterType1Left + 2 * kOscTagStep, Synth::kOscFilterType1Right + 2 * kOscTagStep};
// Indexed by the list value itself, so the waveform lists must count from 0 in oscillator order;
// kLfoModeTags relies on the same.
constexpr std::array<int, 3> kWaveformTags = {Synth::kOscWaveform1, Synth::kOscWaveform1 + kOscTagStep,
    Synth::kOscWaveform1 + 2 * kOscTagStep};
constexpr std::array<int, 3> kLfoModeTags = {Synth::kOsc1LfoMode, Synth::kOsc1LfoMode + kOscTagStep,
    Synth::kOsc1LfoMode + 2 * kOscTagStep};

// The last index, not the count, is the scale: a stored 0 to 1 then spans the first entry to the
// last.
constexpr int kLastOscFilterType = Types::kNumOscFilterTypes - 1;
constexpr int kLastWaveform = Types::kNumWaveforms - 1;
constexpr int kLastLfoMode = Types::kNumLfoSignalModes - 1;

bool isOscFilterList(DropDownListFilterTypes list)
{
    return list >= kFilterListOsc1Left && list <= kFilterListOsc3Right;
}

// A selector index from its stored value, floor(v n + 0.5) without a range
// check; a value that gives no int gives an index no list uses.
int storedIndex(double v, int n)
{
    // With n = 4, a stored 0.5 gives floor(2.5) = 2, and 1.5 gives 6, which is past the last
    // index.
    return ParamLaws::flooredIndex(v * n + 0.5);
}

} // namespace

double ZorbVexor::selectorField(int tag) const
{
    // The field pointer is used unchecked, so the tag must have a field in the program.
    return *mProgram.getParamField(tag);
}

std::string ZorbVexor::getFilterTypeText(DropDownListFilterTypes list) const
{
    if (list == kFilterListFx1)
        return mFilterUnit.getLeftFilterTypeText();
    if (list == kFilterListFx2)
        return mFilterUnit.getRightFilterTypeText();
    if (isOscFilterList(list))
        return OscFilterBank::getFilterName(getOscFilterType(list));
    return "";
}

std::string ZorbVexor::getFilterShortText(DropDownListFilterTypes list) const
{
    if (list == kFilterListFx1)
        return mFilterUnit.getLeftFilterShortText();
    if (list == kFilterListFx2)
        return mFilterUnit.getRightFilterShortText();
    if (isOscFilterList(list))
        return OscFilterBank::getFilterShortName(getOscFilterType(list));
    return "";
}

Types::eFilterType ZorbVexor::getFxFilterType(DropDownListFilterTypes list) const
{
    if (list == kFilterListFx1)
        return static_cast<Types::eFilterType>(mFilterUnit.getFilterType1());
    if (list == kFilterListFx2)
        return static_cast<Types::eFilterType>(mFilterUnit.getFilterType2());
    return Types::kFilterRbjLowPass;
}

Types::eOscFilterType ZorbVexor::getOscFilterType(DropDownListFilterTypes list) const
{
    if (!isOscFilterList(list))
        return Types::kOscFilterPaulKellettLP;
    // List 5 gives index 3, the right filter of oscillator 2.
    const double v = selectorField(kOscFilterTags[list - kFilterListOsc1Left]);
    return static_cast<Types::eOscFilterType>(storedIndex(v, kLastOscFilterType));
}

std::string ZorbVexor::getWaveformText(DropDownListWaveformTypes list) const
{
    return WaveformProvider::getWaveformText(getOscWaveform(list));
}

std::string ZorbVexor::getWaveformShortText(DropDownListWaveformTypes list) const
{
    if (list < kWaveformListOsc1 || list > kWaveformListOsc3)
        return "";
    // Hands over the stored value itself, not an index. An unknown list gives an empty text here,
    // whereas getWaveformText falls back to the sine's.
    return WaveformProvider::getWaveformText(selectorField(kWaveformTags[list]));
}

Types::eWaveform ZorbVexor::getOscWaveform(DropDownListWaveformTypes list) const
{
    if (list < kWaveformListOsc1 || list > kWaveformListOsc3)
        return Types::kWaveSine;
    return static_cast<Types::eWaveform>(storedIndex(selectorField(kWaveformTags[list]), kLastWaveform));
}

std::string ZorbVexor::getLfoSignalTypeText(DropDownListLfoSignalTypes list) const
{
    return lfoSignalTypeText(getLfoSignalMode(list)).text;
}

std::string ZorbVexor::getLfoSignalTypeShortText(DropDownListLfoSignalTypes list) const
{
    return lfoSignalTypeText(getLfoSignalMode(list)).shortText;
}

Types::eLfoSignalMode ZorbVexor::getLfoSignalMode(DropDownListLfoSignalTypes list) const
{
    if (list < kLfoListOsc1 || list > kLfoListOsc3)
        return Types::kLfoModeSine;
    const double v = selectorField(kLfoModeTags[list]);
    // Written as a negation so that NaN, which fails every comparison, gives the sine as negative
    // values do.
    if (!(v >= 0.0))
        return Types::kLfoModeSine;
    if (v > 1.0)
        return Types::kLfoModeSineInverted;
    // v is now within 0 to 1, so the result lies between 0 and kLastLfoMode and the cast to int
    // cannot overflow.
    return static_cast<Types::eLfoSignalMode>(static_cast<int>(std::floor(v * kLastLfoMode + 0.5)));
}
