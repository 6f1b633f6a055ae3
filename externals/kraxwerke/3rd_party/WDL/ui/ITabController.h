#pragma once

namespace Kraxwerke {

// The editor's tab buttons report a chosen tab through this.
class ITabController {
public:
    virtual void onPlugTab() = 0;
    virtual void onScopeTab() = 0;
    virtual void onAboutTab() = 0;
    // The editor has no test tab; nothing calls it.
    virtual void onTestTab() = 0;

    virtual ~ITabController() = default;
};

} // namespace Kraxwerke
