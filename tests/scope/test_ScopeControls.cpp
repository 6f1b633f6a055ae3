/*
 * Drives the scope tab's buttons with synthetic mouse events and checks what they do to the
 * display, the scope feed and their own values. A rig builds the freeze, zoom, trace and style
 * controls on top of a rig that already has a plug-in and a drawer. Events mostly enter through
 * the graphics object, so hit testing is exercised as well. Results are then read back from the
 * button, the drawer, the zoom text or the rendered pixels, since a button and the display must
 * agree.
 */
#include "ScopeRig.h"

#include "ZorbVexorScopeControls.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace scope;

namespace {

// The scope tab's buttons under the display, created after it, as the tab's
// builder does.
struct ControlsRig : PlugDrawerRig {
    ControlsRig()
    {
        // The pictures are loaded before any control is made, because each control below is handed
        // the address of one of these members.
        freezePicture = g.LoadIBitmap(1009, demo::image("buttons/freeze_scope_button.png").c_str(), 2);
        stylePicture = g.LoadIBitmap(1010, demo::image("buttons/hollow_half_filled_scope_button.png").c_str(), 3);
        tracePicture = g.LoadIBitmap(1014, demo::image("buttons/lfo1_on_off.png").c_str(), 2);
        minusPicture = g.LoadIBitmap(5002, demo::image("switches/minus_25px.png").c_str(), 2);
        plusPicture = g.LoadIBitmap(5005, demo::image("switches/plus_25px.png").c_str(), 2);

        freeze = new IKxFreezeButton(plug.get(), 135, 700, &freezePicture);
        g.AttachControl(freeze);
        minus = new IKxZoomSwitch(plug.get(), 970, 705, &minusPicture, kKxZoomOut);
        g.AttachControl(minus);
        plus = new IKxZoomSwitch(plug.get(), 1095, 705, &plusPicture, kKxZoomIn);
        g.AttachControl(plus);
        // Button i sits at x = 300 + 80 * i, so from 300 to 700, and switches kAllTraces[i]. The
        // tests rely on this pairing: index 1 is LFO 2, 3 the volume envelope and 5 the output.
        for (size_t i = 0; i < traces.size(); ++i) {
            traces[i] = new IKxScopeWaveSelectionButton(plug.get(), 300 + 80 * static_cast<int>(i), 705, &tracePicture,
                                                        kAllTraces[i]);
            g.AttachControl(traces[i]);
        }
        style = new IKxScopeHollowFilledSelectionButton(plug.get(), 220, 705, &stylePicture);
        g.AttachControl(style);
    }

    // Read-only view of the plug-in's own feed. The tests change it through clicks, so what they
    // see here has passed through the button's handler.
    const Kraxwerke::ScopeFeed& feed() { return ZorbVexorTestAccess::scope(*plug); }

    IBitmap freezePicture, stylePicture, tracePicture, minusPicture, plusPicture;
    IKxFreezeButton* freeze = nullptr;
    IKxZoomSwitch* minus = nullptr;
    IKxZoomSwitch* plus = nullptr;
    std::array<IKxScopeWaveSelectionButton*, 6> traces{};
    IKxScopeHollowFilledSelectionButton* style = nullptr;
};

// Reaches the style a button never sets.
struct ModeProbe : IKxWaveDrawer {
    using IKxWaveDrawer::IKxWaveDrawer;
    void forceMode(int mode) { mDrawMode = mode; }
};

} // namespace

TEST(ScopeControls, FreezeHoldsAndReleaseMarksTwentyClearedPoints)
{
    ControlsRig rig;
    rig.click(*rig.freeze);
    EXPECT_TRUE(rig.feed().isFrozen());
    EXPECT_TRUE(rig.freeze->isFrozen());
    EXPECT_EQ(rig.freeze->GetValue(), 1.0);

    // Taken while frozen, so the marks written by the release start exactly at this index.
    const uint16_t before = rig.feed().points().writeIndex();
    rig.click(*rig.freeze);
    EXPECT_FALSE(rig.feed().isFrozen());
    EXPECT_EQ(rig.freeze->GetValue(), 0.0);
    const auto& points = rig.feed().points();
    // The sum is computed as int, and the cast brings it back to the 16-bit range in which the
    // write index wraps.
    ASSERT_EQ(points.writeIndex(), static_cast<uint16_t>(before + 20));
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(points.at(static_cast<uint16_t>((before + i) % points.capacity())).cleared) << i;
    // The slot after the twentieth mark is untouched, so the release writes no more than twenty.
    EXPECT_FALSE(points.at(static_cast<uint16_t>((before + 20) % points.capacity())).cleared);
}

TEST(ScopeControls, StyleButtonStepsThroughThreeStyles)
{
    ControlsRig rig;
    EXPECT_EQ(rig.style->GetValue(), 0.5);
    // Starting from 0.5, three clicks run through 1.0 and 0.0 and back to 0.5. Button and drawer
    // are compared after each click because both must move together.
    for (double expected : {1.0, 0.0, 0.5}) {
        rig.click(*rig.style);
        EXPECT_EQ(rig.style->GetValue(), expected);
        EXPECT_EQ(rig.drawer->getDrawModeValue(), expected);
    }

    Kraxwerke::CircularBuffer<VisSample> ring(1024);
    ModeProbe probe(rig.plug.get(), rig.plug.get(), ring, kX, kY, &rig.picture);
    // 7 lies outside the three styles. Stepping on from it must land on the first style, value
    // 0.0, and not count up to 8.
    probe.forceMode(7);
    probe.nextDrawMode();
    EXPECT_EQ(probe.getDrawModeValue(), 0.0);
}

TEST(ScopeControls, TraceButtonsFollowAndSwitchTheDisplay)
{
    ControlsRig rig;
    // The LFOs and the output start on, the two envelopes off.
    const double startValues[] = {1, 1, 1, 0, 0, 1};
    for (size_t i = 0; i < rig.traces.size(); ++i)
        EXPECT_EQ(rig.traces[i]->GetValue(), startValues[i]) << "type " << i + 1;

    // A double click is two clicks: LFO 2 goes off and on again.
    IKxScopeWaveSelectionButton& lfo2 = *rig.traces[1];
    const int x = lfo2.GetRECT().MW(), y = lfo2.GetRECT().MH();
    rig.g.OnMouseDown(x, y, IMouseMod(true));
    rig.g.OnMouseUp(x, y, IMouseMod(true));
    EXPECT_FALSE(rig.drawer->isTraceOn(Kraxwerke::kKxScopeWaveLfo2));
    // The second press of a double click arrives as this event in place of another OnMouseDown. A
    // button that ignored it would leave LFO 2 off.
    rig.g.OnMouseDblClick(x, y, IMouseMod(true));
    rig.g.OnMouseUp(x, y, IMouseMod(true));
    EXPECT_EQ(lfo2.GetValue(), 1.0);
    EXPECT_TRUE(rig.drawer->isTraceOn(Kraxwerke::kKxScopeWaveLfo2));

    // Each button switches its own type only.
    rig.click(*rig.traces[3]);
    EXPECT_TRUE(rig.drawer->isTraceOn(Kraxwerke::kKxScopeWaveVolumeEnvelope));
    EXPECT_FALSE(rig.drawer->isTraceOn(Kraxwerke::kKxScopeWaveFilterEnvelope));
    rig.click(*rig.traces[5]);
    EXPECT_FALSE(rig.drawer->isTraceOn(Kraxwerke::kKxScopeWaveOutput));
    EXPECT_EQ(rig.traces[5]->GetValue(), 0.0);
}

TEST(ScopeControls, EnvelopeButtonsStartOffWhateverTheDisplayShows)
{
    PlugDrawerRig rig;
    // With each trace switched on first, a button that merely copied the display would start on
    // for the envelopes too.
    for (eKxScopeWaveformType type : kAllTraces)
        rig.drawer->setTraceOn(type, true);
    const IBitmap picture = rig.g.LoadIBitmap(1014, demo::image("buttons/lfo1_on_off.png").c_str(), 2);
    for (eKxScopeWaveformType type : kAllTraces) {
        // The button is never attached or clicked, so the checks see the state its constructor
        // chose.
        IKxScopeWaveSelectionButton button(rig.plug.get(), 300, 705, &picture, type);
        const bool envelope =
            type == Kraxwerke::kKxScopeWaveVolumeEnvelope || type == Kraxwerke::kKxScopeWaveFilterEnvelope;
        EXPECT_EQ(button.isOn(), !envelope) << "type " << type;
        EXPECT_EQ(button.GetValue(), envelope ? 0.0 : 1.0) << "type " << type;
    }
}

TEST(ScopeControls, ZoomSwitchesStepAndShowThePressedFrameUntilRelease)
{
    struct Case {
        const char* name;
        bool plus;
        IMouseMod mod;
        const char* text;
    };
    // A left click moves the zoom by one step of 10 %, a right click by four: 100 + 4 * 10 gives
    // 140 %.
    const Case cases[] = {{"plus, left", true, IMouseMod(true), "110 %"},
                          {"plus, right", true, IMouseMod(false, true), "140 %"},
                          {"minus, left", false, IMouseMod(true), "90 %"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so that each starts from 100 %.
        ControlsRig rig;
        IKxZoomSwitch& zoom = c.plus ? *rig.plus : *rig.minus;
        const IRECT r = zoom.GetRECT();
        const lice::Surface released = rig.render();
        rig.g.OnMouseDown(r.MW(), r.MH(), c.mod);
        EXPECT_EQ(rig.zoomText->GetText(), c.text);
        EXPECT_EQ(FrameForValue(zoom.GetValue(), 2), 1) << "the second frame";
        const lice::Surface pressed = rig.render();
        // Comparing just the switch's rectangle keeps other changes in the editor out of the
        // result.
        EXPECT_FALSE(gfx::sameArea(pressed, released, r));
        rig.g.OnMouseUp(r.MW(), r.MH(), c.mod);
        EXPECT_EQ(zoom.GetValue(), 0.0);
        EXPECT_TRUE(gfx::sameArea(rig.render(), released, r));
    }
}

TEST(ScopeControls, WheelOnTheZoomTextZoomsAsOnTheDisplay)
{
    for (int d : {1, -3}) {
        SCOPED_TRACE(d);
        std::string viaDisplay, viaText;
        {
            PlugDrawerRig rig;
            rig.g.OnMouseWheel(600, 400, IMouseMod(), d);
            viaDisplay = rig.zoomText->GetText();
        }
        {
            ControlsRig rig;
            auto* text = new IZoomTextControl(rig.plug.get(), IRECT(996, 740, 1091, 756), nullptr, "100 %");
            rig.g.AttachControl(text);
            // The plug-in has to be told about this text, or it would not write the new zoom into
            // it and the control would keep its initial 100 %.
            ZorbVexorTestAccess::setZoomText(*rig.plug, text);
            rig.g.OnMouseWheel(1000, 745, IMouseMod(), d);
            viaText = text->GetText();
        }
        EXPECT_EQ(viaText, viaDisplay);
        // One notch up adds 10 %, three notches down take away 30 %. The fixed values are needed
        // as well, since two equally wrong texts would still match each other.
        EXPECT_EQ(viaText, d > 0 ? "110 %" : "70 %");
    }
}
