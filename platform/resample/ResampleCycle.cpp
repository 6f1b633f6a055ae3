#include "ResampleCycle.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct Biquad {
    double b0, b1, b2, a1, a2; // normalised by a0
};

// Cookbook low-pass.
Biquad lowPass(double cyclesPerSample, double q)
{
    const double w0 = 2.0 * std::numbers::pi * cyclesPerSample;
    const double c = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    return {(1.0 - c) / 2.0 / a0, (1.0 - c) / a0, (1.0 - c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0};
}

// Group delay at 0 Hz, in input samples.
double lowFrequencyDelay(const Biquad& f)
{
    return (f.b1 + 2.0 * f.b2) / (f.b0 + f.b1 + f.b2) - (f.a1 + 2.0 * f.a2) / (1.0 + f.a1 + f.a2);
}

// Two passes over the cycle, keeping the second: the filter then starts from
// the state the end of the cycle leaves, so frame 0 shows no start-up step.
void filterCycle(const Biquad& f, const double* in, std::size_t n, double* out)
{
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t k = 0; k < n; ++k) {
            const double x = in[k];
            const double y = f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            out[k] = y;
        }
    }
}

} // namespace

void resampleCycle(const double* in, std::size_t n, double* out, std::size_t N)
{
    if (!in || !out || n == 0 || N == 0)
        return;
    if (n == N) {
        for (std::size_t i = 0; i < N; ++i)
            out[i] = in[i];
        return;
    }

    const double* src = in;
    double delay = 0.0;
    std::vector<double> filtered;
    if (n > N) {
        const Biquad f = lowPass(0.693 * 0.5 * static_cast<double>(N) / static_cast<double>(n), 0.707);
        filtered.resize(n);
        filterCycle(f, in, n, filtered.data());
        src = filtered.data();
        delay = lowFrequencyDelay(f);
    }

    const double len = static_cast<double>(n);
    const double step = len / static_cast<double>(N);
    for (std::size_t i = 0; i < N; ++i) {
        double pos = std::fmod(static_cast<double>(i) * step + delay, len);
        if (pos < 0.0)
            pos += len;
        auto k = static_cast<std::size_t>(pos);
        if (k >= n) // pos a hair below n can round up
            k = 0;
        const double frac = pos - static_cast<double>(k);
        const std::size_t next = k + 1 < n ? k + 1 : 0;
        out[i] = (1.0 - frac) * src[k] + frac * src[next];
    }
}
