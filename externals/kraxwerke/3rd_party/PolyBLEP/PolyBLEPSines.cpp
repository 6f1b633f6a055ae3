#include "PolyBLEPSines.h"

#include "ApproxMath.h"
#include "Lanes.h"

#include <cstring>

namespace PolyBLEPSines {

namespace {

using Kraxwerke::kLanes;
using Kraxwerke::Lanes;

[[gnu::always_inline]] inline void sines(double* values, double offset, int n)
{
    int i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        Lanes t;
        std::memcpy(&t, values + i, sizeof t);
        const Lanes v = Kraxwerke::ApproxMath::sinCycle(t) + offset;
        std::memcpy(values + i, &v, sizeof v);
    }
    for (; i < n; ++i)
        values[i] = Kraxwerke::ApproxMath::sinCycle(values[i]) + offset;
}

} // namespace

void kernelBaseline(double* values, double offset, int n)
{
    sines(values, offset, n);
}

__attribute__((target("avx2"))) void kernelAvx2(double* values, double offset, int n)
{
    sines(values, offset, n);
}

Kernel kernel()
{
    static const Kernel chosen = Kraxwerke::chooseKernel(kernelBaseline, kernelAvx2);
    return chosen;
}

} // namespace PolyBLEPSines
