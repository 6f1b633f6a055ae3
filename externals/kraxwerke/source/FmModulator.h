#pragma once

#include "DspConstants.h"
#include "Modulator.h"

namespace Kraxwerke {

// Frequency-modulation source of a voice: a modulator that runs at the note's
// carrier frequency (the voice sets it at every note).
class FmModulator : public Modulator {
public:
    FmModulator();
    ~FmModulator() override = default;

    void init();

    // x unchanged when bypassed or when frequency or amount is 0.
    double modulate(double x) const;
    // A stereo block in place, with the amount smoothed.
    void modulate(double** channels, int frames);

    double getSmoothedAmount() const { return mSmoothedAmount; }

private:
    static constexpr double kAmountSmoothing = kControlGlide;

    double mAmountSmoothA = kAmountSmoothing;
    double mAmountSmoothB = 1.0 - kAmountSmoothing;
    double mSmoothedAmount = 0.0;
};

} // namespace Kraxwerke
