#pragma once

#include <climits>

namespace Kraxwerke {

// The whole part of a stored double, truncated toward zero; -1 (a value no
// selector uses) for NaN, infinities and anything outside the int range,
// whose direct conversion would be undefined.
inline int wholePart(double value)
{
    constexpr double kBelowMin = static_cast<double>(INT_MIN) - 1.0;
    constexpr double kAboveMax = static_cast<double>(INT_MAX) + 1.0;
    if (!(value > kBelowMin && value < kAboveMax))
        return -1;
    return static_cast<int>(value);
}

} // namespace Kraxwerke
