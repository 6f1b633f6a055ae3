// Renders the plug-in's editor to a PNG: a factory program, a tab, optionally
// the controls' outlines and a description of every control.

#include "IGraphics.h"
#include "Snapshot.h"
#include "ZorbVexor.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    SnapshotOptions options;
    if (!parseSnapshotArgs(argc, argv, &options)) {
        std::fputs(snapshotUsage(), stderr);
        return kSnapshotUsage;
    }
    std::unique_ptr<ZorbVexor> plug(MakePlug(nullptr, nullptr, false));
    const SnapshotResult result = renderSnapshot(*plug, options, [&plug](int tab) {
        // As the tab buttons do.
        switch (tab) {
        case 0: plug->onPlugTab(); break;
        case 1: plug->onScopeTab(); break;
        case 2: plug->onAboutTab(); break;
        default: break;
        }
    });
    switch (result) {
    case kSnapshotRestoreFailed: std::fprintf(stderr, "zv_snapshot: program %d cannot be restored\n", *options.program); break;
    case kSnapshotWriteFailed: std::fprintf(stderr, "zv_snapshot: cannot write %s\n", options.outPath.c_str()); break;
    case kSnapshotNoEditor: std::fputs("zv_snapshot: the plug-in has no editor\n", stderr); break;
    default: break;
    }
    return result;
}
