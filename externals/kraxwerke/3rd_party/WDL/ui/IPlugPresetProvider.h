#pragma once

namespace Kraxwerke {

// Feeds the preset display of the editor.
class IPlugPresetProvider {
public:
    virtual ~IPlugPresetProvider() = default;
};

} // namespace Kraxwerke
