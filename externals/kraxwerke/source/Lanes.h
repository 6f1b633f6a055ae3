#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Kraxwerke {

// Four values of one quantity side by side (GCC vector extensions), so that
// the same filter runs for four voices at once: one register with AVX2, a
// pair of them with SSE2. Each lane goes through exactly the operations a
// plain double would, so a lane gives the same bits as the scalar code.
//
// The helpers below are templates that also take a plain double, so one
// body serves both: conditions become selects (c ? a : b), and a function
// that takes Lanes by value is only ever instantiated where vector code is
// compiled (elsewhere GCC would warn about the ABI of such a parameter).
inline constexpr int kLanes = 4;
using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));
using LaneMask = decltype(Lanes{} < Lanes{});
using LaneInts = std::int32_t __attribute__((vector_size(kLanes * sizeof(std::int32_t))));

template <class T>
inline constexpr bool kIsLanes = std::is_same_v<T, Lanes>;

// Whether this CPU runs AVX2 code; safe before the library's own start-up
// code has run.
inline bool cpuHasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

// A lane kernel's two builds from one always-inline body: SSE2 (the
// baseline of x86-64) and AVX2 (only where the CPU has it), the same
// operations, the same bits; and the one for this CPU, chosen once.
template <auto Body>
struct LaneClones;
template <class... Args, void (*Body)(Args...)>
struct LaneClones<Body> {
    using Kernel = void (*)(Args...);
    static void baseline(Args... args) { Body(args...); }
    [[gnu::target("avx2")]] static void avx2(Args... args) { Body(args...); }
    static Kernel chosen()
    {
        static const Kernel kernel = cpuHasAvx2() ? avx2 : baseline;
        return kernel;
    }
};

// The mask type of T's comparisons: bool for a double.
template <class T>
using MaskOf = decltype(T{} < T{});

// v in every lane. GCC builds a vector of a scalar afresh at each use, even
// inside a loop and for a constant (a shuffle per use), unless arithmetic
// folds it into one constant vector first: 0 + v does, exactly for every
// constant but -0; v - 0 is v exactly for every v, also -0 and NaN.
template <class T>
[[gnu::always_inline]] inline T splat(double v)
{
    if constexpr (kIsLanes<T>) {
        if (__builtin_constant_p(v) && v != 0.0)
            return T{} + v;
        return v - T{};
    } else {
        return v;
    }
}

template <class M>
[[gnu::always_inline]] inline bool anyLane(M m)
{
    if constexpr (std::is_same_v<M, bool>) {
        return m;
    } else {
        bool any = false;
        for (int i = 0; i < kLanes; ++i)
            any = any || m[i] != 0;
        return any;
    }
}

// The lanes where m is false.
template <class M>
[[gnu::always_inline]] inline M notLane(M m)
{
    if constexpr (std::is_same_v<M, bool>)
        return !m;
    else
        return m == 0;
}

inline constexpr std::int64_t kSignBit = INT64_MIN;

template <class T>
[[gnu::always_inline]] inline T absOf(T x)
{
    if constexpr (kIsLanes<T>)
        return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(x) & ~kSignBit);
    else
        return std::fabs(x);
}

// |magnitude| with the sign of sign.
template <class T>
[[gnu::always_inline]] inline T copySignOf(T magnitude, T sign)
{
    if constexpr (kIsLanes<T>)
        return reinterpret_cast<Lanes>((reinterpret_cast<LaneMask>(magnitude) & ~kSignBit)
                                       | (reinterpret_cast<LaneMask>(sign) & kSignBit));
    else
        return std::copysign(magnitude, sign);
}

} // namespace Kraxwerke
