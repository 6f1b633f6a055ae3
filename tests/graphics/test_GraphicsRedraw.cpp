/*
 * Checks that redrawing only what changed gives the same picture as drawing everything. Small
 * scenes of one-colour pictures show the order of drawing, the area a tick repaints and the effect
 * of hiding and greying. The demo editor then compares knobs, texts and a random run of changes
 * with a full render or with colours computed from the bitmap. A change usually marks a control or
 * an area, and the surface shows it after the next tick, so most tests tick before they read
 * pixels.
 */
#include "GraphicsTestUtil.h"
#include "Png.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using gfx::DemoFixture;
using Kind = HeadlessPlatform::CallKind;

constexpr lice::Color kRed{255, 0, 0, 255};
constexpr lice::Color kGreen{0, 255, 0, 255};
constexpr lice::Color kBlue{0, 0, 255, 255};

// Opaque one-colour pictures written for the test, under a root of their own.
struct Pictures {
    Pictures()
    {
        // The colours are opaque and distinct, so one pixel tells which control was drawn last at
        // that point.
        write("red.png", 40, 40, kRed);
        write("green.png", 40, 40, kGreen);
        write("blue.png", 100, 60, kBlue);
    }
    void write(const char* name, int w, int h, lice::Color c)
    {
        lice::Surface s(w, h);
        s.fill(c);
        EXPECT_TRUE(lice::writePng(s, dir.file(name), true));
    }
    TempDir dir;
};

// Counts its draws; draws its picture.
class CountingControl : public IBitmapControl {
public:
    using IBitmapControl::IBitmapControl;
    bool Draw(IGraphics* g) override
    {
        ++draws;
        return IBitmapControl::Draw(g);
    }
    // Tests compare this with an earlier reading, because the first full render already counts.
    int draws = 0;
};

// A 100 x 60 editor whose first control is a blue picture covering it completely, so a spot left
// free by other controls reads blue.
struct SmallEditor {
    SmallEditor()
    {
        // The root has to move before the loads, which name the files relative to it.
        g.SetResourceRoot(pictures.dir.path());
        blue = g.LoadIBitmap(1, "blue.png");
        red = g.LoadIBitmap(2, "red.png");
        green = g.LoadIBitmap(3, "green.png");
        g.AttachControl(new IBitmapControl(&plug, 0, 0, &blue));
    }
    Pictures pictures;
    demo::DemoPlug plug;
    IGraphics g{&plug, 100, 60, 0};
    IBitmap blue, red, green;
};

} // namespace

TEST(GraphicsRedraw, LaterControlsDrawOverEarlierOnes)
{
    SmallEditor e;
    e.g.AttachControl(new IBitmapControl(&e.plug, 10, 10, &e.red));
    e.g.AttachControl(new IBitmapControl(&e.plug, 30, 10, &e.green));
    e.g.RenderAll();
    const lice::Surface& s = e.g.GetSurface();
    // Red covers columns 10 to 49 and green 30 to 69, both in rows 10 to 49. So (35, 20) lies in
    // both, (69, 49) is the last green pixel and (70, 50) is already background.
    EXPECT_EQ(s.pixel(5, 5), kBlue);
    EXPECT_EQ(s.pixel(20, 20), kRed);
    EXPECT_EQ(s.pixel(35, 20), kGreen) << "the later control wins where both lie";
    EXPECT_EQ(s.pixel(69, 49), kGreen);
    EXPECT_EQ(s.pixel(70, 50), kBlue);
}

TEST(GraphicsRedraw, OneDirtyControlRedrawsExactlyItsRectangle)
{
    SmallEditor e;
    auto* knob = new CountingControl(&e.plug, 10, 10, &e.red);
    // Starts at column 55, clear of the knob, which ends before 50, so redrawing the knob gives no
    // reason to draw it.
    auto* other = new CountingControl(&e.plug, 55, 10, &e.green);
    e.g.AttachControl(knob);
    e.g.AttachControl(other);
    e.g.RenderAll();
    e.g.GetHeadlessPlatform().clearLog();
    const int otherDraws = other->draws;

    // The test writes into the live surface behind the editor's back. A redraw that reached one
    // pixel too far would paint over these marks, which no control would otherwise restore.
    auto& live = const_cast<lice::Surface&>(e.g.GetSurface());
    live.setPixel(50, 30, {1, 2, 3, 255}); // a sentinel just outside the knob
    live.setPixel(9, 9, {1, 2, 3, 255});
    knob->SetDirty(false);
    e.g.tick();

    const auto invalidated = e.g.GetHeadlessPlatform().calls(Kind::Invalidate);
    ASSERT_EQ(invalidated.size(), 1u);
    EXPECT_EQ(invalidated[0].rects, std::vector<IRECT>{IRECT(10, 10, 50, 50)});
    EXPECT_EQ(live.pixel(50, 30), (lice::Color{1, 2, 3, 255}));
    EXPECT_EQ(live.pixel(9, 9), (lice::Color{1, 2, 3, 255}));
    EXPECT_EQ(other->draws, otherDraws) << "a control outside the area is not drawn";

    // A second tick shows that the first one cleared the dirty state.
    e.g.GetHeadlessPlatform().clearLog();
    e.g.tick();
    EXPECT_TRUE(e.g.GetHeadlessPlatform().calls(Kind::Invalidate).empty()) << "nothing dirty, nothing drawn";
}

TEST(GraphicsRedraw, HidingShowsWhatLiesBeneath)
{
    SmallEditor e;
    auto* top = new IBitmapControl(&e.plug, 10, 10, &e.red);
    e.g.AttachControl(top);
    e.g.RenderAll();
    e.g.GetHeadlessPlatform().clearLog();

    top->Hide(true);
    EXPECT_FALSE(top->IsDirty()) << "the area is recorded, not the control";
    e.g.tick();
    const auto invalidated = e.g.GetHeadlessPlatform().calls(Kind::Invalidate);
    ASSERT_EQ(invalidated.size(), 1u);
    EXPECT_EQ(invalidated[0].rects, std::vector<IRECT>{IRECT(10, 10, 50, 50)});
    EXPECT_EQ(e.g.GetSurface().pixel(20, 20), kBlue);

    // Showing the control again is enough to get it redrawn; the test does not mark it dirty.
    top->Hide(false);
    e.g.tick();
    EXPECT_EQ(e.g.GetSurface().pixel(20, 20), kRed);
}

TEST(GraphicsRedraw, RedrawFlagDrawsOnTwoTicksThenNot)
{
    SmallEditor e;
    auto* control = new CountingControl(&e.plug, 10, 10, &e.red);
    e.g.AttachControl(control);
    e.g.RenderAll();
    // Taken after the full render, so the difference counts the draws of the ticks alone.
    const int before = control->draws;

    // A dirty mark alone is drawn once. With the redraw flag set as well the control is drawn on a
    // second tick, and the two further ticks show that it then stops.
    control->SetRedraw();
    control->SetDirty(false);
    e.g.tick();
    e.g.tick();
    e.g.tick();
    e.g.tick();
    EXPECT_EQ(control->draws - before, 2);
    EXPECT_FALSE(control->IsDirty());
}

TEST(GraphicsRedraw, GreyedStateAndHidingReachTheScreenAtTheNextTick)
{
    SmallEditor e;
    auto* control = new IBitmapControl(&e.plug, 10, 10, &e.red);
    e.g.AttachControl(control);
    e.g.RenderAll();
    // The control has to be clean here, otherwise the next tick would redraw it regardless of the
    // greying.
    ASSERT_FALSE(control->IsDirty());

    control->GrayOut(true);
    e.g.tick();
    const lice::Color grey = e.g.GetSurface().pixel(20, 20);
    EXPECT_TRUE(gfx::near(grey, {89, 0, 166, 255}, 1)) << "0.35 of red over blue: " << gfx::describe(grey);

    control->GrayOut(false);
    e.g.tick();
    EXPECT_EQ(e.g.GetSurface().pixel(20, 20), kRed);
    control->Hide(true);
    e.g.tick();
    EXPECT_EQ(e.g.GetSurface().pixel(20, 20), kBlue);
}

TEST(GraphicsRedraw, GreyedKnobIsItsFrameDimmedOverThePanel)
{
    DemoFixture f;
    const IRECT r = f.editor.greyed->GetRECT();
    // What lies beneath, drawn without the knob.
    f.editor.greyed->Hide(true);
    // A full render with the knob hidden gives the panel colours that the dimmed frame is blended
    // over.
    const lice::Surface beneath = f.fullRender();
    f.editor.greyed->Hide(false);
    // The loop reads the live surface, which needs a tick after the knob is shown again.
    f.g.tick();

    const int frame = 96; // round(0.75 x 127) + 1
    for (int y = 0; y < r.H(); ++y)
        for (int x = 0; x < r.W(); ++x) {
            const lice::Color want = gfx::over(gfx::framePixel(f.editor.knobBitmap, frame, x, y),
                                               beneath.pixel(r.L + x, r.T + y), IGraphics::kGrayedWeight);
            // One step per channel is allowed, since the drawing code and over() may round
            // differently.
            ASSERT_TRUE(gfx::near(f.g.GetSurface().pixel(r.L + x, r.T + y), want, 1))
                << "(" << x << ", " << y << ") " << gfx::describe(f.g.GetSurface().pixel(r.L + x, r.T + y))
                << " want " << gfx::describe(want);
        }
}

TEST(GraphicsRedraw, ShorterTextLeavesNoOldPixels)
{
    DemoFixture f;
    ITextControl* title = f.editor.title;
    // The text paints beyond its control's rectangle, so a redraw limited to that rectangle would
    // differ from the full render.
    title->SetTextFromPlug("A MUCH LONGER TITLE THAN BEFORE, RUNNING FAR BEYOND ITS OWN RECTANGLE'S WIDTH OF TWELVE "
                           "HUNDRED PIXELS SO THAT IT PAINTS OUTSIDE");
    f.g.tick();
    EXPECT_TRUE(gfx::sameSurface(f.g.GetSurface(), f.fullRender()));
    // Now the area the old text reached must be repainted too, although the new text no longer
    // touches it.
    title->SetTextFromPlug("SHORT");
    f.g.tick();
    EXPECT_TRUE(gfx::sameSurface(f.g.GetSurface(), f.fullRender()));
}

TEST(EditorRender, SavedPictureReadsBackAsTheSurface)
{
    DemoFixture f;
    TempDir dir;
    const std::string path = dir.file("editor.png");
    ASSERT_TRUE(f.g.SavePng(path));
    const std::optional<lice::Surface> read = lice::loadPng(path);
    // The optional is empty when the file cannot be read, so this must stop the test before the
    // value is used.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width(), 1260);
    EXPECT_EQ(read->height(), 835);
    EXPECT_TRUE(gfx::sameSurface(*read, f.g.GetSurface()));
}

TEST(EditorRender, KnobAreaIsTheFrameOfItsValue)
{
    DemoFixture f;
    IKnobMultiControl* knob = f.editor.knob;
    const IRECT r = knob->GetRECT();
    ASSERT_EQ(r, IRECT(100, 100, 140, 140));
    knob->Hide(true);
    const lice::Surface beneath = f.fullRender();
    knob->Hide(false);

    // 0.25 from the parameter's default; frame round(0.25 x 127) + 1 = 33.
    EXPECT_DOUBLE_EQ(knob->GetValue(), 0.25);
    f.g.tick();
    // Rows above the text over the knob's lower edge.
    int opaque = 0;
    // Stops two rows above the text, which is drawn over the lower part of the knob and would
    // change the pixels there.
    for (int y = 0; y < demo::Layout::kKnobText.T - r.T - 2; ++y)
        for (int x = 0; x < r.W(); ++x) {
            const lice::Color frame = gfx::framePixel(f.editor.knobBitmap, 33, x, y);
            const lice::Color got = f.g.GetSurface().pixel(r.L + x, r.T + y);
            if (frame.a == 255) {
                // Counted because the exact comparison runs for opaque pixels alone. If the frame
                // had hardly any, the loop would pass while proving little.
                ++opaque;
                ASSERT_EQ(got, frame) << "(" << x << ", " << y << ")";
            } else {
                // Translucent edge pixels mix with the panel beneath, so they are compared with
                // the computed blend and allowed one step of rounding.
                ASSERT_TRUE(gfx::near(got, gfx::over(frame, beneath.pixel(r.L + x, r.T + y)), 1))
                    << "(" << x << ", " << y << ")";
            }
        }
    EXPECT_GT(opaque, 400) << "the knob's face is opaque";
}

TEST(EditorRender, PartialRedrawsEqualAFullRender)
{
    DemoFixture f;
    // The fixed seed repeats the same sequence in each run, so the step named in a failure can be
    // reached again.
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Ranges from no text to one that spills over its rectangle, so growing, shrinking and
    // vanishing texts follow one another.
    const std::vector<std::string> texts = {"", "SHORT", "A MEDIUM LABEL", "A LONGER LABEL THAT SPILLS OVER\nTWO LINES"};
    for (int step = 0; step < 40; ++step) {
        // The remainder runs from 0 to 6, and 6 falls to the default branch that moves the fader.
        switch (random() % 7) {
        case 0: f.plug.SetParameterFromGUI(demo::kDrive, unit(random)); break;
        case 1: f.g.SetParameterFromPlug(demo::kCutoff, unit(random), true); break;
        case 2: f.editor.knobText->SetTextFromPlug(texts[random() % texts.size()].c_str()); break;
        case 3: f.editor.title->SetTextFromPlug(texts[random() % texts.size()].c_str()); break;
        case 4: f.editor.powerSwitch->Hide(!f.editor.powerSwitch->IsHidden()); break;
        case 5: f.editor.knob->GrayOut(!f.editor.knob->IsGrayed()); break;
        default: f.editor.fader->SetValueFromPlug(unit(random)); break;
        }
        // Case 0 sets the drive through the plug-in, so its value is handed to the editor here
        // before the tick.
        f.g.SetParameterFromPlug(demo::kDrive, f.plug.GetParam(demo::kDrive)->GetNormalized(), true);
        f.g.tick();
        // Compared after each step, so an error shows at the change that caused it and cannot be
        // painted over by a later one.
        ASSERT_TRUE(gfx::sameSurface(f.g.GetSurface(), f.fullRender())) << "after step " << step;
    }
}
