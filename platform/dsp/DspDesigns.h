/*
 * Ties each filter kind to the numeric design functions through stateless structs whose static
 * members are chosen at compile time. A design() call computes sections from scratch out of one
 * parameter set. For a glide, planGlide() looks at both end points and either fills a GlidePlan
 * and returns true, or returns false to have every sample redesigned; designGlide() then turns the
 * plan and the current parameters into one sample's sections. The plan has to be filled before the
 * first planned sample. Parameters are read by position, so the indices in each body must match
 * the identifier order given to DesignLayout.
 */
#pragma once

// The designs the effect units use. A design names its parameters (by
// identifier, in index order), its largest order and section count, and
// computes its sections from a parameter set.

#include "DspDesign.h"
#include "DspParams.h"

namespace Dsp {

namespace detail {

// Warps the frequency (and band width, at widthIndex ≥ 0) once for the glide
// when it does not move them.
inline void holdWarpIfSteady(const Params& from, const Params& to, int frequencyIndex, int widthIndex, GlidePlan& plan)
{
    // Either value moving is enough to give up the hold, because both band edges depend on centre
    // and width together.
    if (from[frequencyIndex] != to[frequencyIndex] || (widthIndex >= 0 && from[widthIndex] != to[widthIndex]))
        return;
    // The frequency is the same at both ends here, so taking it from `to` loses nothing. Kinds
    // without a band width pass 0.
    holdWarp(plan, to[0], to[frequencyIndex], widthIndex >= 0 ? to[widthIndex] : 0.0);
}

// The position of an identifier in Ids is its index in Params: with idSampleRate, idOrder,
// idFrequency, kNumParams is 3 and p[2] is the frequency. The members are static, not virtual, so
// a derived design replaces planGlide simply by declaring its own.
template <int MaxOrder, int MaxStages, int... Ids>
struct DesignLayout {
    static constexpr int kMaxOrder = MaxOrder;
    static constexpr int kMaxStages = MaxStages;
    static constexpr int kNumParams = sizeof...(Ids);
    // Needs at least one identifier, since an empty pack would declare an array of size zero.
    static constexpr int kIds[kNumParams] = {Ids...};

    // A design without a plan redesigns on every sample of a glide.
    static bool planGlide(const Params&, const Params&, int, GlidePlan&) { return false; }
};

// One section is enough for any cookbook design. The inherited planGlide returns false, so
// designGlide ignores its plan and runs the full design.
template <RbjKind K, int BandId>
struct RbjDesign : DesignLayout<2, 1, idSampleRate, idFrequency, BandId> {
    // p[2] is whatever BandId names: a Q for the low- and high-pass, a band width for the other
    // two.
    static int design(const Params& p, Biquad* out) { return designRbj(K, p[0], p[1], p[2], out); }
    static int designGlide(GlidePlan&, const Params& p, Biquad* out) { return design(p, out); }
};

// (MaxOrder + 1) / 2 rounds up, so an odd order keeps a section for its single real pole: MaxOrder
// 5 gives 3 stages.
template <Kind K, int MaxOrder>
struct ChebyshevIDesign : DesignLayout<MaxOrder, (MaxOrder + 1) / 2, idSampleRate, idOrder, idFrequency, idRippleDb> {
    static int design(const Params& p, Biquad* out)
    {
        // Limiting the order also bounds the writes to `out`: with MaxOrder 4, a request for 9
        // becomes 4 and fills 2 sections, which is kMaxStages.
        return designChebyshevI(K, limitOrder(p[1], MaxOrder), p[0], p[2], p[3], out);
    }
    // The ripple shapes the prototype: a glide in it redesigns.
    static bool planGlide(const Params& from, const Params& to, int, GlidePlan& plan)
    {
        if (from[3] != to[3])
            return false;
        // The order comes from `to`, so a glide runs at the target order from its first sample;
        // orders are not interpolated.
        planChebyshevI(K, limitOrder(to[1], MaxOrder), to[3], plan);
        holdWarpIfSteady(from, to, 2, -1, plan);
        return true;
    }
    static int designGlide(GlidePlan& plan, const Params& p, Biquad* out)
    {
        // Order and ripple are not read from p, as the plan's prototype already contains them.
        return designPlanned(plan, p[0], p[2], 0.0, out);
    }
};

template <Kind K, int MaxOrder>
struct ButterworthDesign : DesignLayout<MaxOrder, (MaxOrder + 1) / 2, idSampleRate, idOrder, idFrequency> {
    static int design(const Params& p, Biquad* out)
    {
        return designButterworth(K, limitOrder(p[1], MaxOrder), p[0], p[2], 0.0, 0.0, out);
    }
    static bool planGlide(const Params& from, const Params& to, int, GlidePlan& plan)
    {
        planButterworth(K, limitOrder(to[1], MaxOrder), plan);
        holdWarpIfSteady(from, to, 2, -1, plan);
        return true;
    }
    static int designGlide(GlidePlan& plan, const Params& p, Biquad* out)
    {
        return designPlanned(plan, p[0], p[2], 0.0, out);
    }
};

// A band kind yields one section per order, so the stage count is MaxOrder itself rather than half
// of it.
template <Kind K, int MaxOrder>
struct ButterworthBandDesign : DesignLayout<MaxOrder, MaxOrder, idSampleRate, idOrder, idFrequency, idBandwidthHz> {
    static int design(const Params& p, Biquad* out)
    {
        return designButterworth(K, limitOrder(p[1], MaxOrder), p[0], p[2], p[3], 0.0, out);
    }
    static bool planGlide(const Params& from, const Params& to, int, GlidePlan& plan)
    {
        planButterworth(K, limitOrder(to[1], MaxOrder), plan);
        holdWarpIfSteady(from, to, 2, 3, plan);
        return true;
    }
    static int designGlide(GlidePlan& plan, const Params& p, Biquad* out)
    {
        // The width is passed along with the frequency because either may move during the glide.
        return designPlanned(plan, p[0], p[2], p[3], out);
    }
};

template <Kind K, int MaxOrder>
struct ButterworthShelfDesign : DesignLayout<MaxOrder, (MaxOrder + 1) / 2, idSampleRate, idOrder, idFrequency, idGain> {
    static int design(const Params& p, Biquad* out)
    {
        return designButterworth(K, limitOrder(p[1], MaxOrder), p[0], p[2], 0.0, p[3], out);
    }
    static bool planGlide(const Params& from, const Params& to, int samples, GlidePlan& plan)
    {
        planButterworth(K, limitOrder(to[1], MaxOrder), plan);
        holdWarpIfSteady(from, to, 2, -1, plan);
        // Has to follow planButterworth, because the gain factor depends on the order stored in
        // the plan. For order 2 gliding from 0 to 8 dB in 4 samples, each step is 2 dB and the
        // factor's ratio is 10^(2/80), about 1.059.
        runShelfGain(plan, from[3], to[3], samples);
        return true;
    }
    // Each call also moves the plan's shelf gain one step on, so it must run exactly once per
    // sample and in order. p[3] is not read; a skipped or repeated call would put the gain out of
    // step with the parameters.
    static int designGlide(GlidePlan& plan, const Params& p, Biquad* out)
    {
        return designPlanned(plan, p[0], p[2], 0.0, out);
    }
};

// Joins the band and shelf cases: width at index 3, gain at index 4, and one section per order.
template <int MaxOrder>
struct ButterworthBandShelfDesign
    : DesignLayout<MaxOrder, MaxOrder, idSampleRate, idOrder, idFrequency, idBandwidthHz, idGain> {
    static int design(const Params& p, Biquad* out)
    {
        return designButterworth(Kind::BandShelf, limitOrder(p[1], MaxOrder), p[0], p[2], p[3], p[4], out);
    }
    static bool planGlide(const Params& from, const Params& to, int samples, GlidePlan& plan)
    {
        planButterworth(Kind::BandShelf, limitOrder(to[1], MaxOrder), plan);
        holdWarpIfSteady(from, to, 2, 3, plan);
        runShelfGain(plan, from[4], to[4], samples);
        return true;
    }
    static int designGlide(GlidePlan& plan, const Params& p, Biquad* out)
    {
        return designPlanned(plan, p[0], p[2], p[3], out);
    }
};

template <Kind K, int MaxOrder>
struct BesselDesign : DesignLayout<MaxOrder, (MaxOrder + 1) / 2, idSampleRate, idOrder, idFrequency> {
    static int design(const Params& p, Biquad* out)
    {
        return designBessel(K, limitOrder(p[1], MaxOrder), p[0], p[2], out);
    }
    static bool planGlide(const Params& from, const Params& to, int, GlidePlan& plan)
    {
        // Finds the Bessel poles once for the whole glide, leaving only the mapping to be done per
        // sample.
        planBessel(K, limitOrder(to[1], MaxOrder), plan);
        holdWarpIfSteady(from, to, 2, -1, plan);
        return true;
    }
    static int designGlide(GlidePlan& plan, const Params& p, Biquad* out)
    {
        return designPlanned(plan, p[0], p[2], 0.0, out);
    }
};

} // namespace detail

namespace RBJ::Design {
struct LowPass : detail::RbjDesign<detail::RbjKind::LowPass, idQ> {};
struct HighPass : detail::RbjDesign<detail::RbjKind::HighPass, idQ> {};
// Constant skirt gain: the peak gain equals Q.
struct BandPass1 : detail::RbjDesign<detail::RbjKind::BandPass1, idBandwidth> {};
struct BandStop : detail::RbjDesign<detail::RbjKind::BandStop, idBandwidth> {};
} // namespace RBJ::Design

namespace ChebyshevI::Design {
// The cutoff is the edge of the ripple band, not the −3 dB point.
template <int MaxOrder>
struct LowPass : detail::ChebyshevIDesign<detail::Kind::LowPass, MaxOrder> {};
template <int MaxOrder>
struct HighPass : detail::ChebyshevIDesign<detail::Kind::HighPass, MaxOrder> {};
} // namespace ChebyshevI::Design

namespace Butterworth::Design {
template <int MaxOrder>
struct HighPass : detail::ButterworthDesign<detail::Kind::HighPass, MaxOrder> {};
// Band designs double the order: order 2 is four poles in two sections.
template <int MaxOrder>
struct BandPass : detail::ButterworthBandDesign<detail::Kind::BandPass, MaxOrder> {};
template <int MaxOrder>
struct BandStop : detail::ButterworthBandDesign<detail::Kind::BandStop, MaxOrder> {};
template <int MaxOrder>
struct LowShelf : detail::ButterworthShelfDesign<detail::Kind::LowShelf, MaxOrder> {};
template <int MaxOrder>
struct HighShelf : detail::ButterworthShelfDesign<detail::Kind::HighShelf, MaxOrder> {};
// Takes no Kind, since its base fixes BandShelf.
template <int MaxOrder>
struct BandShelf : detail::ButterworthBandShelfDesign<MaxOrder> {};
} // namespace Butterworth::Design

namespace Bessel::Design {
// Magnitude-normalised: −3.0103 dB at the cutoff.
template <int MaxOrder>
struct LowPass : detail::BesselDesign<detail::Kind::LowPass, MaxOrder> {};
template <int MaxOrder>
struct HighPass : detail::BesselDesign<detail::Kind::HighPass, MaxOrder> {};
} // namespace Bessel::Design

} // namespace Dsp
