#pragma once

#include "WorkingFolder.h" // the plug-in reads user tables from relative paths
#include "ZorbVexorTestAccess.h"

#include <memory>

// One plug-in per test program, in the state the application starts it in.
struct SelectorPlug {
    static ZorbVexor& shared()
    {
        static const std::unique_ptr<ZorbVexor> plug = [] {
            std::unique_ptr<ZorbVexor> made = ZorbVexorTestAccess::make();
            restore(*made);
            return made;
        }();
        return *plug;
    }

    // The shell's start: preset 0, then the stream's settings.
    static void restore(ZorbVexor& plug)
    {
        plug.RestorePreset(0);
        plug.SetBlockSize(32);
        plug.SetSampleRate(44100.0);
        plug.Reset();
    }

    static void setField(ZorbVexor& plug, int tag, double v)
    {
        ZorbVexorTestAccess::edit(plug, [&](Kraxwerke::KXSynthProgram& record) { *record.getParamField(tag) = v; });
    }
};
