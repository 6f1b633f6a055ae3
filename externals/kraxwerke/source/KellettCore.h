#pragma once

#include "IKxFilter.h"
#include "Lanes.h"
#include "SallenKeyCore.h"

namespace Kraxwerke {

// The Kellett filter's state, for one filter (T = double) or a lane each of
// four (T = Lanes): the four poles and the gliding coefficients.
template <class T>
struct KellettState {
    T p0{};
    T p1{};
    T p2{};
    T p3{};
    T pole{};
    T tail{};
    T feedback{};
};

// The fast path's per-sample steps, written once for one filter and for
// lanes: a lane runs the same operations in the same order as the one
// filter, so it gives the same bits.
namespace KellettCore {

// The glides' step toward one sample's targets; the same arithmetic as the
// exact step.
template <class T>
[[gnu::always_inline]] inline void glide(KellettState<T>& s, T poleTarget, T tailTarget, T feedbackTarget,
                                         T smoothing)
{
    s.pole += (poleTarget - s.pole) * smoothing;
    s.tail += (tailTarget - s.tail) * smoothing;
    s.feedback = SallenKeyCore::flush(s.feedback + (feedbackTarget - s.feedback) * smoothing);
}

// The resonance factor (1 + 1 / (1 - g)) k. The pole stays below 1, so
// with k = 0 it is 0 and a single filter can skip the division for the
// same bits.
template <class T>
[[gnu::always_inline]] inline T resonanceFactor(T g, T k)
{
    if constexpr (kIsLanes<T>)
        return (1.0 + 1.0 / (1.0 - g)) * k;
    else
        return k == 0.0 ? 0.0 : (1.0 + 1.0 / (1.0 - g)) * k;
}

template <class T>
struct Poles {
    T p0;
    T p3;
};

// The four poles of one sample. The exact step's p0 += g ((x - p0) +
// F (p0 - p1)) and p1 += g (p0 - p1), regrouped so that each pole's new
// value is one product and one sum away from the last pole it needs: the
// loop from p1 through p0 back to p1 is what bounds a sample's time. The
// resonance term keeps its difference p0 - p1, which a large F would
// otherwise turn into a cancellation. States are flushed per chunk, not
// here (flushChunk).
template <class T>
[[gnu::always_inline]] inline Poles<T> poles(KellettState<T>& s, T x)
{
    const T g = s.pole;
    const T t = s.tail;
    const T gF = g * resonanceFactor(g, s.feedback);
    const T c = 1.0 - g;
    const T d = 1.0 - t;
    s.p0 = (c * s.p0 + g * x) + gF * (s.p0 - s.p1);
    s.p1 = c * s.p1 + g * s.p0;
    s.p2 = d * s.p2 + t * s.p1;
    s.p3 = d * s.p3 + t * s.p2;
    return {s.p0, s.p3};
}

} // namespace KellettCore

} // namespace Kraxwerke
