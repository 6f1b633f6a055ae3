/*
 * Converts between stored selectors, type numbers and names of the fourteen filter types, and
 * finds the parameter that a resonance control should move. A selector is the type divided by the
 * last type number, and getFilterTypeFromSel rounds it back for the other functions here. Its
 * answer can be -1 or 14, so the text lookups test the type and give an empty string outside the
 * table.
 */
#include "FilterUti.h"

#include "Dsp.h"

#include <cmath>

namespace Kraxwerke {

namespace {

using namespace Types;

struct FilterTypeNames {
    const char* longName;
    const char* shortName;
};

// Indexed by type, so the rows must follow the order of eFilterType.
constexpr FilterTypeNames kNames[kNumFilterTypes] = {
    {"RBJ LowPass", "RBJ-LP"},
    {"RBJ HighPass", "RBJ-HP"},
    {"RBJ BandPass 1", "RBJ-BP1"},
    {"RBJ BandStop", "RBJ-BS"},
    {"State-Variable LowPass 12dB", "SV LP12"},
    {"State-Variable HighPass 12dB", "SV HP12"},
    {"State-Variable LowPass 24dB", "SV LP24"},
    {"State-Variable HighPass 24dB", "SV HP24"},
    {"Chebyshev HighPass 12dB", "CH-HP12"},
    {"Chebyshev HighPass 24dB", "CH-HP24"},
    {"Chebyshev LowPass 12dB", "CH-LP12"},
    {"Chebyshev LowPass 24dB", "CH-LP24"},
    {"Butterworth BandPass 12dB", "BW-BP12"},
    {"Butterworth BandStop 12dB", "BW-BS12"},
};

struct NamedType {
    std::string_view name;
    eFilterType type;
};

// Searched in this order; the short names of stored programs come first.
constexpr NamedType kLookup[] = {
    {"RBJ-LP", kFilterRbjLowPass},
    {"RBJ LowPass", kFilterRbjLowPass},
    {"RBJ-HP", kFilterRbjHighPass},
    {"RBJ HighPass", kFilterRbjHighPass},
    {"RBJ-BP", kFilterRbjBandPass1},
    {"RBJ-BP1", kFilterRbjBandPass1},
    {"RBJ BandPass 1", kFilterRbjBandPass1},
    {"RBJ-BS", kFilterRbjBandStop},
    {"RBJ BandStop", kFilterRbjBandStop},
    {"StateVariable LowPass", kFilterStateVariableLowPass12},
    {"State-Variable LowPass 12dB", kFilterStateVariableLowPass12},
    {"StateVariable HighPass", kFilterStateVariableHighPass12},
    {"State-Variable HighPass 12dB", kFilterStateVariableHighPass12},
    {"HP 12dB", kFilterChebyshevHighPass12},
    {"Chebyshev HighPass 12dB", kFilterChebyshevHighPass12},
    {"HP 24dB", kFilterChebyshevHighPass24},
    {"Chebyshev HighPass 24dB", kFilterChebyshevHighPass24},
    {"LP 12dB", kFilterChebyshevLowPass12},
    {"Chebyshev LowPass 12dB", kFilterChebyshevLowPass12},
    {"LP 24dB", kFilterChebyshevLowPass24},
    {"Chebyshev LowPass 24dB", kFilterChebyshevLowPass24},
    {"BP 12dB", kFilterButterworthBandPass12},
    {"Butterworth BandPass 12dB", kFilterButterworthBandPass12},
    {"BS 12dB", kFilterButterworthBandStop12},
    {"Butterworth BandStop 12dB", kFilterButterworthBandStop12},
    {"State-Variable LowPass 24dB", kFilterStateVariableLowPass24},
    {"State-Variable HighPass 24dB", kFilterStateVariableHighPass24},
};

// The resonance-like parameters, in the order they are looked for.
constexpr int kRezoIds[] = {Dsp::idQ, Dsp::idBandwidth, Dsp::idBandwidthHz, Dsp::idRippleDb};

bool isType(int type)
{
    return type >= 0 && type < kNumFilterTypes;
}

} // namespace

// Rounds to the nearest type: 0.31 times 13 plus 0.5 is 4.53, so type 4. Values past either end
// become -1 or 14 and so stay recognisable as no type. They are limited before the cast, which is
// undefined for a double that int cannot hold.
int FilterUti::getFilterTypeFromSel(double selector)
{
    constexpr double kBelow = -1.0;
    constexpr double kAbove = kNumFilterTypes;
    double t = std::floor(kLastFilterType * selector + 0.5);
    // The negated test also sends NaN to -1, since NaN fails the comparison.
    if (!(t >= kBelow))
        t = kBelow;
    else if (t > kAbove)
        t = kAbove;
    return static_cast<int>(t);
}

const char* FilterUti::getFilterModeText(eFilterType type)
{
    return isType(type) ? kNames[type].longName : "";
}

const char* FilterUti::getFilterModeText(double selector)
{
    return getFilterModeText(static_cast<eFilterType>(getFilterTypeFromSel(selector)));
}

const char* FilterUti::getFilterModeShortText(eFilterType type)
{
    return isType(type) ? kNames[type].shortName : "";
}

// The name must match exactly, case included. The result for an unknown name cannot be told apart
// from a real RBJ low-pass.
eFilterType FilterUti::getFilterMode(std::string_view name)
{
    for (const NamedType& entry : kLookup)
        if (entry.name == name)
            return entry.type;
    return kFilterRbjLowPass;
}

// Type 4 leads to 5 / 13, and the last type wraps round to 0.
double FilterUti::getNextFilterMode1(double selector)
{
    const int type = getFilterTypeFromSel(selector);
    if (type == kLastFilterType)
        return 0.0;
    return double(type + 1) / kLastFilterType;
}

int FilterUti::getDefaultRezoId(const Dsp::Filter* filter)
{
    if (!filter)
        return -1;
    // The first id found wins, so a design with several of these parameters is controlled by the
    // earliest in kRezoIds. The result is the parameter's index in this filter, not the id.
    for (int id : kRezoIds) {
        const int index = filter->findParamId(id);
        if (index >= 0)
            return index;
    }
    return -1;
}

} // namespace Kraxwerke
