#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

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

// How far actual lies beyond the tolerance of line, doubled; +0 exactly
// when near. Plain arithmetic, no comparison (which may trap, so GCC will
// not vectorise a loop of them): NaN and infinities give NaN or infinity,
// never 0, and the tolerance grows with the value plus the floor.
inline double departure(double actual, double line)
{
    const double v = std::fabs(actual - line) - kTolerance * (std::fabs(actual) + kFloor);
    return v + std::fabs(v);
}

inline bool near(double actual, double line)
{
    return departure(actual, line) == 0.0;
}

// The loops below gather their verdicts as bits, OR-ed: unlike a sum of
// doubles, which GCC may not reorder, that vectorises.
inline std::uint64_t bitsOf(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

// A segment's input held (the same value throughout, to the bit).
inline bool held(const double* x, int a, int b)
{
    std::uint64_t change = 0;
    for (int i = a + 1; i <= b; ++i)
        change |= bitsOf(x[i]) ^ bitsOf(x[a]);
    return change == 0;
}

// Its input on the line between its ends. A product per sample rather than
// a quotient; for the usual spans (a power of 2) the fractions are the same
// bits.
inline bool straight(const double* x, int a, int b)
{
    const double perSample = 1.0 / (b - a);
    std::uint64_t departures = 0;
    for (int i = a + 1; i < b; ++i)
        departures |= bitsOf(departure(x[i], x[a] + (x[b] - x[a]) * ((i - a) * perSample)));
    return departures == 0;
}

template <std::size_t M, class Law>
void segment(const double* x, std::array<double, M>* y, int a, int b, Law& law);

// The rest of a segment that is not held and whose middle's law y[m] is
// known: interpolated where the input and the middle lie on the line,
// halved otherwise.
template <std::size_t M, class Law>
void finish(const double* x, std::array<double, M>* y, int a, int b, bool inputStraight, Law& law)
{
    const int m = (a + b) / 2;
    if (inputStraight) {
        const double perSample = 1.0 / (b - a);
        const double fm = (m - a) * perSample;
        bool onLine = true;
        for (std::size_t k = 0; k < M && onLine; ++k)
            onLine = near(y[m][k], y[a][k] + (y[b][k] - y[a][k]) * fm);
        if (onLine) {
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
    }
    segment(x, y, a, m, law);
    segment(x, y, m, b, law);
}

// y strictly inside a..b, whose ends are known.
template <std::size_t M, class Law>
void segment(const double* x, std::array<double, M>* y, int a, int b, Law& law)
{
    if (b - a < 2)
        return;
    // A held input: the law of the same value, exactly, with no law called.
    if (held(x, a, b)) {
        for (int i = a + 1; i < b; ++i)
            y[i] = y[a];
        return;
    }
    const bool inputStraight = straight(x, a, b);
    const int m = (a + b) / 2;
    y[m] = law(x[m]);
    finish(x, y, a, b, inputStraight, law);
}

} // namespace detail

// y[i] for 0 < i < n from the law of x[i], where y[0] already holds the
// law of x[0] (the last sample of the block before, say); law(x) returns
// the M outputs.
template <std::size_t M, class Law>
void followFromAnchor(const double* x, std::array<double, M>* y, int n, Law law)
{
    // Each span's end and middle laws are called first, in one pass: they
    // do not wait on each other, so the processor overlaps them, where
    // span by span each would wait on the checks of the span before.
    constexpr int kSpansPerPass = 8;
    struct Span {
        int a, b;
        bool held, straight;
    };
    for (int first = 0; first < n - 1;) {
        Span spans[kSpansPerPass];
        int count = 0;
        for (int a = first; a < n - 1 && count < kSpansPerPass; ++count) {
            const int b = a + kMaxSpan < n - 1 ? a + kMaxSpan : n - 1;
            spans[count] = {a, b, detail::held(x, a, b), false};
            a = b;
        }
        for (int s = 0; s < count; ++s) {
            Span& span = spans[s];
            if (span.held)
                continue;
            span.straight = detail::straight(x, span.a, span.b);
            y[span.b] = law(x[span.b]);
            if (span.b - span.a >= 2)
                y[(span.a + span.b) / 2] = law(x[(span.a + span.b) / 2]);
        }
        for (int s = 0; s < count; ++s) {
            const Span& span = spans[s];
            if (span.held) {
                for (int i = span.a + 1; i <= span.b; ++i)
                    y[i] = y[span.a];
            } else if (span.b - span.a >= 2) {
                detail::finish(x, y, span.a, span.b, span.straight, law);
            }
        }
        first = spans[count - 1].b;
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
