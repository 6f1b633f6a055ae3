#pragma once

namespace Kraxwerke {

// What the distortion curve editor asks of the plug-in.
class IDistoCurveEditor {
public:
    // True while the audio stream may run a block.
    virtual bool isPlaying() = 0;

    virtual ~IDistoCurveEditor() = default;
};

} // namespace Kraxwerke
