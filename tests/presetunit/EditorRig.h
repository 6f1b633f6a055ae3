#pragma once

#include "EditorFixture.h"

#include <memory>

// Helpers over the shared editor fixture for the program bar and the
// information strip.
namespace presetunit {

inline int indexOf(IGraphics& g, const IControl* control)
{
    for (int i = 0; i < g.NControls(); ++i)
        if (g.GetControl(i) == control)
            return i;
    return -1;
}

inline void click(IGraphics& g, const IControl& control, const IMouseMod& mod)
{
    const IRECT& r = control.GetRECT();
    g.OnMouseDown(r.MW(), r.MH(), mod);
    g.OnMouseUp(r.MW(), r.MH(), mod);
}

// The area of the live surface against a frame drawn from scratch.
inline ::testing::AssertionResult areaAsDrawnFromScratch(IGraphics& g, const IRECT& area)
{
    const lice::Surface full = editor::fullRender(g);
    const lice::Surface& live = g.GetSurface();
    live.flush();
    for (int y = area.T; y < area.B; ++y)
        for (int x = area.L; x < area.R; ++x)
            if (live.pixel(x, y) != full.pixel(x, y))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << editor::describe(live.pixel(x, y))
                       << ", from scratch " << editor::describe(full.pixel(x, y));
    return ::testing::AssertionSuccess();
}

// Pixels of the live surface in the area bright enough to be text.
inline int brightPixels(IGraphics& g, const IRECT& area)
{
    const lice::Surface& surface = g.GetSurface();
    surface.flush();
    int count = 0;
    for (int y = area.T; y < area.B; ++y)
        for (int x = area.L; x < area.R; ++x) {
            const lice::Color c = surface.pixel(x, y);
            if (c.r > 200 && c.g > 200 && c.b > 200)
                ++count;
        }
    return count;
}

} // namespace presetunit

// A plug-in of its own with its editor, for tests that change presets, names
// or files.
class EditorRig {
public:
    EditorRig()
        : mPlug(editor::makeEditorPlug())
    {
        graphics().RenderAll();
        platform().clearLog();
    }

    ZorbVexor& plug() { return *mPlug; }
    IGraphics& graphics() { return *ZorbVexorTestAccess::graphics(*mPlug); }
    HeadlessPlatform& platform() { return graphics().GetHeadlessPlatform(); }

    void clickCentre(const IControl& control, const IMouseMod& mod = IMouseMod(true))
    {
        presetunit::click(graphics(), control, mod);
    }
    int indexOf(const IControl* control) { return presetunit::indexOf(graphics(), control); }
    ::testing::AssertionResult areaAsDrawnFromScratch(const IRECT& area)
    {
        return presetunit::areaAsDrawnFromScratch(graphics(), area);
    }
    int brightPixels(const IRECT& area) { return presetunit::brightPixels(graphics(), area); }

private:
    std::unique_ptr<ZorbVexor> mPlug;
};
