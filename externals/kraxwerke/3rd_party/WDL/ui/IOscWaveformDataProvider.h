#pragma once

namespace Kraxwerke {

// Feeds the oscillator waveform menus of the editor.
class IOscWaveformDataProvider {
public:
    virtual ~IOscWaveformDataProvider() = default;
};

} // namespace Kraxwerke
