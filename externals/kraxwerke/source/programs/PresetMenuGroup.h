#pragma once

#include <cstdint>

namespace Kraxwerke {

// One sub-menu of the preset menu: catalogue programs firstIndex up to, not
// including, endIndex.
struct PresetMenuGroup {
    const char* name; // static text, never copied or freed
    int32_t firstIndex;
    int32_t endIndex;
};

} // namespace Kraxwerke
