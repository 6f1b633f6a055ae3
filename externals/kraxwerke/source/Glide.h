#pragma once

#include "IKxFilter.h"

namespace Kraxwerke {

// The one-pole glide of the voice's settings: each sample the value moves
// by (1 - a) of the way to its target. Flushed like the filter states: a
// glide towards 0 would otherwise end on a subnormal value, which keeps a
// "> 0" test true for good and slows every later sample's arithmetic.
struct Glide {
    double a = 0.0;
    double b = 1.0;
    double value = 0.0;

    void setCoefficient(double coef)
    {
        a = coef;
        b = 1.0 - coef;
    }
    double next(double target) { return value = flushTiny(value * a + b * target); }
};

} // namespace Kraxwerke
