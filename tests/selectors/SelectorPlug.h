#pragma once

#include "IGraphics.h"
#include "UiControls.h"
#include "WorkingFolder.h" // the plug-in reads user tables from relative paths
#include "ZorbVexorTestAccess.h"

#include <memory>

// One plug-in per test program, in the state the application starts it in.
struct SelectorPlug {
    static ZorbVexor& shared()
    {
        static const std::unique_ptr<ZorbVexor> plug = [] {
            std::unique_ptr<ZorbVexor> made = ZorbVexorTestAccess::make();
            made->AttachGraphics(new IGraphics(made.get(), 1260, 835));
            restore(*made);
            return made;
        }();
        return *plug;
    }
    static IGraphics& graphics() { return *shared().GetGUI(); }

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

    static IText labelText()
    {
        return IText(12, COLOR_WHITE, Kraxwerke::UI::Const::KxDefaultFont, IText::kStyleNormal, IText::kAlignCenter, 0,
            IText::kQualityNonAntiAliased);
    }
    static IBitmap image(int id)
    {
        (void)id;
        return graphics().LoadIBitmap(2008, "resources/img/kraxwerke/displays/filter_type_display.png");
    }
};
