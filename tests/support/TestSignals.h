#pragma once

#include "KxRandom.h"

#include <cmath>
#include <cstddef>
#include <numbers>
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

// Different seeded noise on each channel: the seed on the left, the next
// seed on the right.
struct StereoNoise {
    std::vector<double> left, right;
};

inline StereoNoise stereoNoise(int n, double amplitude, unsigned seed)
{
    return {whiteNoise(n, amplitude, seed), whiteNoise(n, amplitude, seed + 1)};
}

// A sine starting at phase 0.
inline std::vector<double> sine(int n, double hz, double rate, double amplitude)
{
    std::vector<double> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)] = amplitude * std::sin(2.0 * std::numbers::pi * hz * i / rate);
    return out;
}

} // namespace TestSignals
