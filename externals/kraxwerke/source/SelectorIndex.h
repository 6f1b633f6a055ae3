#pragma once

#include <cmath>

namespace Kraxwerke {

// The index a selector parameter's normalised value stands for:
// floor(scale·x + 0.5), with x held to at most 1 and a negative x taken as 0.
// A value that is not finite (a damaged file or chunk) stands for index 0, so
// the conversion to int is defined for every input.
inline int selectorIndex(double x, double scale)
{
    if (!std::isfinite(x))
        return 0;
    if (x > 1.0)
        x = 1.0;
    if (x < 0.0)
        x = 0.0;
    return static_cast<int>(std::floor(scale * x + 0.5));
}

// The normalised value of position j of a selector with n positions:
// j / (n - 1), divided, never multiplied by a step, so that every control
// that stores a position (the menus, the step buttons) stores the same bits,
// and selectorIndex(value, n - 1) gives j back. Fewer than two positions
// have only the value 0.
inline double selectorValue(int j, int n)
{
    return n < 2 ? 0.0 : j / static_cast<double>(n - 1);
}

// The setters' form: a finite x stores its index in field, a non-finite one
// keeps what is there. Returns the field.
inline int storeSelector(double x, double scale, int& field)
{
    if (std::isfinite(x))
        field = selectorIndex(x, scale);
    return field;
}

} // namespace Kraxwerke
