/*
 * Measures for the filter tests: a response in decibels, the pole radius of a biquad cascade,
 * where anything below 1 means stable, and seeded noise.
 */
#pragma once

#include "Dsp.h"
#include "TestSignals.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace DspTest {

inline double dB(std::complex<double> h) { return 20.0 * std::log10(std::abs(h)); }

// Largest pole radius of a cascade: roots of z² + a1·z + a2.
inline double maxPoleRadius(const Dsp::Biquad* stages, int count)
{
    double r = 0.0;
    for (int i = 0; i < count; ++i) {
        // Complex arithmetic lets the square root of a negative discriminant give a conjugate pair
        // instead of NaN, so real and complex poles share one formula.
        const std::complex<double> a1 = stages[i].a1, a2 = stages[i].a2;
        const std::complex<double> root = std::sqrt(a1 * a1 - 4.0 * a2);
        r = std::max({r, std::abs((-a1 + root) / 2.0), std::abs((-a1 - root) / 2.0)});
    }
    return r;
}

template <int N>
double maxPoleRadius(const Dsp::CascadeStages<N>& c)
{
    std::vector<Dsp::Biquad> s;
    for (int i = 0; i < c.getNumStages(); ++i)
        s.push_back(c.getStage(i));
    return maxPoleRadius(s.data(), int(s.size()));
}

// White noise in −1..1, reproducible.
inline std::vector<double> noise(int n, unsigned seed)
{
    return TestSignals::whiteNoise(n, 1.0, seed);
}

} // namespace DspTest
