#pragma once

#include <functional>
#include <optional>
#include <string>

class IPlugBase;

// Rendering a plug-in's editor to a PNG, for people and tests (zv_snapshot).
struct SnapshotOptions {
    // The factory program restored first; none keeps the plug-in's state.
    std::optional<int> program;
    // 0, 1 or 2: the tab shown, as its tab button would; none leaves it.
    std::optional<int> tab;
    // Each visible control's rectangle in magenta, with its index.
    bool outline = false;
    // Where Describe() is written; empty for nowhere.
    std::string describePath;
    std::string outPath;
};

// The tool's exit codes.
enum SnapshotResult {
    kSnapshotOK = 0,
    kSnapshotUsage = 1,
    kSnapshotRestoreFailed = 2,
    kSnapshotWriteFailed = 3,
    kSnapshotNoEditor = 4,
};

// zv_snapshot [-p PROGRAM] [-t TAB] [--outline] [--describe FILE] OUT.png;
// false on a malformed command line. The program defaults to 0.
bool parseSnapshotArgs(int argc, const char* const* argv, SnapshotOptions* options);
const char* snapshotUsage();

// Restores the program, shows the tab through `showTab`, runs one tick,
// renders every control and writes the picture (and the description).
SnapshotResult renderSnapshot(IPlugBase& plug, const SnapshotOptions& options,
                              const std::function<void(int tab)>& showTab);
