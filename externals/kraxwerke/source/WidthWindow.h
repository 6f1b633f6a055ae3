#pragma once

#include <cmath>

namespace Kraxwerke {

// The width window shared by the oscillators: one cycle of the shape is
// squeezed into the first W of each period and the rest stays silent.
namespace WidthWindow {

// False when the plain, unwindowed form applies (W NaN, infinite or >= 1).
inline bool applies(double width)
{
    return std::isfinite(width) && width < 1.0;
}

// The window never shrinks below 5 % so the squeezed cycle stays playable.
inline double limit(double width)
{
    return width < 0.05 ? 0.05 : width;
}

// Edge gain inside the window (0 <= t < W): a smoothstep over the outer 2 %
// at each edge, weakened as W approaches 1 so W = 1 joins the plain form
// without a jump.
inline double gain(double t, double width)
{
    const double m = t < width - t ? t : width - t;
    const double h = 0.02 * width;
    if (m >= h)
        return 1.0;
    const double u = m / h;
    const double k = (1.0 - width < 0.02) ? (1.0 - width) / 0.02 : 1.0;
    return 1.0 - (1.0 - (3.0 - 2.0 * u) * u * u) * k;
}

} // namespace WidthWindow
} // namespace Kraxwerke
