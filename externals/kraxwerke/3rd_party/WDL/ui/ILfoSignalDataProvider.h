#pragma once

#include "LfoTypes.h"

#include <string>

namespace Kraxwerke {

// Which oscillator's LFO a signal menu serves. A fixed int base, since ids
// outside the list reach the provider too.
enum DropDownListLfoSignalTypes : int {
    kLfoListOsc1 = 0,
    kLfoListOsc2 = 1,
    kLfoListOsc3 = 2,
};

// The long and short name of each LFO signal mode; "Unknown" for a mode
// outside the list. The menus show the long ones as items.
struct LfoSignalTypeText {
    const char* text;
    const char* shortText;
};

inline LfoSignalTypeText lfoSignalTypeText(int mode)
{
    constexpr LfoSignalTypeText kTexts[Types::kNumLfoSignalModes] = {
        {"Sine", "Sine"},
        {"Sine (Positive Part)", "Sine(Pos.)"},
        {"Sine (Negative Part)", "Sine(Neg.)"},
        {"Sine (Absolute Value)", "Sine(Abs.)"},
        {"Sine (Inverted)", "Sine(Inv.)"},
    };
    if (mode < 0 || mode >= Types::kNumLfoSignalModes)
        return {"Unknown", "Unknown"};
    return kTexts[mode];
}

// Feeds the LFO signal menus of the editor. Called on the main thread only.
class ILfoSignalDataProvider {
public:
    virtual std::string getLfoSignalTypeText(DropDownListLfoSignalTypes list) const = 0;
    virtual std::string getLfoSignalTypeShortText(DropDownListLfoSignalTypes list) const = 0;
    // Always 0 to 4; 0 for a list that names no LFO.
    virtual Types::eLfoSignalMode getLfoSignalMode(DropDownListLfoSignalTypes list) const = 0;
    virtual ~ILfoSignalDataProvider() = default;
};

} // namespace Kraxwerke
