#pragma once

#include "SallenKeyCore.h"
#include "TptFilterSettings.h"

namespace Kraxwerke {

// Sallen-Key filter of trapezoidal one-pole stages with a tanh at the
// feedback node; the zero-delay feedback equation is solved per sample by
// Newton's method. For small signals it equals SimperTptSvf.
class NonlinearSallenKey final : public IKxFilter, public TptFilterSettings {
public:
    double process(double input, double cutoff, double resonance) override;
    // Starts each Newton solve from the previous sample's root moved along
    // its tangent, instead of from the linearised root: one tanh less for
    // a root within the same tolerance. Its laws and tanh use our own exp
    // and tan.
    double processFast(double input, double cutoff, double resonance) override;
    // processFast with the coefficient law of each sample from the block's
    // cutoff: our own exp, sin and cos, a few ulps from the library's tan.
    void processBlockFast(const double* input, const double* cutoff, double resonance, double* output,
                          int frames) override;

    // processBlockFast in steps, for running several filters side by side
    // (SallenKeyLanes.h): beginChunk takes the resonance, the ticks run on
    // the state with each sample's integrator gain (integratorGainOf with
    // this filter's constants), then endChunk. Only the low-pass runs this
    // way.
    static constexpr int kMaxChunk = 64;
    void beginChunk(double resonance);
    // The stored coefficients are the last sample's, not the stored
    // cutoff's: the next per-sample call recomputes them.
    void endChunk() { mDirty = true; }
    bool isLowPass() const { return mMode == kFilterModeLowPass; }
    double feedback() const { return mK; }
    SallenKeyState<double>& state() { return mState; }

    void setSampleRate(double rate) override { applySampleRate(rate); }
    // The high-pass feeds its poles different signals, so switching to or
    // from it clears them.
    void setFilterMode(eFilterMode mode) override;
    void reset() override;

    template <class Ops = LibraryMathOps>
    void updateCoefficients();
    // Filters with the stored cutoff and Q.
    double process(double input);
    // One trapezoidal one-pole low-pass step on the given state.
    double processPole(double input, double& state) const;
    // Solves y = tanh(m * y + drive).
    double solveFeedback(double drive) const;
    // The same from a given first guess in -1..1.
    template <class Ops = LibraryMathOps>
    double solveFeedbackFrom(double drive, double guess) const;

private:
    template <bool kPredicted>
    double processSample(double input);
    // One sample with the current coefficients.
    template <bool kPredicted>
    double tick(double input);

    double mG = 0.0;
    double mK = 0.0;
    double mM = 0.0;
    SallenKeyState<double> mState;
};

} // namespace Kraxwerke
