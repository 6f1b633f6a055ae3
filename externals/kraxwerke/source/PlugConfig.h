#pragma once

#include "WholePart.h"

#include <atomic>

namespace Kraxwerke {

// The editor's tabs, as the configuration stores the visible one.
enum PlugTabs : int {
    kPlugTab = 0,
    kScopeTab = 1,
    kAboutTab = 2,
};

// The editor and file-dialog settings that travel beside the parameters.
// Fields stay in their stored order.
class PlugConfig {
public:
    static constexpr int kTextSize = 1024;
    static constexpr const char* kDefaultName = "Zorb::Vexor";

    PlugConfig();
    PlugConfig(double major, double minor, double bugfix, double build);

    PlugConfig(const PlugConfig&) = delete;
    PlugConfig& operator=(const PlugConfig&) = delete;

    void setVisibleTab(unsigned tab) { visibleTab.store(static_cast<double>(tab), std::memory_order_relaxed); }
    // The tab as a whole number; -1 for a stored value that is none.
    int visibleTabIndex() const { return wholePart(visibleTab.load(std::memory_order_relaxed)); }

    // Cut to kTextSize - 1 characters, always terminated.
    static void setText(char (&field)[kTextSize], const char* text);

    char name[kTextSize];
    char lastSelectedProgramFile[kTextSize];
    char lastSelectedDistoCurveFile[kTextSize];
    char reserved1[kTextSize];
    char reserved2[kTextSize];
    double version[4] = {0.0, 0.0, 0.0, 0.0};
    // Read by the audio block every block while the editor may switch tabs.
    std::atomic<double> visibleTab{0.0};
    double scopeDrawMode = 1.0;
    double scopeDrawInput = 1.0;
    double scopeDrawOutput = 1.0;
    double scopeZoom = 100.0;
};

} // namespace Kraxwerke
