/*
 * Gives scope tests two setups that render into a surface whose pixels can be checked. DrawerRig
 * joins the display to a plain plug-in, a recording controller and its own ring: a test fills the
 * points, picks traces and style, and calls render. PlugDrawerRig puts the display into a real
 * plug-in, which is also its controller, and works it with mouse clicks. The constants give the
 * coordinates to look at, and the free functions bring a display into a known state.
 */
#pragma once

// A scope display over its real picture at the scope tab's place, reading a
// ring of the test's own, drawn headless.

#include "DemoEditor.h"
#include "GraphicsTestUtil.h"
#include "IGraphics.h"
#include "UiScope.h"
#include "ZorbVexor.h"
#include "ZorbVexorTestAccess.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace scope {

using Kraxwerke::eKxScopeWaveformType;
using Kraxwerke::IKxWaveDrawer;
using Kraxwerke::Types::VisSample;

constexpr int kX = 125, kY = 90;
// DrawerRig resets its ring to this size in place of the 1024 it was built with. It equals the
// width of kInner, 1130 - 130.
constexpr int kCapacity = 1000;
// Where the real picture puts the lanes.
constexpr IRECT kInner{130, 95, 1130, 695};
// Two lanes of 300 pixels fill kInner's height of 600: the centres are 95 + 150 and 695 - 150, and
// kScale is half a lane.
constexpr int kUpperCentre = 245, kLowerCentre = 545, kScale = 150;

// Opaque. Each part has to be within 0..255, as the cast wraps: 256 would become 0.
constexpr lice::Color rgb(int r, int g, int b)
{
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
}
constexpr lice::Color kOutputWhite = rgb(255, 250, 250);

constexpr eKxScopeWaveformType kAllTraces[] = {
    Kraxwerke::kKxScopeWaveLfo1,           Kraxwerke::kKxScopeWaveLfo2,           Kraxwerke::kKxScopeWaveLfo3,
    Kraxwerke::kKxScopeWaveVolumeEnvelope, Kraxwerke::kKxScopeWaveFilterEnvelope, Kraxwerke::kKxScopeWaveOutput};

// Records the zoom calls; keeps nothing else.
class RecordingScopeController : public Kraxwerke::IScopeController
{
public:
    void setFreeze(bool) override {}
    void zoomScope(bool in, double amount) override { zooms.emplace_back(in, amount); }
    // A fixed answer, which setDrawMode below does not change.
    Kraxwerke::eKxScopeDrawMode getDrawMode() override { return Kraxwerke::kKxScopeDrawHollow; }
    void setDrawMode(Kraxwerke::eKxScopeDrawMode) override {}
    bool doDrawInputSignal() override { return false; }
    bool doDrawOutputSignal() override { return false; }
    void setDrawInputSignal(double) override {}
    void setDrawOutputSignal(double) override {}

    std::vector<std::pair<bool, double>> zooms;
};

// Steps the display's style until it is `mode`.
inline void setMode(IKxWaveDrawer& drawer, int mode)
{
    // Mode 1 reads as 0.5 and mode 2 as 1.0, halves that compare exactly. After three steps the
    // loop gives up, so a mode that never comes up cannot hang the test.
    for (int i = 0; i < 3 && drawer.getDrawModeValue() != mode * 0.5; ++i)
        drawer.nextDrawMode();
}

inline void onlyTraces(IKxWaveDrawer& drawer, std::initializer_list<eKxScopeWaveformType> on)
{
    // Everything goes off first, so earlier calls have no effect on the result; an empty list
    // leaves all of kAllTraces off.
    for (eKxScopeWaveformType type : kAllTraces)
        drawer.setTraceOn(type, false);
    for (eKxScopeWaveformType type : on)
        drawer.setTraceOn(type, true);
}

inline void allTraces(IKxWaveDrawer& drawer)
{
    for (eKxScopeWaveformType type : kAllTraces)
        drawer.setTraceOn(type, true);
}

struct DrawerRig {
    DrawerRig()
    {
        ring.reset(kCapacity, VisSample{});
        // Loaded before the controls are made, as both take its address. The backdrop is attached
        // before the display and so lies beneath it, which is what a render with the display
        // hidden shows.
        picture = g.LoadIBitmap(2015, demo::image("displays/wave_display.png").c_str(), 1);
        g.AttachControl(new IBitmapControl(&plug, kX, kY, &picture));
        drawer = new IKxWaveDrawer(&plug, &controller, ring, kX, kY, &picture);
        g.AttachControl(drawer);
    }

    // A full frame; with the display hidden, what lies beneath it.
    lice::Surface render(bool withDrawer = true)
    {
        drawer->Hide(!withDrawer);
        lice::Surface s;
        g.RenderAllTo(s);
        // The display is shown again after each render, so a hidden one does not carry over into
        // the next.
        drawer->Hide(false);
        return s;
    }

    // Every point the same; the write index stays.
    void fillPoints(const VisSample& point) { ring.fill(point); }

    // Declared before g, whose initialiser takes its address.
    demo::DemoPlug plug;
    IGraphics g{&plug, demo::kWidth, demo::kHeight};
    Kraxwerke::CircularBuffer<VisSample> ring{1024};
    RecordingScopeController controller;
    IBitmap picture;
    IKxWaveDrawer* drawer = nullptr;
};

// The values of the other traces keep the defaults of VisSample.
inline VisSample outputPoint(double left, double right)
{
    VisSample p;
    p.outputLeft = left;
    p.outputRight = right;
    return p;
}

// A headless plug-in with a zoom text and its scope display, which reads
// the plug-in's ring unless given another.
struct PlugDrawerRig {
    // A ring passed in stays the caller's; the rig does not free it.
    explicit PlugDrawerRig(const Kraxwerke::CircularBuffer<VisSample>* ring = nullptr)
    {
        picture = g.LoadIBitmap(2015, demo::image("displays/wave_display.png").c_str(), 1);
        // The plug-in is passed twice, the second time as the scope controller, where DrawerRig
        // has its recorder.
        drawer = new IKxWaveDrawer(plug.get(), plug.get(), ring ? *ring : ZorbVexorTestAccess::scope(*plug).points(),
                                   kX, kY, &picture);
        g.AttachControl(drawer);
        zoomText = new ITextControl(plug.get(), IRECT(996, 711, 1091, 727), nullptr, "100 %");
        g.AttachControl(zoomText);
        ZorbVexorTestAccess::setWaveDrawer(*plug, drawer);
        ZorbVexorTestAccess::setZoomText(*plug, zoomText);
    }

    lice::Surface render()
    {
        lice::Surface s;
        g.RenderAllTo(s);
        return s;
    }

    void click(const IControl& control, const IMouseMod& mod = IMouseMod(true))
    {
        // Press and release go through the graphics at the centre of the control, so the target is
        // found by position: another control on top of that point would get the click instead.
        const int x = control.GetRECT().MW(), y = control.GetRECT().MH();
        g.OnMouseDown(x, y, mod);
        g.OnMouseUp(x, y, mod);
    }

    // Declared before g, which is given the raw pointer, and so destroyed after it.
    std::unique_ptr<ZorbVexor> plug = ZorbVexorTestAccess::make();
    IGraphics g{plug.get(), demo::kWidth, demo::kHeight};
    IBitmap picture;
    IKxWaveDrawer* drawer = nullptr;
    ITextControl* zoomText = nullptr;
};

} // namespace scope
