#pragma once

namespace Kraxwerke {

// Feeds the distortion type menu of the editor.
class IDistoDataProvider {
public:
    virtual ~IDistoDataProvider() = default;
};

} // namespace Kraxwerke
