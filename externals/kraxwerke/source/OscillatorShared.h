#pragma once

#include <cmath>
#include <cstdint>

namespace Kraxwerke {

// The fraction y - trunc(y) the oscillators advance their phase with (and
// the shapes place their residuals with): unlike wrapPhase it keeps the sign
// of y, so it is exact and cheap for the running phase.
inline double truncFrac(double y)
{
    // A running phase wraps once in many samples: the rest skip the
    // rounding, with the same bits (+ 0.0 turns -0 into +0 as y - trunc(y)).
    if (std::fabs(y) < 1.0)
        return y + 0.0;
    return y - std::trunc(y);
}

// floor(x) with the same bits; for 0 < x < 2^52 (a running phase) by
// truncation, which needs no library call on the baseline instruction set.
inline double floorOf(double x)
{
    if (x > 0.0 && x < 4503599627370496.0)
        return static_cast<double>(static_cast<int64_t>(x));
    return std::floor(x);
}

// Any x wrapped into 0 <= phase < 1. x - floor(x) rounds to 1.0 for tiny
// negative x, and NaN or infinities would leave the cycle altogether.
inline double wrapPhase(double x)
{
    const double p = x - std::floor(x);
    return (p >= 0.0 && p < 1.0) ? p : 0.0;
}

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

// One windowed sample: `plain()` outside the windowed form, otherwise
// `squeezed(phase, increment)` of the squeezed cycle times the edge gain
// inside the window and 0 after it. The phase advances by dt either way.
template <class Plain, class Squeezed>
[[gnu::always_inline]] inline double sample(double& phase, double dt, double width, Plain plain, Squeezed squeezed)
{
    if (!applies(width))
        return plain();
    const double w = limit(width);
    const double t = phase;
    double v = 0.0;
    if (t < w)
        v = squeezed(t / w, std::fabs(dt) / w) * gain(t, w);
    phase = truncFrac(t + dt);
    return v;
}

} // namespace WidthWindow
} // namespace Kraxwerke
