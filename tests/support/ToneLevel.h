#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// Tone levels by a single-bin DFT (Goertzel). Over a whole number of cycles
// the bin sees only its own tone, so levels of integer-Hz tones measured over
// exactly one second are exact.
namespace ToneLevel {

// Level of the tone at hz in dB relative to a sine of amplitude 1.
inline double db(const double* x, int n, double hz, double rate)
{
    const double w = 2.0 * std::numbers::pi * hz / rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double s0 = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double re = s1 - s2 * std::cos(w);
    const double im = s2 * std::sin(w);
    return 20.0 * std::log10(2.0 * std::hypot(re, im) / n);
}

inline double db(const std::vector<double>& x, double hz, double rate)
{
    return db(x.data(), static_cast<int>(x.size()), hz, rate);
}

// Level, in the same scale, of everything but the tone at hz (Parseval):
// no other bin can be louder than this.
inline double restDb(const std::vector<double>& x, double hz, double rate)
{
    double energy = 0.0;
    for (double v : x)
        energy += v * v;
    const double n = static_cast<double>(x.size());
    const double amplitude = std::pow(10.0, db(x, hz, rate) / 20.0);
    // A sine of amplitude A holds A²·n/2 of the energy.
    const double rest = std::max(energy - amplitude * amplitude * n / 2.0, 0.0);
    return 10.0 * std::log10(2.0 * rest / n);
}

// Amplitude of the component at hz in x[begin, end), by a least-squares fit
// of a sine and a cosine; unlike the single bin it needs no whole number of
// cycles. At hz 0 it is the magnitude of the mean.
inline double fitAmplitude(const std::vector<double>& x, int begin, int end, double hz, double rate)
{
    if (hz == 0.0) {
        double sum = 0.0;
        for (int i = begin; i < end; ++i)
            sum += x[i];
        return std::fabs(sum / (end - begin));
    }
    double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0;
    for (int i = begin; i < end; ++i) {
        const double w = 2.0 * std::numbers::pi * hz * i / rate;
        const double s = std::sin(w), c = std::cos(w);
        ss += s * s, cc += c * c, sc += s * c, xs += x[i] * s, xc += x[i] * c;
    }
    const double det = ss * cc - sc * sc;
    return std::hypot((xs * cc - xc * sc) / det, (xc * ss - xs * sc) / det);
}

inline double fitDb(const std::vector<double>& x, int begin, int end, double hz, double rate)
{
    return 20.0 * std::log10(fitAmplitude(x, begin, end, hz, rate));
}

inline std::vector<double> sine(int n, double hz, double rate, double amplitude = 1.0)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[i] = amplitude * std::sin(2.0 * std::numbers::pi * hz * i / rate);
    return v;
}

} // namespace ToneLevel
