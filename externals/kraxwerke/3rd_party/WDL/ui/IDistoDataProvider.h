#pragma once

namespace Kraxwerke {

// Feeds the distortion type menu of the editor.
class IDistoDataProvider {
public:
    // The current curve type index.
    virtual int getDistortionType() = 0;

    virtual ~IDistoDataProvider() = default;
};

} // namespace Kraxwerke
