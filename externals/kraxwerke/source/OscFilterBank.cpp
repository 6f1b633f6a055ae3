/*
 * Turns a parameter's selector into a type number, and that into a pointer to one of the bank's
 * own filters or into a display name. Sample rate and reset go to every type's filter, selected or
 * not, so a later switch finds its filter prepared. init sets the mode of the filters whose class
 * serves several modes and comes before processing.
 */
#include "OscFilterBank.h"

#include <cmath>

namespace Kraxwerke {

namespace {
struct FilterNames {
    const char* name;
    const char* shortName;
};

// Indexed by type number, so the rows must stay in the enum's order.
constexpr FilterNames kNames[Types::kNumOscFilterTypes] = {
    {"Paul Kellett LP", "PK LP"},
    {"Paul Kellett HP", "PK HP"},
    {"Paul Kellett BP", "PK BP"},
    {"Butterworth HP", "BW HP"},
    {"Butterworth LP", "BW LP"},
    {"State-Variable LP 12dB", "SV LP12"},
    {"State-Variable HP 12dB", "SV HP12"},
    {"State-Variable LP 24dB", "SV LP24"},
    {"State-Variable HP 24dB", "SV HP24"},
    {"Simper TPT LP", "TPT LP"},
    {"Nonlinear Sallen-Key LP", "NSK LP"},
    {"OFF (Bypass Filter)", "OFF"},
};

bool isType(int type)
{
    return type >= 0 && type < Types::kNumOscFilterTypes;
}
} // namespace

void OscFilterBank::init()
{
    mPaulKellettLP.setFilterMode(kFilterModeLowPass);
    mPaulKellettHP.setFilterMode(kFilterModeHighPass);
    mPaulKellettBP.setFilterMode(kFilterModeBandPass);
    mSimperTptLP.setFilterMode(kFilterModeLowPass);
    mSallenKeyLP.setFilterMode(kFilterModeLowPass);
}

void OscFilterBank::setSampleRate(double rate)
{
    for (int t = 0; t < Types::kNumOscFilterTypes; ++t)
        filterOfType(t)->setSampleRate(rate);
}

void OscFilterBank::reset()
{
    for (int t = 0; t < Types::kNumOscFilterTypes; ++t)
        filterOfType(t)->reset();
}

IKxFilter* OscFilterBank::getFilter(double selector)
{
    return filterOfType(getFilterTypeFromSel(selector));
}

int OscFilterBank::getFilterTypeFromSel(double selector)
{
    // Checked before the conversion: NaN or a huge value cannot become an int.
    const double t = std::floor(11.0 * selector + 0.5);
    // Written as a negated range test so that NaN, which fails both comparisons, also gives -1.
    // Selector 0.27 gives floor(3.47) = 3; selector 1.1 gives 12 and so -1.
    if (!(t >= 0.0 && t <= 11.0))
        return -1;
    return static_cast<int>(t);
}

std::string OscFilterBank::getFilterName(Types::eOscFilterType type)
{
    // The enum argument can carry -1 from a selector out of range, so it is checked before it
    // indexes the table.
    return isType(type) ? kNames[type].name : "Unknown Filter";
}

std::string OscFilterBank::getFilterShortName(Types::eOscFilterType type)
{
    return isType(type) ? kNames[type].shortName : "Unknown";
}

// The default serves type 0 and -1. A new type needs its own case: without one it would play
// through the Kellett low-pass, and the loops in setSampleRate and reset would miss its filter.
IKxFilter* OscFilterBank::filterOfType(int type)
{
    switch (type) {
    case Types::kOscFilterPaulKellettHP: return &mPaulKellettHP;
    case Types::kOscFilterPaulKellettBP: return &mPaulKellettBP;
    case Types::kOscFilterButterworthHP: return &mButterworthHP;
    case Types::kOscFilterButterworthLP: return &mButterworthLP;
    case Types::kOscFilterStateVariableLP12: return &mStateVariableLP12;
    case Types::kOscFilterStateVariableHP12: return &mStateVariableHP12;
    case Types::kOscFilterStateVariableLP24: return &mStateVariableLP24;
    case Types::kOscFilterStateVariableHP24: return &mStateVariableHP24;
    case Types::kOscFilterSimperTptLP: return &mSimperTptLP;
    case Types::kOscFilterSallenKeyLP: return &mSallenKeyLP;
    case Types::kOscFilterOff: return &mOff;
    default: return &mPaulKellettLP;
    }
}

} // namespace Kraxwerke
