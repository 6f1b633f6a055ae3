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
    // The last predicted solve: its drive, root and slope dy/d(drive).
    T lastDrive{};
    T lastRoot{};
    T lastSlope{};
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
// Lanes compute every case and pick theirs, with our own exp.
template <class Ops, class T>
[[gnu::always_inline]] inline T fastTanh(T x)
{
    const T ax = absOf(x);
    if constexpr (kIsLanes<T>) {
        // A lane outside the exp's range takes 0 there: its result is the
        // series' or 1 (or the NaN it came with).
        const T e = ApproxMath::expLanes(2.0 * (ax <= kTanhSaturation ? ax : T{}));
        T r = copySignOf(ax > kTanhSaturation ? splat<T>(1.0) : 1.0 - 2.0 / (e + 1.0), x);
        r = ax < kTanhSeriesEnd ? tanhSeries(x) : r;
        return x == x ? r : x;
    } else {
        if (ax < kTanhSeriesEnd)
            return tanhSeries(x);
        if (ax > kTanhSaturation)
            return std::copysign(1.0, x);
        const double e = Ops::exp(2.0 * ax);
        return std::copysign(1.0 - 2.0 / (e + 1.0), x);
    }
}

// Solves y = tanh(m y + d) by Newton's method from a guess in -1..1. A lane
// that has converged keeps its root while the others go on.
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

// The solve started from the previous sample's root moved along its
// tangent, instead of from the linearised root: one tanh less for a root
// within the same tolerance. Newton converges from anywhere in -1..1; the
// tangent only makes it converge sooner.
template <class T>
[[gnu::always_inline]] inline T predictedSolve(SallenKeyState<T>& s, T d, T m)
{
    const T guess = clampUnit(s.lastRoot + s.lastSlope * (d - s.lastDrive));
    const T y = newton<ApproxMathOps>(d, guess, m);
    // At the root, dy/dd = (1 - y^2) / (1 - m (1 - y^2)).
    const T q = 1.0 - y * y;
    s.lastDrive = d;
    s.lastRoot = y;
    s.lastSlope = q / (1.0 - m * q);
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
