/*
 * Checks how the stock controls turn mouse input into values, pass those values to the plug-in and
 * draw them. Events enter through the graphics object, which hands them to the control under the
 * pointer; the tests then compare the control's value with the last change the plug-in recorded.
 * Values also travel the other way, from the plug-in to the control, and become visible on the
 * surface after a tick. Most cases use a small bench with controls attached apart from each other,
 * and the text case uses the whole demo editor.
 */
#include "GraphicsTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr const char* kTwoFrames = "resources/img/kraxwerke/switches/KX_on_off_20px.png";
constexpr const char* kThreeFrames = "resources/img/kraxwerke/buttons/hollow_half_filled_scope_button.png";
constexpr const char* kFourFrames = "resources/img/kraxwerke/buttons/clipper_mode_button.png";
constexpr const char* kKnob30 = "resources/img/kraxwerke/knobs/KX_Osc_Pitch_Tune_Knob_30px.png";
constexpr const char* kKnob3 = "resources/img/kraxwerke/knobs/KX_DynShaper_Type_3_states_40px.png";
constexpr const char* kHandle = "resources/img/kraxwerke/slider_handle.png";

const IMouseMod kLeft(true);
// The flags used here are the left button first, Shift third and Control fourth.
const IMouseMod kShift(true, false, true);
const IMouseMod kNone;

// One plug-in and graphics object; each control is attached where nothing
// else lies, so clicks reach it alone.
struct Bench {
    // g is built with a pointer to plug, so plug has to stay declared before it: members are built
    // in this order and destroyed in reverse.
    demo::DemoPlug plug;
    IGraphics g{&plug, 400, 300, 0};

    template <class C> C* attach(C* control)
    {
        g.AttachControl(control);
        return control;
    }
    void click(int x, int y)
    {
        g.OnMouseDown(x, y, kLeft);
        g.OnMouseUp(x, y, kLeft);
    }
    // The last change the plug-in saw.
    demo::DemoPlug::Change last() const
    {
        // With no changes recorded, the result is one that matches no real parameter, so a missing
        // push fails the comparison instead of calling back() on an empty vector.
        return plug.changes.empty() ? demo::DemoPlug::Change{-1, -1.0} : plug.changes.back();
    }
};

// The frame (from 1) whose opaque pixels the control's area shows, or 0.
int shownFrame(const IGraphics& g, const IControl& control, const IBitmap& bitmap)
{
    const IRECT r = control.GetRECT();
    for (int frame = 1; frame <= bitmap.N; ++frame) {
        bool same = true;
        for (int y = 0; y < r.H() && same; ++y)
            for (int x = 0; x < r.W() && same; ++x) {
                const lice::Color want = gfx::framePixel(bitmap, frame, x, y);
                // Pixels that aren't fully opaque are skipped, because the surface may hold them
                // mixed with what lies beneath. The first frame that fits is returned, so two
                // frames can be told apart only if their opaque pixels differ.
                same = want.a != 255 || g.GetSurface().pixel(r.L + x, r.T + y) == want;
            }
        if (same)
            return frame;
    }
    return 0;
}

} // namespace

TEST(StockControls, SwitchesStepThroughTheirFramesAndWrap)
{
    struct Row {
        const char* picture;
        int frames;
        double start;
        std::vector<double> afterClicks;
    };
    // With N frames the values lie 1 / (N - 1) apart: four frames give 0, 1/3, 2/3 and 1, and then
    // wrap to 0. A start between frames is covered too: 0.25 plus a step of 1 is past the end, so
    // the click leads to 0.
    const std::vector<Row> rows = {
        {kTwoFrames, 2, 0.0, {1.0, 0.0, 1.0}},
        {kTwoFrames, 2, 0.25, {0.0}},
        {kThreeFrames, 3, 0.0, {0.5, 1.0, 0.0}},
        {kFourFrames, 4, 0.0, {1.0 / 3.0, 2.0 / 3.0, 1.0, 0.0}},
    };
    for (const Row& row : rows) {
        Bench b;
        const IBitmap bitmap = b.g.LoadIBitmap(1, row.picture, row.frames);
        auto* sw = b.attach(new ISwitchControl(&b.plug, 10, 10, demo::kLevel, &bitmap));
        sw->SetValueFromPlug(row.start);
        for (double want : row.afterClicks) {
            b.click(12, 12);
            EXPECT_NEAR(sw->GetValue(), want, 1e-12) << row.picture << " from " << row.start;
            EXPECT_EQ(b.last().paramIdx, demo::kLevel);
            EXPECT_NEAR(b.last().normalized, want, 1e-12) << "the parameter follows";
        }
    }
    // The double click is one more click.
    Bench b;
    const IBitmap bitmap = b.g.LoadIBitmap(1, kThreeFrames, 3);
    auto* sw = b.attach(new ISwitchControl(&b.plug, 10, 10, demo::kLevel, &bitmap));
    b.click(12, 12);
    b.g.OnMouseDblClick(12, 12, kLeft);
    // The single click gives 0.5 on three frames, so the double click has to add the second step
    // of 0.5.
    EXPECT_EQ(sw->GetValue(), 1.0);
}

TEST(StockControls, ContactIsOnWhileHeld)
{
    Bench b;
    const IBitmap bitmap = b.g.LoadIBitmap(1, kTwoFrames, 2);
    auto* contact = b.attach(new IContactControl(&b.plug, 10, 10, demo::kLevel, &bitmap));
    for (int press = 0; press < 2; ++press) {
        b.g.OnMouseDown(12, 12, kLeft);
        EXPECT_EQ(contact->GetValue(), 1.0);
        EXPECT_EQ(b.last(), (demo::DemoPlug::Change{demo::kLevel, 1.0}));
        b.g.OnMouseUp(12, 12, kLeft);
        EXPECT_EQ(contact->GetValue(), 0.0);
        EXPECT_EQ(b.last(), (demo::DemoPlug::Change{demo::kLevel, 0.0}));
    }
    // Two presses push one change down and one change up each, so a repeated push would show here.
    EXPECT_EQ(b.plug.changes.size(), 4u);
}

TEST(StockControls, KnobDragWheelAndDoubleClick)
{
    Bench b;
    const IBitmap knob30 = b.g.LoadIBitmap(1, kKnob30, 128);
    const IBitmap knob3 = b.g.LoadIBitmap(2, kKnob3, 3);
    auto* knob = b.attach(new IKnobMultiControl(&b.plug, 10, 10, demo::kDrive, &knob30));
    auto* stepped = b.attach(new IKnobMultiControl(&b.plug, 100, 10, -1, &knob3));
    // A positive dy moves the pointer up, which raises the value. The press is always a plain left
    // one, so the modifier under test arrives with the drag.
    const auto drag = [&b](int x, int y, int dy, const IMouseMod& mod) {
        b.g.OnMouseDown(x, y, kLeft);
        b.g.OnMouseDrag(x, y - dy, mod);
        b.g.OnMouseUp(x, y - dy, mod);
    };

    knob->SetValueFromPlug(0.0);
    // The full range takes 30 x 4 = 120 px, so 60 px add 0.5. With Shift the same 60 px add 0.05,
    // and the later 30 px down take off 0.25.
    drag(20, 20, 60, kLeft);
    EXPECT_DOUBLE_EQ(knob->GetValue(), 0.5) << "60 px over 30 px x gearing 4";
    EXPECT_EQ(b.last(), (demo::DemoPlug::Change{demo::kDrive, 0.5}));
    drag(20, 20, 60, kShift);
    EXPECT_NEAR(knob->GetValue(), 0.55, 1e-12) << "a tenth with Shift";
    drag(20, 20, 500, kLeft);
    EXPECT_EQ(knob->GetValue(), 1.0) << "stops at the end";
    const size_t changes = b.plug.changes.size();
    // The knob is already at 1.0, so this upward drag ends on the same value.
    drag(20, 20, 30, kLeft);
    EXPECT_EQ(b.plug.changes.size(), changes) << "no change, no push";
    drag(20, 20, -30, kLeft);
    EXPECT_DOUBLE_EQ(knob->GetValue(), 0.75);

    b.g.OnMouseWheel(20, 20, kNone, -1);
    EXPECT_NEAR(knob->GetValue(), 0.74, 1e-12);
    b.g.OnMouseWheel(20, 20, IMouseMod(false, false, false, true), 1);
    EXPECT_NEAR(knob->GetValue(), 0.741, 1e-12) << "finer with Control";
    // Three frames lie at 0, 0.5 and 1, so one notch moves the value by 0.5, and three more
    // notches stop at 1.0. The strip of 128 frames moves 0.01 per notch instead, or 0.001 with
    // Control.
    b.g.OnMouseWheel(110, 20, kNone, 1);
    EXPECT_DOUBLE_EQ(stepped->GetValue(), 0.5) << "a frame per step on short strips";
    b.g.OnMouseWheel(110, 20, kNone, 3);
    EXPECT_DOUBLE_EQ(stepped->GetValue(), 1.0);

    b.g.OnMouseDblClick(20, 20, kLeft);
    EXPECT_DOUBLE_EQ(knob->GetValue(), 0.25) << "the parameter's default";
    EXPECT_EQ(b.last(), (demo::DemoPlug::Change{demo::kDrive, 0.25}));
    b.g.OnMouseDblClick(110, 20, kLeft);
    EXPECT_DOUBLE_EQ(stepped->GetValue(), 1.0) << "no parameter, no default";
}

TEST(StockControls, FaderHandleFollowsThePointer)
{
    Bench b;
    const IBitmap handle = b.g.LoadIBitmap(1, kHandle);
    // The numbers below rest on this size: a handle 10 px wide on a fader 80 px long can travel 70
    // px.
    ASSERT_EQ(handle.W, 10);
    ASSERT_EQ(handle.H, 14);
    const int x = 20, y = 50;
    auto* fader = b.attach(new IFaderControl(&b.plug, x, y, 80, demo::kLevel, &handle, kHorizontal));
    EXPECT_EQ(fader->GetRECT(), IRECT(x, y, x + 80, y + 14));

    // The value is (pointer - x - 5) / 70, limited to 0 to 1, where 5 is half the handle's width.
    // An offset of 40 gives 35 / 70 = 0.5, and 79 gives 74 / 70, which is cut to 1.0.
    const std::vector<std::pair<int, double>> rows = {{x + 5, 0.0}, {x + 40, 0.5}, {x + 75, 1.0}, {x + 79, 1.0}};
    for (const auto& [pointer, want] : rows) {
        b.click(pointer, y + 5);
        EXPECT_DOUBLE_EQ(fader->GetValue(), want) << "pointer at x + " << pointer - x;
        EXPECT_EQ(b.last(), (demo::DemoPlug::Change{demo::kLevel, want}));
    }
    b.g.OnMouseDown(x + 40, y + 5, kLeft);
    // The press ties the drag to the fader until the release, even when the pointer is far outside
    // its rectangle.
    b.g.OnMouseDrag(x + 300, y + 50, kLeft);
    EXPECT_DOUBLE_EQ(fader->GetValue(), 1.0) << "beyond the end";
    b.g.OnMouseDrag(x - 300, y, kLeft);
    EXPECT_DOUBLE_EQ(fader->GetValue(), 0.0);
    b.g.OnMouseUp(x - 300, y, kLeft);
    b.g.OnMouseWheel(x + 10, y + 5, kNone, 2);
    EXPECT_NEAR(fader->GetValue(), 0.02, 1e-12);
    b.g.OnMouseDblClick(x + 10, y + 5, kLeft);
    EXPECT_DOUBLE_EQ(fader->GetValue(), 0.5) << "the default";

    // The handle is drawn where the value puts it.
    fader->SetValueFromPlug(0.5);
    // Half of the 70 px travel puts the handle's left edge at x + 35.
    EXPECT_EQ(fader->GetHandleRECT(), IRECT(x + 35, y, x + 45, y + 14));

    // With handle-only, a press beside the handle does nothing.
    auto* strict = b.attach(new IFaderControl(&b.plug, x, 100, 80, demo::kLevel, &handle, kHorizontal, true));
    strict->SetValueFromPlug(0.0);
    // At value 0 the handle covers x to x + 10, so a press at x + 60 misses it. The press at x + 7
    // hits it and moves its centre there, giving (7 - 5) / 70.
    b.click(x + 60, 105);
    EXPECT_EQ(strict->GetValue(), 0.0);
    b.click(x + 7, 105);
    EXPECT_DOUBLE_EQ(strict->GetValue(), 2.0 / 70.0);
}

TEST(StockControls, FrameFromAnyValue)
{
    // FrameForValue counts from 0, hence the + 1. The expected result is the value times the frame
    // count less one, with halves rounded up: 0.5 x 127 = 63.5 becomes 64, which is frame 65.
    EXPECT_EQ(FrameForValue(0.5, 128) + 1, 65);
    EXPECT_EQ(FrameForValue(0.5, 2) + 1, 2) << "two frames: the second from 0.5 up";
    EXPECT_EQ(FrameForValue(0.4999, 2) + 1, 1);
    EXPECT_EQ(FrameForValue(0.5, 3) + 1, 2);

    Bench b;
    const IBitmap knob = b.g.LoadIBitmap(1, kKnob30, 128);
    auto* control = b.attach(new IKnobMultiControl(&b.plug, 10, 10, demo::kDrive, &knob));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // These values reach the control as they are. NaN and values below 0 must show the first frame
    // and values above 1 the last, or the drawing would pick a frame outside the strip.
    const std::vector<std::pair<double, int>> rows = {{0.5, 65}, {nan, 1}, {-1.0, 1}, {2.0, 128}, {1e300, 128},
                                                      {-std::numeric_limits<double>::infinity(), 1}};
    for (const auto& [value, frame] : rows) {
        b.g.SetParameterFromPlug(demo::kDrive, value, true);
        // The tick repaints the control; without it shownFrame would still see the row before.
        b.g.tick();
        EXPECT_EQ(shownFrame(b.g, *control, knob), frame) << "value " << value;
    }
    // Values that come from the plug-in must not be sent back to it as changes.
    EXPECT_TRUE(b.plug.changes.empty());
}

TEST(StockControls, TextAndCaptionShowTheirTexts)
{
    gfx::DemoFixture f;
    // The caption shows the cutoff's display text and its label.
    f.g.SetParameterFromPlug(demo::kCutoff, 0.5, true);
    f.plug.GetParam(demo::kCutoff)->Set(demo::kCutoffMiddleHz);
    f.g.tick();
    // The expected text is the geometric middle of the cutoff's 20 to 20000 Hz range: the square
    // root of 400000 is about 632.46.
    EXPECT_EQ(f.editor.caption->GetText(), "632.46 Hz");
    EXPECT_FALSE(f.editor.caption->GetRECT().Empty());

    // Something is painted inside the caption's rectangle, in the text's colour.
    const IRECT r = f.editor.caption->GetRECT();
    // Only pure white pixels are counted, so blended glyph edges don't add to the total.
    int white = 0;
    for (int y = r.T; y < r.B; ++y)
        for (int x = r.L; x < r.R; ++x)
            white += f.g.GetSurface().pixel(x, y) == lice::Color{255, 255, 255, 255};
    EXPECT_GT(white, 20);
}
