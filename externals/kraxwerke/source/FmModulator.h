#pragma once

#include "DspConstants.h"
#include "Modulator.h"
#include "OnePoleSmoother.h"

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

    double getSmoothedAmount() const { return mAmountGlide.value; }

private:
    OnePoleSmoother mAmountGlide = OnePoleSmoother::withCoefficient(kControlGlide, 0.0);
};

} // namespace Kraxwerke
