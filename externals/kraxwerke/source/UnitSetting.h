#pragma once

#include <algorithm>
#include <cmath>

namespace Kraxwerke {

// The effect units' rule for a setter's argument: NaN and infinities change
// nothing (false); a finite value is held to lo..hi and stored.
inline bool holdSetting(double value, double lo, double hi, double& field)
{
    if (!std::isfinite(value))
        return false;
    field = std::clamp(value, lo, hi);
    return true;
}

} // namespace Kraxwerke
