#pragma once

namespace Kraxwerke {

// Program file commands of the editor.
class IDistoFileController {
public:
    virtual ~IDistoFileController() = default;
};

} // namespace Kraxwerke
