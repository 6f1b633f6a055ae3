#pragma once

#include "FilterTypes.h"
#include "OscFilterBank.h"

#include <string>

namespace Kraxwerke {

// Which filter a filter menu serves: the filter effect unit's two filters,
// then the left and right filters of oscillators 1 to 3. A fixed int base,
// since ids outside the list reach the provider too.
enum DropDownListFilterTypes : int {
    kFilterListFx1 = 0,
    kFilterListFx2 = 1,
    kFilterListOsc1Left = 2,
    kFilterListOsc1Right = 3,
    kFilterListOsc2Left = 4,
    kFilterListOsc2Right = 5,
    kFilterListOsc3Left = 6,
    kFilterListOsc3Right = 7,
};

// Feeds the filter menus of the editor: the current type of each filter and
// its names. Called on the main thread only.
class IFilterDataProvider {
public:
    virtual std::string getFilterTypeText(DropDownListFilterTypes list) const = 0;
    virtual std::string getFilterShortText(DropDownListFilterTypes list) const = 0;
    // 0 for a list that is not the filter effect unit's.
    virtual Types::eFilterType getFxFilterType(DropDownListFilterTypes list) const = 0;
    // 0 for a list that is not an oscillator's.
    virtual Types::eOscFilterType getOscFilterType(DropDownListFilterTypes list) const = 0;
    virtual ~IFilterDataProvider() = default;
};

} // namespace Kraxwerke
