#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace SineFit {

inline std::vector<double> sine(int n, double hz, double rate, double amplitude = 1.0)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[i] = amplitude * std::sin(2.0 * std::numbers::pi * hz * i / rate);
    return v;
}

// Amplitude of the component at hz in samples [begin, end), by a
// least-squares fit of a sine and a cosine (a DC fit when hz is 0).
inline double amplitude(const std::vector<double>& x, int begin, int end, double hz, double rate)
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
    const double a = (xs * cc - xc * sc) / det, b = (xc * ss - xs * sc) / det;
    return std::hypot(a, b);
}

inline double dB(double gain) { return 20.0 * std::log10(gain); }

} // namespace SineFit
