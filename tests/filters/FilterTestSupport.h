#pragma once

#include "TestSignals.h"

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <vector>

namespace FilterTest {

// White noise in -amplitude..amplitude, the same sequence for the same seed.
inline std::vector<double> noise(int n, double amplitude = 1.0, unsigned seed = 7)
{
    return TestSignals::whiteNoise(n, amplitude, seed);
}

// Magnitude response of a linear filter at each frequency, from n samples of
// its impulse response (n long enough for the response to have died away).
inline std::vector<double> gainsAt(const std::function<double(double)>& tick, const std::vector<double>& freqs,
                                   double rate, int n)
{
    std::vector<std::complex<double>> sums(freqs.size());
    for (int i = 0; i < n; ++i) {
        const double h = tick(i == 0 ? 1.0 : 0.0);
        for (size_t k = 0; k < freqs.size(); ++k)
            sums[k] += h * std::polar(1.0, -2.0 * std::numbers::pi * freqs[k] * i / rate);
    }
    std::vector<double> gains;
    for (const auto& s : sums)
        gains.push_back(std::abs(s));
    return gains;
}

inline double gainAt(const std::function<double(double)>& tick, double freq, double rate, int n)
{
    return gainsAt(tick, {freq}, rate, n)[0];
}

inline double toDb(double gain)
{
    return 20.0 * std::log10(gain);
}

} // namespace FilterTest
