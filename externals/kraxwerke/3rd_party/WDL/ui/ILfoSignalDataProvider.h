#pragma once

namespace Kraxwerke {

// Feeds the LFO signal menus of the editor.
class ILfoSignalDataProvider {
public:
    virtual ~ILfoSignalDataProvider() = default;
};

} // namespace Kraxwerke
