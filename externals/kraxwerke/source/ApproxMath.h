#pragma once

#include "DspConstants.h"
#include "Lanes.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Kraxwerke {

// exp, sin, tan and atan of our own, for the voice's per-sample laws: within a
// few 1e-16 relative of the library's (far below anything a voice can
// carry), about as fast as its FMA builds, and unlike those the same bits
// on every x86-64 machine, as they use nothing but +, -, *, / and the
// truncating conversion to an integer.
// Each reduces its argument (exactly for exp, sin and tan: Cody-Waite
// splits of ln 2 and pi/2, and for exp a table of 2^(j/64); atan through a
// table of atan(j/16)) and sums a short Taylor series: the reduced range
// keeps the first neglected term below 1e-15 of the result.
namespace ApproxMath {

namespace detail {

// 1 / n!, exactly as the compiler rounds it.
constexpr double invFactorial(int n)
{
    double f = 1.0;
    for (int k = 2; k <= n; ++k)
        f *= k;
    return 1.0 / f;
}

// Taylor coefficients, highest power first, for poly below.
constexpr double kExpTerms[6] = {
    invFactorial(5), invFactorial(4), invFactorial(3), invFactorial(2), 1.0, 1.0,
};
// exp r = 1 + r + ... + r^13 / 13!.
constexpr double kExpSeriesTerms[14] = {
    invFactorial(13), invFactorial(12), invFactorial(11), invFactorial(10), invFactorial(9),
    invFactorial(8),  invFactorial(7),  invFactorial(6),  invFactorial(5),  invFactorial(4),
    invFactorial(3),  invFactorial(2),  1.0,              1.0,
};
// sin r = r + r^3 (c3 + c5 r^2 + ... + c15 r^12).
constexpr double kSinTerms[7] = {
    -invFactorial(15), invFactorial(13), -invFactorial(11), invFactorial(9),
    -invFactorial(7),  invFactorial(5),  -invFactorial(3),
};
// cos r = 1 - r^2 / 2 + ... + r^16 / 16!.
constexpr double kCosTerms[9] = {
    invFactorial(16), -invFactorial(14), invFactorial(12), -invFactorial(10), invFactorial(8),
    -invFactorial(6), invFactorial(4),   -invFactorial(2), 1.0,
};
// The tables below are worked out by the compiler in long double, each
// entry then rounded once: the same constants on every machine.
constexpr long double kLn2Long = 0.693147180559945309417232121458176568L;

constexpr long double expLong(long double x)
{
    long double term = 1.0L, sum = 1.0L;
    for (int n = 1; n < 40; ++n) {
        term *= x / n;
        sum += term;
    }
    return sum;
}

// exp splits its argument into k ln 2 + j ln 2 / 64 + r.
constexpr int kExpTableBits = 6;
constexpr int kExpTableSize = 1 << kExpTableBits;
struct ExpTable {
    double twoToJ[kExpTableSize]; // 2^(j / 64)
};
constexpr ExpTable makeExpTable()
{
    ExpTable t{};
    for (int j = 0; j < kExpTableSize; ++j)
        t.twoToJ[j] = static_cast<double>(expLong(kLn2Long * j / kExpTableSize));
    return t;
}
constexpr ExpTable kExpTable = makeExpTable();

// atan long double by Euler's series, whose terms shrink at least by half
// for |y| <= 1.
constexpr long double atanLong(long double y)
{
    const long double y2 = y * y;
    const long double q = y2 / (1.0L + y2);
    long double term = y / (1.0L + y2), sum = term;
    for (int n = 1; n < 80; ++n) {
        term *= q * (2 * n) / (2 * n + 1);
        sum += term;
    }
    return sum;
}

// atan splits an argument of at most 1 into c = j / 16 and the rest.
constexpr int kAtanSteps = 16;
struct AtanTable {
    double atanOfStep[kAtanSteps + 1]; // atan(j / 16)
};
constexpr AtanTable makeAtanTable()
{
    AtanTable t{};
    for (int j = 0; j <= kAtanSteps; ++j)
        t.atanOfStep[j] = static_cast<double>(atanLong(static_cast<long double>(j) / kAtanSteps));
    return t;
}
constexpr AtanTable kAtanTable = makeAtanTable();
// atan t = t + t^3 (c3 + c5 t^2 + ... + c11 t^8) for |t| <= 1 / 32, where
// the first neglected term is below 1e-19 of t.
constexpr double kAtanTerms[5] = {-1.0 / 11.0, 1.0 / 9.0, -1.0 / 7.0, 1.0 / 5.0, -1.0 / 3.0};

// One level of Estrin's scheme on the N partial sums in a: neighbours
// paired with the power p, then the next level with p^2. Each level's size
// is a constant, so the compiler unrolls it in full and keeps the sums in
// registers.
template <class T, std::size_t N>
[[gnu::always_inline]] inline T estrinLevels(const T (&a)[N], T p)
{
    if constexpr (N == 1) {
        return a[0];
    } else {
        T b[(N + 1) / 2];
#pragma GCC unroll 8
        for (std::size_t i = 0; i < N / 2; ++i)
            b[i] = a[2 * i] + a[2 * i + 1] * p;
        if constexpr (N % 2 != 0)
            b[N / 2] = a[N - 1];
        return estrinLevels(b, p * p);
    }
}

// sum of c[N - 1 - i] x^i (the coefficients highest power first) by
// Estrin's scheme: pairs, then pairs of pairs, so the chain of dependent
// operations grows with log N rather than N.
// T: double, or Lanes for the same sum in every lane.
template <class T, std::size_t N>
[[gnu::always_inline]] inline T poly(const double (&c)[N], T x)
{
    T a[N];
#pragma GCC unroll 16
    for (std::size_t i = 0; i < N; ++i)
        a[i] = splat<T>(c[N - 1 - i]);
    return estrinLevels(a, x);
}

// ln 2 and pi / 2 split so that k times the high part is exact for the
// multiples k the reductions below produce.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kLog2E = 1.4426950408889634;
constexpr double kPiOver2Hi = 1.57079632673412561417e+00;
constexpr double kPiOver2Lo = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 0.6366197723675814;
// Largest |x| the pi / 2 reduction keeps exact to well below 1e-15.
constexpr double kMaxTrigArgument = 1.0e6;
// exp overflows above, and is 0 below.
constexpr double kExpOverflow = 709.782712893384;
constexpr double kExpUnderflow = -745.1332191019412;

// The nearest whole number to x (halves away from 0) for |x| < 2^31,
// through the truncating conversion every x86-64 has: floor is a library
// call below SSE4.1.
inline double roundHalfAway(double x)
{
    return static_cast<double>(static_cast<int>(x < 0.0 ? x - 0.5 : x + 0.5));
}

// 2^k for -1022 <= k <= 1023.
inline double pow2(int k)
{
    return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
}


// sin r and cos r for |r| <= pi / 4 (first neglected terms 3e-14 and 1e-15
// of a value of at least 0.7; below 1e-13 of sin r for small r too).
inline double sinReduced(double r)
{
    const double r2 = r * r;
    return r + r * r2 * poly(kSinTerms, r2);
}

inline double cosReduced(double r)
{
    return poly(kCosTerms, r * r);
}

// x = k pi / 2 + r with |r| <= pi / 4 (a little more for the rounding of k).
inline double reduceQuarterTurns(double x, int& k)
{
    const double kd = roundHalfAway(x * kTwoOverPi);
    k = static_cast<int>(static_cast<std::int64_t>(kd) & 3);
    return (x - kd * kPiOver2Hi) - kd * kPiOver2Lo;
}

// sin(k pi / 2 + r).
inline double sinFromQuarter(int k, double r)
{
    switch (k) {
    case 0: return sinReduced(r);
    case 1: return cosReduced(r);
    case 2: return -sinReduced(r);
    default: return -cosReduced(r);
    }
}

} // namespace detail

inline double exp(double x)
{
    if (!(x < detail::kExpOverflow))
        return x != x ? x : std::numeric_limits<double>::infinity();
    if (x < detail::kExpUnderflow)
        return 0.0;
    // x = (64 k + j) ln 2 / 64 + r, |r| <= ln 2 / 128, where the r^6 term
    // is below 4e-17.
    constexpr double kScale = detail::kExpTableSize * detail::kLog2E;
    constexpr double kStepHi = detail::kLn2Hi / detail::kExpTableSize;
    constexpr double kStepLo = detail::kLn2Lo / detail::kExpTableSize;
    const double nd = detail::roundHalfAway(x * kScale);
    const double r = (x - nd * kStepHi) - nd * kStepLo;
    const int n = static_cast<int>(nd);
    const int j = n & (detail::kExpTableSize - 1);
    const int k = (n - j) / detail::kExpTableSize;
    const double p = detail::kExpTable.twoToJ[j] * detail::poly(detail::kExpTerms, r);
    // Results near the ends of the range are scaled in two steps.
    if (k > 1023)
        return p * detail::pow2(k - 1) * 2.0;
    if (k < -1022)
        return p * detail::pow2(k + 600) * detail::pow2(-600);
    return p * detail::pow2(k);
}

// exp in each lane, the same bits as exp above, for |x| < 708 (where 2^k
// needs no second step); the caller keeps its arguments in that range.
template <class T>
    requires kIsLanes<T>
[[gnu::always_inline]] inline T expLanes(T x)
{
    constexpr double kScale = detail::kExpTableSize * detail::kLog2E;
    constexpr double kStepHi = detail::kLn2Hi / detail::kExpTableSize;
    constexpr double kStepLo = detail::kLn2Lo / detail::kExpTableSize;
    const T s = x * kScale;
    // roundHalfAway, lane by lane.
    const LaneInts n = __builtin_convertvector(s < 0.0 ? s - 0.5 : s + 0.5, LaneInts);
    const T nd = __builtin_convertvector(n, T);
    const T r = (x - nd * kStepHi) - nd * kStepLo;
    const LaneInts j = n & (detail::kExpTableSize - 1);
    const LaneInts k = (n - j) / detail::kExpTableSize;
    T twoToJ;
    for (int i = 0; i < kLanes; ++i)
        twoToJ[i] = detail::kExpTable.twoToJ[j[i]];
    const T p = twoToJ * detail::poly(detail::kExpTerms, r);
    // pow2(k) lane by lane.
    const LaneMask exponent = (__builtin_convertvector(k, LaneMask) + 1023) << 52;
    return p * reinterpret_cast<T>(exponent);
}

// exp by its series alone, of a double or in each lane (the same bits):
// x = k ln 2 + r with |r| <= ln 2 / 2, where the terms up to r^13 leave
// out less than 5e-18. No table, so lanes need no gather (whose element
// loads cost more than the longer series), and whole numbers are rounded
// by adding 1.5 * 2^52, which leaves k in the low bits of the sum. For
// |x| < 708; the caller keeps its arguments there.
template <class T>
[[gnu::always_inline]] inline T expSeries(T x)
{
    constexpr double kShifter = 6755399441055744.0; // 1.5 * 2^52
    const T shifted = x * detail::kLog2E + kShifter;
    const T kd = shifted - kShifter;
    const T r = (x - kd * detail::kLn2Hi) - kd * detail::kLn2Lo;
    const T p = detail::poly(detail::kExpSeriesTerms, r);
    constexpr std::int64_t kShifterBits = std::bit_cast<std::int64_t>(kShifter);
    if constexpr (kIsLanes<T>) {
        const LaneMask k = reinterpret_cast<LaneMask>(shifted) - kShifterBits;
        return p * reinterpret_cast<T>((k + 1023) << 52);
    } else {
        const std::int64_t k = std::bit_cast<std::int64_t>(shifted) - kShifterBits;
        return p * std::bit_cast<double>((k + 1023) << 52);
    }
}

// sin r and cos r for |r| <= pi / 4 without a reduction, of a double or in
// each lane: the series of sin and cos above.
template <class T>
[[gnu::always_inline]] inline T sinOfSmall(T r)
{
    const T r2 = r * r;
    return r + r * r2 * detail::poly(detail::kSinTerms, r2);
}

template <class T>
[[gnu::always_inline]] inline T cosOfSmall(T r)
{
    return detail::poly(detail::kCosTerms, r * r);
}

// Radians. Beyond 1e6 rad, where a reduction this short would lose digits,
// NaN: nothing in the voice gets there.
inline double sin(double x)
{
    if (!(std::fabs(x) <= detail::kMaxTrigArgument))
        return std::numeric_limits<double>::quiet_NaN();
    int k = 0;
    const double r = detail::reduceQuarterTurns(x, k);
    return detail::sinFromQuarter(k, r);
}

// sin(2 pi x), for a phase in cycles: the quarter turns come off x itself,
// exactly (x - q / 4 needs no rounding), so one product is all the
// reduction costs.
inline double sinTurns(double x)
{
    if (!(std::fabs(x) <= detail::kMaxTrigArgument / kTwoPi))
        return std::numeric_limits<double>::quiet_NaN();
    const double q = detail::roundHalfAway(4.0 * x);
    const int k = static_cast<int>(static_cast<std::int64_t>(q) & 3);
    return detail::sinFromQuarter(k, (x - 0.25 * q) * kTwoPi);
}

namespace detail {

// sin x = x + x^3 (c3 + c5 x^2 + ... + c19 x^16) for |x| <= pi / 2, where
// the first neglected term, x^21 / 21!, is below 3e-16.
constexpr double kSinHalfTerms[9] = {
    -invFactorial(19), invFactorial(17), -invFactorial(15), invFactorial(13), -invFactorial(11),
    invFactorial(9),   -invFactorial(7), invFactorial(5),   -invFactorial(3),
};

} // namespace detail

// sin(2 pi t) for a running phase -1 < t < 1 (NaN stays NaN), without a
// branch, so the same body serves Lanes. The cycle folds exactly onto the
// quarter turn each side of 0 (t -+ 1 and +-1/2 - u need no rounding there)
// and one odd series covers it.
template <class T>
[[gnu::always_inline]] inline T sinCycle(T t)
{
    const T u = t >= 0.5 ? t - 1.0 : (t < -0.5 ? t + 1.0 : t);
    const T v = absOf(u) > 0.25 ? copySignOf(splat<T>(0.5), u) - u : u;
    const T x = v * kTwoPi;
    const T x2 = x * x;
    return x + x * x2 * detail::poly(detail::kSinHalfTerms, x2);
}

inline double tan(double x)
{
    if (!(std::fabs(x) <= detail::kMaxTrigArgument))
        return std::numeric_limits<double>::quiet_NaN();
    int k = 0;
    const double r = detail::reduceQuarterTurns(x, k);
    const double s = detail::sinReduced(r);
    const double c = detail::cosReduced(r);
    return (k & 1) ? -c / s : s / c;
}

// atan(x) = atan(c) + atan((x - c) / (1 + x c)) for the step c nearest
// |x| (or 1 / |x| beyond 1, from pi / 2): a short series on what is left.
inline double atan(double x)
{
    if (x != x)
        return x;
    const double ax = std::fabs(x);
    const bool inverted = ax > 1.0;
    const double y = inverted ? 1.0 / ax : ax;
    const int j = static_cast<int>(y * detail::kAtanSteps + 0.5);
    const double c = static_cast<double>(j) / detail::kAtanSteps;
    const double t = (y - c) / (1.0 + y * c);
    const double t2 = t * t;
    const double r = detail::kAtanTable.atanOfStep[j] + (t + t * t2 * detail::poly(detail::kAtanTerms, t2));
    return std::copysign(inverted ? kHalfPi - r : r, x);
}

} // namespace ApproxMath

// The two sets of functions a per-sample law can be written against: the
// library's (the reference rendering) and ours.
struct LibraryMathOps {
    static double exp(double x) { return std::exp(x); }
    static double sin(double x) { return std::sin(x); }
    static double sinTurns(double x) { return std::sin(kTwoPi * x); }
    static double tan(double x) { return std::tan(x); }
    static double atan(double x) { return std::atan(x); }
};

struct ApproxMathOps {
    static double exp(double x) { return ApproxMath::exp(x); }
    static double sin(double x) { return ApproxMath::sin(x); }
    static double sinTurns(double x) { return ApproxMath::sinTurns(x); }
    static double tan(double x) { return ApproxMath::tan(x); }
    static double atan(double x) { return ApproxMath::atan(x); }
};

template <bool kApprox>
using MathOps = std::conditional_t<kApprox, ApproxMathOps, LibraryMathOps>;

} // namespace Kraxwerke
