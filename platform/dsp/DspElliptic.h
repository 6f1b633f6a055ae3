#pragma once

// Elliptic low-pass as a plain cascade whose sections a caller copies.

#include "DspCascade.h"

namespace Dsp::Elliptic {

class LowPassBase : public CascadeStages<6> {
public:
    static constexpr int kMaxOrder = 12;

    // rolloff sets the stop-band edge: stop / pass edge = 1 + 5·e^(rolloff − 1).
    void setup(int order, double sampleRate, double cutoffFrequency, double rippleDb, double rolloff);
};

} // namespace Dsp::Elliptic
