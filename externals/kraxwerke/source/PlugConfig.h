#pragma once

#include "WholePart.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>
#include <string>

namespace Kraxwerke {

// The keys of the configuration section of program text files, in the order
// they are written. The section's name is File::kConfigSection.
constexpr const char* kLastSelectedProgramFile = "Config.LastSelectedProgramFile";
constexpr const char* kLastSelectedDistoCurveFile = "Config.LastSelectedDistoCurveFile";
constexpr const char* kUiConfigVisibleTab = "UiConfig.VisibleTab";
constexpr const char* kUiConfigScopeDrawMode = "UiConfig.ScopeDrawMode";
constexpr const char* kUiConfigScopeDrawInput = "UiConfig.ScopeDrawInput";
constexpr const char* kUiConfigScopeDrawOutput = "UiConfig.ScopeDrawOutput";
constexpr const char* kUiConfigScopeZoom = "UiConfig.ScopeZoom";
constexpr const char* kEntryValueSeparator = " = ";
constexpr const char* kEntrySeparator = ";";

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
    static constexpr double kMinScopeZoom = 10.0;
    static constexpr double kMaxScopeZoom = 500.0;

    PlugConfig();
    PlugConfig(double major, double minor, double bugfix, double build);

    PlugConfig(const PlugConfig&) = delete;
    PlugConfig& operator=(const PlugConfig&) = delete;

    // Back to the defaults of the plain constructor, version included.
    void init();

    void setVisibleTab(unsigned tab) { visibleTab.store(static_cast<double>(tab), std::memory_order_relaxed); }
    // The tab as a whole number; -1 for a stored value that is none.
    int visibleTabIndex() const { return wholePart(visibleTab.load(std::memory_order_relaxed)); }

    // Held to kMinScopeZoom..kMaxScopeZoom; NaN leaves the zoom as it is.
    void setScopeZoom(double percent);

    // The configuration section as text, after what out holds.
    void appendConfig(std::string& out) const;
    // Appends the configuration section to the file, creating it when
    // missing. True when the whole file was written; a failed write leaves
    // it as it was, and so does a file that cannot be read or is larger than
    // a program text file may be.
    bool saveConfig(const std::string& path) const;

    // What the keys of a file gave, in key order, each present when the
    // file had it. Read apart from taking it, so that the reading needs no
    // lock that guards the record.
    static constexpr std::size_t kPathKeyCount = 2;
    static constexpr std::size_t kNumberKeyCount = 5;
    struct Entries {
        std::array<std::optional<std::string>, kPathKeyCount> paths;
        std::array<std::optional<double>, kNumberKeyCount> numbers;
    };
    // Every key found anywhere in the file's lines; where a key comes more
    // than once, the last one counts. A path counts only when it names a
    // readable regular file; numbers count as they stand. Nothing for a
    // file that cannot be opened or is larger than File::kMaxFileBytes; a
    // line longer than File::kMaxLineBytes is skipped, as the program reader
    // skips it.
    static std::optional<Entries> readConfig(const std::string& path);
    void applyConfig(const Entries& entries);
    // Both in one; true when the file could be read.
    bool loadConfig(const std::string& path);

    // Cut to kTextSize - 1 bytes on a character, always terminated.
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
