#include "NonlinearSallenKey.h"

#include "AnchoredLaw.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {

namespace {

// tanh to within a few units in the last place, at about half the cost of
// the library's: exp is much cheaper than the expm1 the library builds on.
// Below 0.02 the odd series (next term about 0.009 x^11) is exact to double
// precision; above, (e - 1) / (e + 1) with e = exp(2|x|) loses at most a
// few ulps to the cancellation. Beyond 22 tanh rounds to 1. NaN stays NaN.
template <class Ops>
double fastTanh(double x)
{
    const double ax = std::fabs(x);
    if (ax < 0.02) {
        const double x2 = x * x;
        return x + x * x2 * (-1.0 / 3.0 + x2 * (2.0 / 15.0 + x2 * (-17.0 / 315.0 + x2 * (62.0 / 2835.0))));
    }
    if (ax > 22.0)
        return std::copysign(1.0, x);
    const double e = Ops::exp(2.0 * ax);
    return std::copysign(1.0 - 2.0 / (e + 1.0), x);
}

} // namespace

double NonlinearSallenKey::process(double input, double cutoff, double resonance)
{
    applyNormalised(cutoff, resonance);
    return processSample<false>(input);
}

double NonlinearSallenKey::processFast(double input, double cutoff, double resonance)
{
    applyNormalised<ApproxMathOps>(cutoff, resonance);
    return processSample<true>(input);
}

void NonlinearSallenKey::setFilterMode(eFilterMode mode)
{
    const std::int32_t next = limitMode(mode);
    if ((next == kFilterModeHighPass) != (mMode == kFilterModeHighPass))
        mS0 = mS1 = mS2 = 0.0;
    mMode = next;
}

void NonlinearSallenKey::reset()
{
    mS0 = mS1 = mS2 = 0.0;
    mLastDrive = mLastRoot = mLastSlope = 0.0;
}

template <class Ops>
void NonlinearSallenKey::updateCoefficients()
{
    const double g = warpedGain<Ops>();
    mG = g / (1.0 + g);
    mK = 2.0 - 1.0 / mQ;
    mM = (1.0 - mG) * mK * mG;
    mDirty = false;
}

double NonlinearSallenKey::processPole(double x, double& state) const
{
    const double v = (x - state) * mG;
    const double y = state + v;
    state = flushTiny(y + v);
    return y;
}

double NonlinearSallenKey::solveFeedback(double d) const
{
    return solveFeedbackFrom(d, fastTanh<LibraryMathOps>(d / (1.0 - mM)));
}

template <class Ops>
double NonlinearSallenKey::solveFeedbackFrom(double d, double y) const
{
    for (int i = 0; i < 6; ++i) {
        const double t = fastTanh<Ops>(mM * y + d);
        const double residual = std::abs(y - t);
        if (residual < 1e-13)
            break;
        y -= (y - t) / (1.0 - mM * (1.0 - t * t));
        if (y > 1.0)
            y = 1.0;
        else if (!(y >= -1.0))
            y = -1.0;
        // Newton converges quadratically here (the slope 1 - m (1 - t^2) is
        // at least 1/2 and the curvature at most 0.2, as m < 1/2), so from a
        // residual below 1e-7 this step lands within 1e-14 of the root and
        // a further tanh only to confirm it would be wasted.
        if (residual < 1e-7)
            break;
    }
    return y;
}

double NonlinearSallenKey::process(double x)
{
    return processSample<false>(x);
}

void NonlinearSallenKey::processBlockFast(const double* input, const double* cutoff, double resonance,
                                          double* output, int frames)
{
    constexpr int kChunk = 64;
    for (int start = 0; start < frames; start += kChunk) {
        const int n = std::min(kChunk, frames - start);
        // The resonance (hence k) holds for the block; the cutoff's law runs
        // at anchors, and each sample's m follows from its g.
        applyNormalised<ApproxMathOps>(cutoff[start], resonance);
        if (mDirty)
            updateCoefficients<ApproxMathOps>();
        std::array<double, 1> gains[kChunk];
        AnchoredLaw::follow(cutoff + start, gains, n, [this](double c) {
            const double g = warpedGainOf<ApproxMathOps>(c);
            return std::array<double, 1>{g / (1.0 + g)};
        });
        for (int i = 0; i < n; ++i) {
            mG = gains[i][0];
            mM = (1.0 - mG) * mK * mG;
            output[start + i] = tick<true>(input[start + i]);
        }
        // The stored coefficients are the last sample's, not the stored
        // cutoff's: the next per-sample call recomputes them.
        mDirty = true;
    }
}

template <bool kPredicted>
double NonlinearSallenKey::processSample(double x)
{
    if (mDirty)
        updateCoefficients<MathOps<kPredicted>>();
    return tick<kPredicted>(x);
}

template <bool kPredicted>
double NonlinearSallenKey::tick(double x)
{
    const auto solve = [this](double d) {
        if constexpr (!kPredicted) {
            return solveFeedback(d);
        } else {
            // Newton converges from anywhere in -1..1 (see solveFeedbackFrom);
            // the tangent only makes it converge sooner. A NaN guess is held
            // to -1 like any other out of range.
            double guess = mLastRoot + mLastSlope * (d - mLastDrive);
            guess = guess > 1.0 ? 1.0 : (guess >= -1.0 ? guess : -1.0);
            const double y = solveFeedbackFrom<ApproxMathOps>(d, guess);
            // At the root, dy/dd = (1 - y^2) / (1 - m (1 - y^2)).
            const double s = 1.0 - y * y;
            mLastDrive = d;
            mLastRoot = y;
            mLastSlope = s / (1.0 - mM * s);
            return y;
        }
    };
    const double v = std::isfinite(x) ? std::clamp(x, -1e6, 1e6) : 0.0;
    const double y0 = processPole(v, mS0);
    const double oneMinusG = 1.0 - mG;

    if (mMode == kFilterModeHighPass) {
        const double u = v - y0;
        const double d = u + mK * oneMinusG * (mS2 - mG * mS1);
        const double y = solve(d);
        const double y1 = processPole(y, mS1);
        const double h = y - y1;
        processPole(h, mS2);
        return h;
    }

    const double d = y0 + mK * oneMinusG * (oneMinusG * mS1 - mS2);
    const double y = solve(d);
    const double y1 = processPole(y, mS1);
    // The third pole only closes the feedback loop.
    processPole(y1, mS2);
    const double band = (y - y1) / mQ;
    switch (mMode) {
    case kFilterModeBandPass: return band;
    case kFilterModeNotch: return v - band;
    default: return y1;
    }
}

template void NonlinearSallenKey::updateCoefficients<LibraryMathOps>();
template void NonlinearSallenKey::updateCoefficients<ApproxMathOps>();
template double NonlinearSallenKey::solveFeedbackFrom<LibraryMathOps>(double, double) const;
template double NonlinearSallenKey::solveFeedbackFrom<ApproxMathOps>(double, double) const;

} // namespace Kraxwerke
