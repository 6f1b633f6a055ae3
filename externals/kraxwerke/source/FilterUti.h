#pragma once

#include "FilterTypes.h"

#include <string_view>

namespace Dsp {
class Filter;
}

namespace Kraxwerke {

// Names and selectors of the filter effect types, as program files, factory
// programs and the editor's menus use them. Every text is static, so the
// audio thread may read them.
class FilterUti {
public:
    static constexpr int kLastFilterType = Types::kNumFilterTypes - 1;

    // floor(13x + 0.5), held to −1..14 before it becomes an int (NaN gives
    // −1), so any selector yields a defined value; −1 and 14 name no type.
    static int getFilterTypeFromSel(double selector);

    // "" for a value that names no type.
    static const char* getFilterModeText(Types::eFilterType type);
    static const char* getFilterModeText(double selector);
    static const char* getFilterModeShortText(Types::eFilterType type);

    static double getFilterModeSel(Types::eFilterType type) { return double(type) / kLastFilterType; }

    // Exact, case-sensitive; long names and the older names of stored
    // programs. Anything else gives type 0.
    static Types::eFilterType getFilterMode(std::string_view name);

    // The selector of the type after the selector's own, wrapping after 13.
    static double getNextFilterMode1(double selector);

    // The index of the first of Q, octaves, bandwidth in Hz and ripple that
    // the filter has: what the resonance control sets. −1 when none.
    static int getDefaultRezoId(const Dsp::Filter* filter);
};

} // namespace Kraxwerke
