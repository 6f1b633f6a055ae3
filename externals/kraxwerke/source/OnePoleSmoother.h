#pragma once

#include "IKxFilter.h"
#include "RestCheck.h"

namespace Kraxwerke {

// y = a·y + (1 − a)·target, once per frame. Both coefficients are stored
// because some owners give the complement as its own literal rather than
// computing it.
struct OnePoleSmoother {
    // A default one starts at rest at 0 and follows its target at once.
    double a = 0.0;
    double oneMinusA = 1.0;
    double value = 0.0;

    static OnePoleSmoother withCoefficient(double coefficient, double start)
    {
        return {coefficient, 1.0 - coefficient, start};
    }

    // A new coefficient; the glide goes on from where it stands.
    void setCoefficient(double coefficient)
    {
        a = coefficient;
        oneMinusA = 1.0 - coefficient;
    }

    double next(double target)
    {
        value = a * value + oneMinusA * target;
        return value;
    }

    // For glides that may end at 0: without the flush the value sticks at
    // the smallest subnormal, and every later sample computes with it.
    double nextFlushed(double target)
    {
        value = flushTiny(a * value + oneMinusA * target);
        return value;
    }

    // True when next (or nextFlushed) would leave the value as it is, bit
    // for bit, so every further step would too.
    bool isSettled(double target) const { return sameBits(a * value + oneMinusA * target, value); }
    bool isSettledFlushed(double target) const
    {
        return sameBits(flushTiny(a * value + oneMinusA * target), value);
    }
};

} // namespace Kraxwerke
