/*
 * Replaces phases by their sines plus an offset, in place; one loop body is built twice through
 * LaneClones, and kernel() hands out the chosen build.
 */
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
    // Takes the leftover values singly: with four lanes, n = 10 leaves two.
    for (; i < n; ++i)
        values[i] = Kraxwerke::ApproxMath::sinCycle(values[i]) + offset;
}

} // namespace

using Clones = Kraxwerke::LaneClones<sines>;

const Kernel kernelBaseline = Clones::baseline;
const Kernel kernelAvx2 = Clones::avx2;

Kernel kernel()
{
    return Clones::chosen();
}

} // namespace PolyBLEPSines
