#pragma once

#include <array>
#include <cfloat>
#include <cmath>

namespace Kraxwerke {

// A coefficient law (exp, tan, divisions) followed along a block of its
// input, computed exactly only at anchors and interpolated in between
// where that is as good as exact. A segment of up to kMaxSpan samples is
// interpolated when its input runs straight (no jump, no bend) and the law
// at its middle lies on the line between its ends; otherwise it halves,
// down to single samples computed exactly. So jumps (a note start, a
// stepped LFO) and kinks of the law (a clamp) stay exact, and a smooth
// sweep costs one law per 8 to 16 samples; a held input costs none past
// its first anchor. Filters are forgiving of a
// coefficient 1e-6 off (the voice then stays 125 dB or more below its peak
// from the exact engine); phases would not be: nothing integrated may go
// through this.
namespace AnchoredLaw {

inline constexpr int kMaxSpan = 16;
// Largest departure from the straight line, relative to the value, that
// still counts as straight (for the input and for every output).
inline constexpr double kTolerance = 1e-6;
// Values below this count as this large when judging a relative departure.
inline constexpr double kFloor = 1e-6;

namespace detail {

inline bool near(double actual, double line)
{
    const double size = std::fabs(actual);
    // Neither NaN nor an infinity is near anything: the tolerance, relative
    // to the value, would make an infinity near every line.
    return size <= DBL_MAX && std::fabs(actual - line) <= kTolerance * (size > kFloor ? size : kFloor);
}

template <std::size_t M, class Law>
void segment(const double* x, std::array<double, M>* y, int a, int b, Law& law)
{
    if (b - a < 2)
        return;
    // A held input: the law of the same value, exactly, with no law called.
    bool held = true;
    for (int i = a + 1; i <= b && held; ++i)
        held = x[i] == x[a];
    if (held) {
        for (int i = a + 1; i < b; ++i)
            y[i] = y[a];
        return;
    }
    const int m = (a + b) / 2;
    bool straight = true;
    // A product per sample rather than a quotient; for the usual spans (a
    // power of 2) the fractions are the same bits.
    const double perSample = 1.0 / (b - a);
    for (int i = a + 1; i < b && straight; ++i)
        straight = near(x[i], x[a] + (x[b] - x[a]) * ((i - a) * perSample));
    if (straight) {
        y[m] = law(x[m]);
        const double fm = (m - a) * perSample;
        for (std::size_t k = 0; k < M && straight; ++k)
            straight = near(y[m][k], y[a][k] + (y[b][k] - y[a][k]) * fm);
        if (straight) {
            // The middle keeps its exact value.
            const std::array<double, M> middle = y[m];
            for (int i = a + 1; i < b; ++i) {
                const double f = (i - a) * perSample;
                for (std::size_t k = 0; k < M; ++k)
                    y[i][k] = y[a][k] + (y[b][k] - y[a][k]) * f;
            }
            y[m] = middle;
            return;
        }
    } else {
        y[m] = law(x[m]);
    }
    segment(x, y, a, m, law);
    segment(x, y, m, b, law);
}

} // namespace detail

// y[i] for 0 < i < n from the law of x[i], where y[0] already holds the
// law of x[0] (the last sample of the block before, say); law(x) returns
// the M outputs.
template <std::size_t M, class Law>
void followFromAnchor(const double* x, std::array<double, M>* y, int n, Law law)
{
    for (int a = 0; a < n - 1;) {
        const int b = a + kMaxSpan < n - 1 ? a + kMaxSpan : n - 1;
        y[b] = x[b] == x[a] ? y[a] : law(x[b]);
        detail::segment(x, y, a, b, law);
        a = b;
    }
}

// y[i] for 0 <= i < n from the law of x[i].
template <std::size_t M, class Law>
void follow(const double* x, std::array<double, M>* y, int n, Law law)
{
    if (n <= 0)
        return;
    y[0] = law(x[0]);
    followFromAnchor(x, y, n, law);
}

} // namespace AnchoredLaw

} // namespace Kraxwerke
