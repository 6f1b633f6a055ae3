#pragma once

#include <string>

namespace Kraxwerke {

// Feeds the preset display of the editor.
class IPlugPresetProvider {
public:
    // "NN: name" of the current preset.
    virtual std::string GetCurrentPresetString() = 0;

    virtual ~IPlugPresetProvider() = default;
};

} // namespace Kraxwerke
