#pragma once

// The plug-in with its editor, as the program builds it, on the graphics
// object's own headless platform: rendered offscreen and driven by synthetic
// mouse events at editor coordinates. One plug-in per test suite.

#include "HeadlessPlatform.h"
#include "IControls.h"
#include "IGraphics.h"
#include "Surface.h"
#include "UiControls.h"
#include "WorkingFolder.h"
#include "ZorbVexorImages.h"
#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace editor {

using Access = ZorbVexorTestAccess;

// A plug-in built as the program builds it, editor included.
inline std::unique_ptr<ZorbVexor> makeEditorPlug()
{
    return std::unique_ptr<ZorbVexor>(MakePlug(nullptr, nullptr, false));
}

// The resource root of every graphics object made while it lives.
class ScopedDefaultResourceRoot {
public:
    explicit ScopedDefaultResourceRoot(std::string root) { IGraphics::SetDefaultResourceRoot(std::move(root)); }
    ~ScopedDefaultResourceRoot() { IGraphics::SetDefaultResourceRoot(""); }
    ScopedDefaultResourceRoot(const ScopedDefaultResourceRoot&) = delete;
    ScopedDefaultResourceRoot& operator=(const ScopedDefaultResourceRoot&) = delete;
};

// The editor's frame as the tests name it.
struct FrameIndices {
    static constexpr int kBackground = 0;
    static constexpr int kPanel = 1;
    static constexpr int kPlugButton = 2;
    static constexpr int kScopeButton = 3;
    static constexpr int kAboutButton = 4;
};

// The index of the 64-bit badge: right after the wordmark, the synthesis
// list's last entry.
inline int badgeIndex(ZorbVexor& plug)
{
    return Access::plugTabControls(plug).back() + 1;
}

// Controls no tab change may hide.
inline std::set<int> alwaysVisible(ZorbVexor& plug)
{
    return {FrameIndices::kBackground, FrameIndices::kPlugButton, FrameIndices::kScopeButton,
            FrameIndices::kAboutButton, badgeIndex(plug)};
}

inline std::set<int> visibleControls(IGraphics& g)
{
    std::set<int> visible;
    for (int i = 0; i < g.NControls(); ++i)
        if (!g.GetControl(i)->IsHidden())
            visible.insert(i);
    return visible;
}

inline void click(IGraphics& g, int x, int y)
{
    const IMouseMod left(true);
    g.OnMouseDown(x, y, left);
    g.OnMouseUp(x, y, left);
}

inline void clickCentre(IGraphics& g, const IControl& control)
{
    const IRECT& r = control.GetRECT();
    click(g, (r.L + r.R) / 2, (r.T + r.B) / 2);
}

inline lice::Surface fullRender(IGraphics& g)
{
    lice::Surface full;
    g.RenderAllTo(full);
    return full;
}

inline std::string describe(lice::Color c)
{
    return '(' + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

inline bool near(lice::Color a, lice::Color b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Straight colour `top` over opaque `below`.
inline lice::Color over(lice::Color top, lice::Color below)
{
    const double a = top.a / 255.0;
    const auto mix = [a](int s, int d) { return static_cast<uint8_t>(std::lround(s * a + d * (1.0 - a))); };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 255};
}

// The pixel at (x, y) of a picture's frame (counted from 1).
inline lice::Color framePixel(const IBitmap& bitmap, int frame, int x, int y)
{
    return bitmap.mPicture.surface()->pixel(x, (frame - 1) * bitmap.FrameHeight() + y);
}

// Whole surfaces equal, word for word.
inline ::testing::AssertionResult sameSurface(const lice::Surface& a, const lice::Surface& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return ::testing::AssertionFailure() << "sizes differ";
    a.flush();
    b.flush();
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.row(y), b.row(y), sizeof(uint32_t) * static_cast<size_t>(a.width())) != 0)
            for (int x = 0; x < a.width(); ++x)
                if (a.row(y)[x] != b.row(y)[x])
                    return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y
                                                         << "): " << describe(a.pixel(x, y)) << " and "
                                                         << describe(b.pixel(x, y));
    return ::testing::AssertionSuccess();
}

// The shell's start: factory preset 0, then the stream's block size, rate
// and reset, so tests see the application's state.
inline void startAsTheProgramDoes(ZorbVexor& plug)
{
    plug.RestorePreset(0);
    plug.SetBlockSize(32);
    plug.SetSampleRate(44100.0);
    plug.Reset();
}

// One plug-in with its editor for the whole suite, drawn once as a window
// first shows it. Every test starts on the synthesis tab.
class EditorSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sPlug = makeEditorPlug().release();
        startAsTheProgramDoes(*sPlug);
        Access::graphics(*sPlug)->RenderAll();
    }
    static void TearDownTestSuite()
    {
        delete sPlug;
        sPlug = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(Access::graphics(*sPlug), nullptr);
        sPlug->onPlugTab();
        g().RenderAll();
        g().GetHeadlessPlatform().clearLog();
    }

    static ZorbVexor& plug() { return *sPlug; }
    static IGraphics& g() { return *Access::graphics(*sPlug); }
    static IBitmap image(int id) { return loadEditorImage(g(), id); }

    static inline ZorbVexor* sPlug = nullptr;
};

} // namespace editor
