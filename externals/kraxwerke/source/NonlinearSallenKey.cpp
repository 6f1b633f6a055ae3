/*
 * Solves the tanh feedback node for each sample, then runs its value through the trapezoidal
 * poles. The single-sample calls refresh mG, mK and mM when they are dirty and go on to tick. The
 * block call sets mK once and the other two per sample, and enters tick directly. The states in
 * mState link one sample to the next.
 */
#include "NonlinearSallenKey.h"

#include <cmath>

namespace Kraxwerke {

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
        mState.s0 = mState.s1 = mState.s2 = 0.0;
    mMode = next;
}

void NonlinearSallenKey::reset()
{
    mState = {};
}

template <class Ops>
void NonlinearSallenKey::updateCoefficients()
{
    const double g = warpedGain<Ops>();
    mG = g / (1.0 + g);
    mK = 2.0 - 1.0 / mQ;
    // The gain of the loop through the tanh. (1 - mG) * mG peaks at 0.25 and mK stays below 2 for
    // a positive Q, so mM stays below 0.5 and y = tanh(mM * y + d) has one root. With g = 1 and Q
    // = 1, mG is 0.5, mK is 1 and mM is 0.25.
    mM = (1.0 - mG) * mK * mG;
    mDirty = false;
}

double NonlinearSallenKey::processPole(double x, double& state) const
{
    return SallenKeyCore::pole(x, state, mG);
}

double NonlinearSallenKey::solveFeedback(double d) const
{
    return SallenKeyCore::linearisedSolve<LibraryMathOps>(d, mM);
}

template <class Ops>
double NonlinearSallenKey::solveFeedbackFrom(double d, double y) const
{
    return SallenKeyCore::newton<Ops>(d, y, mM);
}

double NonlinearSallenKey::process(double x)
{
    return processSample<false>(x);
}

void NonlinearSallenKey::processBlockFast(const double* input, const double* cutoff, double resonance,
                                          double* output, int frames)
{
    beginChunk(resonance);
    const double halfRadiansPerHz = this->halfRadiansPerHz();
    const double limitHz = gainLimitHz();
    for (int i = 0; i < frames; ++i) {
        mG = integratorGainOf(cutoff[i], halfRadiansPerHz, limitHz);
        mM = (1.0 - mG) * mK * mG;
        // Not processSample: with mDirty set, that would replace this sample's mG with the stored
        // cutoff's.
        output[i] = tick<true>(input[i]);
    }
    endChunk();
}

void NonlinearSallenKey::beginChunk(double resonance)
{
    // The cutoff's law runs per sample; the resonance (hence k) holds for
    // the chunk.
    applyResonance(resonance);
    mK = 2.0 - 1.0 / mQ;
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
        if constexpr (!kPredicted)
            return solveFeedback(d);
        else
            return SallenKeyCore::predictedSolve(mState, d, mM);
    };
    const double v = SallenKeyCore::sanitizeInput(x);

    if (mMode == kFilterModeHighPass) {
        const double y0 = processPole(v, mState.s0);
        const double u = v - y0;
        // The fed-back pole output depends on the unknown y: that share is mM * y, and the rest,
        // known from the states, goes into d. It has to be read before the poles below move s1 and
        // s2.
        const double d = u + mK * (1.0 - mG) * (mState.s2 - mG * mState.s1);
        const double y = solve(d);
        const double y1 = processPole(y, mState.s1);
        const double h = y - y1;
        processPole(h, mState.s2);
        return h;
    }

    const auto [y, y1] = SallenKeyCore::lowPass<kPredicted>(mState, v, mG, mK, mM);
    const double band = (y - y1) / mQ;
    switch (mMode) {
    case kFilterModeBandPass: return band;
    case kFilterModeNotch: return v - band;
    default: return y1;
    }
}

// The header only declares these templates, so another Ops type used from outside needs its own
// instantiation here.
template void NonlinearSallenKey::updateCoefficients<LibraryMathOps>();
template void NonlinearSallenKey::updateCoefficients<ApproxMathOps>();
template double NonlinearSallenKey::solveFeedbackFrom<LibraryMathOps>(double, double) const;
template double NonlinearSallenKey::solveFeedbackFrom<ApproxMathOps>(double, double) const;

} // namespace Kraxwerke
