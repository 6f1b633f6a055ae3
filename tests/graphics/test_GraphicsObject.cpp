/*
 * Exercises the editor object itself: loading bitmaps, attaching controls, connecting to a plug-in
 * and opening a window. The first tests load real and missing pictures and check what controls
 * built on them show and how they answer the mouse. The AttachGraphics tests cover the moment a
 * plug-in takes the editor, when the controls receive the parameter values, followed by the first
 * draw, the refresh rate and the life of the view.
 */
#include "GraphicsTestUtil.h"
#include "StdoutCapture.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kTuneKnob = "resources/img/kraxwerke/knobs/KX_Osc_Pitch_Tune_Knob_30px.png";

} // namespace

TEST(GraphicsObject, OneFileLoadedUnderTwoIdentifiersGivesTwoUsableBitmaps)
{
    demo::DemoPlug plug;
    IGraphics g(&plug, 100, 100, 0);
    const IBitmap a = g.LoadIBitmap(3042, kTuneKnob, 128);
    const IBitmap b = g.LoadIBitmap(3044, kTuneKnob, 128);
    for (const IBitmap* bitmap : {&a, &b}) {
        EXPECT_EQ(bitmap->W, 30);
        // 128 frames of 30 rows each make 3840.
        EXPECT_EQ(bitmap->H, 3840);
        EXPECT_EQ(bitmap->N, 128);
        EXPECT_EQ(bitmap->FrameHeight(), 30);
    }
    EXPECT_EQ(a.mPicture.surface(), b.mPicture.surface()) << "one decoded picture";

    // Both draw: each knob shows its own frame.
    auto* first = new IKnobMultiControl(&plug, 0, 0, -1, &a);
    auto* second = new IKnobMultiControl(&plug, 40, 0, -1, &b);
    g.AttachControl(first);
    g.AttachControl(second);
    // Value 1.0 selects the last frame, 128, while the first knob stays at 0 and shows frame 1.
    // Different frames prove that the shared picture does not tie the two knobs together.
    second->SetValueFromPlug(1.0);
    g.RenderAll();
    EXPECT_EQ(first->GetRECT(), IRECT(0, 0, 30, 30));
    EXPECT_EQ(second->GetRECT(), IRECT(40, 0, 70, 30));
    EXPECT_EQ(g.GetSurface().pixel(15, 15), gfx::framePixel(a, 1, 15, 15));
    // x = 55 is column 15 of the knob that starts at 40.
    EXPECT_EQ(g.GetSurface().pixel(55, 15), gfx::framePixel(b, 128, 15, 15));
}

TEST(GraphicsObject, MissingPictureGivesAnEmptyBitmapAndOneLine)
{
    demo::DemoPlug plug;
    IGraphics g(&plug, 100, 100, 0);
    // Capturing starts before both loads, so the exact comparison below also proves that the
    // second failure prints nothing.
    StdoutCapture out;
    const IBitmap missing = g.LoadIBitmap(1, "resources/img/kraxwerke/no_such_picture.png", 3);
    const IBitmap again = g.LoadIBitmap(2, "resources/img/kraxwerke/no_such_picture.png", 3);
    const std::string printed = out.text();
    EXPECT_EQ(missing.W, 0);
    EXPECT_EQ(missing.H, 0);
    // The frame count is kept as requested even though there is no picture to divide.
    EXPECT_EQ(missing.N, 3);
    EXPECT_TRUE(again.Empty());
    EXPECT_EQ(printed, "missing picture: " + g.GetResourceRoot() + "/resources/img/kraxwerke/no_such_picture.png\n");

    // The build goes on: the control is 0 x 0, never drawn, never hit.
    auto* control = new ISwitchControl(&plug, 10, 10, -1, &missing);
    // Attaching returns the index of the control, and an empty one takes an index like any other.
    EXPECT_EQ(g.AttachControl(control), 0);
    EXPECT_TRUE(control->GetRECT().Empty());
    g.RenderAll();
    EXPECT_EQ(g.GetMouseControlIdx(10, 10), -1);
    g.OnMouseDown(10, 10, IMouseMod(true));
    EXPECT_EQ(control->GetValue(), 0.0);
}

TEST(GraphicsObject, BackgroundIsControlZeroAndResourceRootMoves)
{
    demo::DemoPlug plug;
    IGraphics g(&plug, demo::kWidth, demo::kHeight, 0);
    g.AttachBackground(10008, "resources/img/kraxwerke/ZorbVexor_GUI_background.png");
    ASSERT_EQ(g.NControls(), 1);
    EXPECT_EQ(g.GetControl(0)->GetRECT(), IRECT(0, 0, 1260, 835));
    EXPECT_EQ(g.GetControl(0)->GetGUI(), &g);

    StdoutCapture out;
    // The new root applies to loads made after this call. The background loaded above keeps its
    // picture.
    g.SetResourceRoot("/nonexistent-root");
    EXPECT_TRUE(g.LoadIBitmap(10018, "resources/img/kraxwerke/x64.png").Empty());
    EXPECT_NE(out.text().find("/nonexistent-root/resources/img/kraxwerke/x64.png"), std::string::npos);
}

TEST(GraphicsObject, SeamOnlyObjectsDrawNothingAndKeepFlags)
{
    demo::DemoPlug plug;
    // Without a size the editor is 0 x 0. It still accepts controls, but a tick has no area to
    // draw, so the dirty flag set by the text survives it.
    auto* g = new IGraphics(&plug);
    plug.AttachGraphics(g);
    auto* text = new ITextControl(&plug);
    g->AttachControl(text);
    text->SetTextFromPlug("note");
    g->tick();
    EXPECT_EQ(g->Width(), 0);
    EXPECT_TRUE(text->IsDirty()) << "a 0 x 0 object redraws nothing";
    text->Hide(true);
    text->GrayOut(true);
    EXPECT_TRUE(text->IsHidden());
    EXPECT_TRUE(text->IsGrayed());
}

TEST(AttachGraphics, ControlsShowTheParametersAndTheFirstTickDrawsAll)
{
    demo::DemoPlug plug;
    // Set before any control exists, so the knob can only learn the value when the plug-in
    // attaches the editor. Until then it reads 0.
    plug.GetParam(demo::kCutoff)->Set(demo::kCutoffMiddleHz);
    auto* g = new IGraphics(&plug, demo::kWidth, demo::kHeight, 0);
    const IBitmap knob = g->LoadIBitmap(3006, "resources/img/kraxwerke/knobs/KX_Filter_Knob_40px.png", 128);
    auto* cutoff = new IKnobMultiControl(&plug, 10, 10, demo::kCutoff, &knob);
    auto* drive = new IKnobMultiControl(&plug, 60, 10, demo::kDrive, &knob);
    g->AttachControl(cutoff);
    g->AttachControl(drive);
    EXPECT_EQ(cutoff->GetValue(), 0.0);

    // Attaching hands each bound control its parameter as a normalised value: the middle frequency
    // arrives as 0.5 and the untouched drive as its default, 0.25.
    plug.AttachGraphics(g);
    EXPECT_EQ(plug.GetGUI(), g);
    EXPECT_NEAR(cutoff->GetValue(), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(drive->GetValue(), 0.25);
    EXPECT_TRUE(plug.changes.empty()) << "attaching pushes nothing back";

    g->GetHeadlessPlatform().clearLog();
    // Nothing has been drawn yet, so the first tick reports the whole editor as one rectangle and
    // not one per control.
    g->tick();
    const auto invalidated = g->GetHeadlessPlatform().calls(HeadlessPlatform::CallKind::Invalidate);
    ASSERT_EQ(invalidated.size(), 1u);
    EXPECT_EQ(invalidated[0].rects, std::vector<IRECT>{IRECT(0, 0, 1260, 835)});
}

TEST(AttachGraphics, RefreshRateArgument)
{
    // A rate of 0 or no rate at all gives 25 frames per second, and another value is taken as it
    // is.
    demo::DemoPlug plug;
    EXPECT_EQ(IGraphics(&plug, 10, 10, 0).FPS(), 25);
    EXPECT_EQ(IGraphics(&plug, 10, 10, 60).FPS(), 60);
    EXPECT_EQ(IGraphics(&plug).FPS(), 25);
}

TEST(AttachGraphics, OpenWindowUsesTheRegisteredHost)
{
    // Counts the views that exist: up by one when built, down by one when destroyed.
    struct View : IGraphicsView {
        explicit View(int& open) : mOpen(open) { ++mOpen; }
        ~View() override { --mOpen; }
        int& mOpen;
    };
    demo::DemoPlug plug;
    int open = 0;
    {
        IGraphics g(&plug, 10, 10, 0);
        // The opener is static and shared by all editors, so it is cleared first and the result
        // does not depend on an earlier test.
        IGraphics::SetViewOpener(nullptr);
        EXPECT_FALSE(g.OpenWindow(nullptr)) << "no host registered";

        IGraphics::SetViewOpener([&open](IGraphics&, void*) { return std::make_unique<View>(open); });
        EXPECT_TRUE(g.OpenWindow(nullptr));
        EXPECT_TRUE(g.OpenWindow(nullptr));
        EXPECT_EQ(open, 1) << "opening again closes the open view first";
        g.CloseWindow();
        EXPECT_EQ(open, 0);
        // Opened once more so that the end of this block has a view for the destructor to close.
        EXPECT_TRUE(g.OpenWindow(nullptr));
    }
    EXPECT_EQ(open, 0) << "the destructor closes the view";
    // The registered function refers to the local counter, so it must not stay registered after
    // this test returns.
    IGraphics::SetViewOpener(nullptr);
}
