#pragma once

#include "KxRandom.h"

#include <cstddef>
#include <vector>

namespace TestSignals {

// Seeded white noise in -amplitude..+amplitude, the same on every machine.
inline std::vector<double> whiteNoise(int n, double amplitude, unsigned seed)
{
    Kraxwerke::KxRandom rng(seed);
    std::vector<double> out(static_cast<std::size_t>(n));
    for (double& v : out)
        v = amplitude * (2.0 * rng.next() / Kraxwerke::KxRandom::kMax - 1.0);
    return out;
}

} // namespace TestSignals
