#pragma once

#include "WaveformTypes.h"

#include <string>

namespace Kraxwerke {

// Which oscillator a waveform menu serves. A fixed int base, since ids
// outside the list reach the provider too.
enum DropDownListWaveformTypes : int {
    kWaveformListOsc1 = 0,
    kWaveformListOsc2 = 1,
    kWaveformListOsc3 = 2,
};

// Feeds the oscillator waveform menus of the editor. Called on the main
// thread only.
class IOscWaveformDataProvider {
public:
    virtual std::string getWaveformText(DropDownListWaveformTypes list) const = 0;
    virtual std::string getWaveformShortText(DropDownListWaveformTypes list) const = 0;
    // 0 for a list that names no oscillator.
    virtual Types::eWaveform getOscWaveform(DropDownListWaveformTypes list) const = 0;
    virtual ~IOscWaveformDataProvider() = default;
};

} // namespace Kraxwerke
