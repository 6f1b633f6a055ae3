#pragma once

#include "ApproxMath.h"
#include "IKxFilter.h"
#include "Lanes.h"

namespace Kraxwerke {

// The nonlinear Sallen-Key filter's per-sample steps, written once for one
// filter (T = double) and for a lane each of four (T = Lanes): a lane runs
// the same operations in the same order as the one filter, so it gives the
// same bits.
template <class T>
struct SallenKeyState {
    T s0{};
    T s1{};
    T s2{};
    // The last predicted solve: its drive, root, slope dy/d(drive) and half
    // its curvature d2y/d(drive)2.
    T lastDrive{};
    T lastRoot{};
    T lastSlope{};
    T lastCurve{};
};

namespace SallenKeyCore {

inline constexpr double kInputLimit = 1e6;
inline constexpr int kMaxNewtonSteps = 6;
inline constexpr double kRootTolerance = 1e-13;
// See newton: from a residual below this, one more step is the last.
inline constexpr double kLastStepResidual = 1e-7;
// tanh: the odd series below, exp beyond, 1 past the saturation.
inline constexpr double kTanhSeriesEnd = 0.02;
inline constexpr double kTanhSaturation = 22.0;

template <class T>
[[gnu::always_inline]] inline T flush(T v)
{
    if constexpr (kIsLanes<T>)
        return ((v < kFilterStateFloor) & (v > -kFilterStateFloor)) ? T{} : v;
    else
        return flushTiny(v);
}

// One trapezoidal one-pole low-pass step with integrator gain g.
template <class T>
[[gnu::always_inline]] inline T pole(T x, T& state, T g)
{
    const T v = (x - state) * g;
    const T y = state + v;
    state = flush(y + v);
    return y;
}

// Held to -1..1; NaN gives -1.
template <class T>
[[gnu::always_inline]] inline T clampUnit(T y)
{
    return y > 1.0 ? splat<T>(1.0) : (y >= -1.0 ? y : splat<T>(-1.0));
}

// Non-finite input counts as silence; the rest is held to the limit.
template <class T>
[[gnu::always_inline]] inline T sanitizeInput(T x)
{
    const T held = x < -kInputLimit ? splat<T>(-kInputLimit) : (kInputLimit < x ? splat<T>(kInputLimit) : x);
    return x - x == 0.0 ? held : splat<T>(0.0);
}

template <class T>
[[gnu::always_inline]] inline T tanhSeries(T x)
{
    const T x2 = x * x;
    return x + x * x2 * (-1.0 / 3.0 + x2 * (2.0 / 15.0 + x2 * (-17.0 / 315.0 + x2 * (62.0 / 2835.0))));
}

// tanh to within a few units in the last place, at about half the cost of
// the library's: exp is much cheaper than the expm1 the library builds on.
// Below 0.02 the odd series (next term about 0.009 x^11) is exact to double
// precision; above, (e - 1) / (e + 1) with e = exp(2|x|) loses at most a
// few ulps to the cancellation. Beyond 22 tanh rounds to 1. NaN stays NaN.
template <class Ops, class T>
[[gnu::always_inline]] inline T fastTanh(T x)
{
    const T ax = absOf(x);
    if (ax < kTanhSeriesEnd)
        return tanhSeries(x);
    if (ax > kTanhSaturation)
        return std::copysign(1.0, x);
    const double e = Ops::exp(2.0 * ax);
    return std::copysign(1.0 - 2.0 / (e + 1.0), x);
}

// Solves y = tanh(m y + d) by Newton's method from a guess in -1..1.
template <class Ops, class T>
[[gnu::always_inline]] inline T newton(T d, T y, T m)
{
    MaskOf<T> active = splat<T>(0.0) == 0.0;
    for (int i = 0; i < kMaxNewtonSteps; ++i) {
        const T t = fastTanh<Ops>(m * y + d);
        const T residual = absOf(y - t);
        active = active & notLane(residual < kRootTolerance);
        const T next = clampUnit(y - (y - t) / (1.0 - m * (1.0 - t * t)));
        y = active ? next : y;
        // Newton converges quadratically here (the slope 1 - m (1 - t^2) is
        // at least 1/2 and the curvature at most 0.2, as m < 1/2), so from a
        // residual below 1e-7 this step lands within 1e-14 of the root and
        // a further tanh only to confirm it would be wasted.
        active = active & notLane(residual < kLastStepResidual);
        if (!anyLane(active))
            break;
    }
    return y;
}

// The solve started from the linearised root.
template <class Ops, class T>
[[gnu::always_inline]] inline T linearisedSolve(T d, T m)
{
    return newton<Ops>(d, fastTanh<Ops>(d / (1.0 - m)), m);
}

// The fast path's solve, started from the previous sample's root moved
// along its Taylor polynomial of second degree in the drive, and stepped by
// Halley's method: cubic convergence for almost the cost of Newton's, as
// the derivatives come with the tanh. It works in e = exp(2u), with
// tanh u = (e - 1) / (e + 1), cleared of denominators, so that an
// iteration costs one exp and one division, which also gives the slope
// and curvature of the root for the next sample's guess.
inline constexpr double kTanhArgumentLimit = 22.0; // tanh rounds to +-1 beyond
// A residual below this leaves the root within 8e-15 (an eighth of the
// tolerance) after one more step, the last: a Halley step leaves an error
// of about (f2^2 / (4 f1^2) + f3 / (6 f1)) err^3 <= 0.12 err^3 here
// (f1 >= 1/2, |f2| <= 0.19, |f3| <= 0.25 as m < 1/2), and err <= 2 r.
inline constexpr double kLastHalleyResidual = 2e-5;

template <class T>
[[gnu::always_inline]] inline T predictedSolve(SallenKeyState<T>& s, T d, T m)
{
    const T delta = d - s.lastDrive;
    T y = clampUnit(s.lastRoot + delta * (s.lastSlope + delta * s.lastCurve));
    T slope{};
    T halfCurve{};
    MaskOf<T> active = splat<T>(0.0) == 0.0;
    for (int i = 0; i < kMaxNewtonSteps; ++i) {
        const T u = m * y + d;
        // NaN takes the lower limit, as in clampUnit.
        const T held = u > kTanhArgumentLimit ? splat<T>(kTanhArgumentLimit)
                                              : (u >= -kTanhArgumentLimit ? u : splat<T>(-kTanhArgumentLimit));
        const T e = ApproxMath::expSeries(2.0 * held);
        const T ePlus = e + 1.0;
        const T eMinus = e - 1.0;
        // With f(y) = y - tanh u, t = tanh u: f (e + 1), f' (e + 1)^2 where
        // f' = 1 - m (1 - t^2), and Halley's (f'^2 - f f'' / 2) (e + 1)^4
        // where f'' = 2 m^2 t (1 - t^2).
        const T residual = y * ePlus - eMinus;
        const T fourE = 4.0 * e;
        const T slopeScaled = ePlus * ePlus - m * fourE;
        const T halley = slopeScaled * slopeScaled - m * m * eMinus * fourE * residual;
        const T inverse = 1.0 / (slopeScaled * halley);
        // dy/dd = (1 - t^2) / f' and d2y/dd2 = -2 y (dy/dd) / f'^2.
        const T rootSlope = fourE * halley * inverse;
        const T overSlope = ePlus * ePlus * halley * inverse;
        slope = active ? rootSlope : slope;
        halfCurve = active ? -y * rootSlope * overSlope * overSlope : halfCurve;
        const T size = absOf(residual);
        active = active & notLane(size < kRootTolerance * ePlus);
        const T next = clampUnit(y - residual * ePlus * slopeScaled * slopeScaled * inverse);
        y = active ? next : y;
        active = active & notLane(size < kLastHalleyResidual * ePlus);
        if (!anyLane(active))
            break;
    }
    s.lastDrive = d;
    s.lastRoot = y;
    s.lastSlope = slope;
    s.lastCurve = halfCurve;
    return y;
}

// The low-pass side of one sample: the feedback node's y and the second
// pole's y1 (the output), for the sanitised input v, gain g, feedback k
// and m = (1 - g) k g; the solve predicted or from the linearised root.
// The third pole only closes the loop.
template <class T>
struct LowPassOut {
    T y;
    T y1;
};

template <bool kPredicted, class T>
[[gnu::always_inline]] inline LowPassOut<T> lowPass(SallenKeyState<T>& s, T v, T g, T k, T m)
{
    const T y0 = pole(v, s.s0, g);
    const T oneMinusG = 1.0 - g;
    const T d = y0 + k * oneMinusG * (oneMinusG * s.s1 - s.s2);
    T y;
    if constexpr (kPredicted)
        y = predictedSolve(s, d, m);
    else
        y = linearisedSolve<LibraryMathOps>(d, m);
    const T y1 = pole(y, s.s1, g);
    pole(y1, s.s2, g);
    return {y, y1};
}

} // namespace SallenKeyCore

} // namespace Kraxwerke
