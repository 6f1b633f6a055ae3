#pragma once

namespace Kraxwerke {

// Feeds the filter menus of the editor.
class IFilterDataProvider {
public:
    virtual ~IFilterDataProvider() = default;
};

} // namespace Kraxwerke
