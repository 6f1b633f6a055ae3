#pragma once

// Editors for the product controls' tests: a bare one on the demo plug-in for
// controls that need only the framework's plug-in base, and the synthesizer
// with its own editor, one per suite, for the rest. Test controls are
// attached on top and driven by synthetic mouse events at editor
// coordinates.

#include "DemoEditor.h"
#include "HeadlessPlatform.h"
#include "IGraphics.h"
#include "Surface.h"
#include "ZorbVexorControls.h"
#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pc {

using Access = ZorbVexorTestAccess;

constexpr int kWidth = 1260;
constexpr int kHeight = 835;
constexpr double kRate = 44100.0;
constexpr int kBlock = 256;

const IMouseMod kLeft(true, false);
const IMouseMod kRight(false, true);

inline std::string image(const char* name)
{
    return std::string("resources/img/kraxwerke/") + name;
}

inline void click(IGraphics& g, int x, int y, const IMouseMod& mod = kLeft)
{
    g.OnMouseDown(x, y, mod);
    g.OnMouseUp(x, y, mod);
}

// A press, its release, the second press as a double click and its release.
inline void doubleClick(IGraphics& g, int x, int y, const IMouseMod& mod = kLeft)
{
    click(g, x, y, mod);
    g.OnMouseDblClick(x, y, mod);
    g.OnMouseUp(x, y, mod);
}

inline bool isWhite(lice::Color c)
{
    return c.r == 255 && c.g == 255 && c.b == 255;
}

// The demo plug-in with an editor that holds only what a test attaches, on
// black.
struct BareEditor {
    BareEditor() : g(*new IGraphics(&plug, kWidth, kHeight)) { plug.AttachGraphics(&g); }

    template <class T> T* attach(T* control)
    {
        g.AttachControl(control);
        return control;
    }
    IBitmap load(const char* name, int frames) { return g.LoadIBitmap(0, image(name).c_str(), frames); }

    demo::DemoPlug plug;
    IGraphics& g;
    HeadlessPlatform& platform = g.GetHeadlessPlatform();
};

// One synthesizer with its editor per suite, at 44.1 kHz in blocks of 256,
// not playing: actions that a block would take apply at once.
class PlugSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sPlug.reset(MakePlug(nullptr, nullptr, false));
        ASSERT_NE(sPlug->GetGUI(), nullptr) << "the synthesizer was built without its editor";
        sPlug->SetBlockSize(kBlock);
        sPlug->SetSampleRate(kRate);
        sPlug->Reset();
        sPlug->GetGUI()->RenderAll();
    }
    static void TearDownTestSuite() { sPlug.reset(); }

    void SetUp() override { platform().clearLog(); }

    static ZorbVexor& plug() { return *sPlug; }
    static IGraphics& g() { return *sPlug->GetGUI(); }
    static HeadlessPlatform& platform() { return g().GetHeadlessPlatform(); }
    template <class T> static T* attach(T* control)
    {
        g().AttachControl(control);
        return control;
    }
    static IBitmap load(const char* name, int frames) { return g().LoadIBitmap(0, image(name).c_str(), frames); }
    static double param(int tag) { return plug().GetParam(tag)->Value(); }

    static inline std::unique_ptr<ZorbVexor> sPlug;
};

} // namespace pc
