#pragma once

#include "TptFilterSettings.h"

namespace Kraxwerke {

// Trapezoidal (topology-preserving) state-variable filter: low-pass,
// high-pass, band-pass with unity gain at the centre, and notch.
class SimperTptSvf final : public IKxFilter, public TptFilterSettings {
public:
    double process(double input, double cutoff, double resonance) override;
    void setSampleRate(double rate) override { applySampleRate(rate); }
    void setFilterMode(eFilterMode mode) override { mMode = limitMode(mode); }
    void reset() override;

    void updateCoefficients();
    // Filters with the stored cutoff and Q.
    double process(double input);

private:
    double mK = 0.0;
    double mA1 = 0.0;
    double mA2 = 0.0;
    double mA3 = 0.0;
    double mIc1eq = 0.0;
    double mIc2eq = 0.0;
};

} // namespace Kraxwerke
