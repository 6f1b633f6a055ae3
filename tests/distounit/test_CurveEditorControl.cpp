// The curve editor control: drawing with the mouse, the idle take, the two
// curves and the highlight.

#include "CurveRig.h"

#include "Surface.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Kraxwerke;

namespace {

// Each test gets its own rig, so edits, focus and menu answers do not carry over between tests.
class CurveEditorControl : public testing::Test {
protected:
    IRECT area() { return rig.editor().getCurveArea(); }
    int column(int i) { return area().L + i; }
    // The value a pointer at row y stores.
    double valueAt(int y) { return (static_cast<double>(y - area().T) / (area().B - area().T) - 0.5) * 2.0; }

    CurveRig rig;
};

} // namespace

TEST_F(CurveEditorControl, Geometry)
{
    // The editor is 142 pixels square with a margin of 7 around a 128-pixel area, one column per
    // point. The preview has a margin of 5, leaving 120 by 52. Both scales are half the area's
    // height: 64 and 26.
    EXPECT_EQ(rig.editor().GetRECT(), IRECT(871, 385, 1013, 527));
    EXPECT_EQ(area(), IRECT(878, 392, 1006, 520));
    EXPECT_EQ(rig.editor().getEntryCount(), 128);
    EXPECT_EQ(rig.editor().getScale(), 64.0);
    EXPECT_EQ(rig.editor().getCenterOffset(), 64.0);
    EXPECT_EQ(rig.preview().GetRECT(), IRECT(690, 385, 820, 447));
    EXPECT_EQ(rig.preview().getCurveArea(), IRECT(695, 390, 815, 442));
    EXPECT_EQ(rig.preview().getEntryCount(), 120);
    EXPECT_EQ(rig.preview().getScale(), 26.0);
}

TEST_F(CurveEditorControl, PressStoresThePointUnderThePointer)
{
    rig.click(column(10), area().T);
    EXPECT_EQ(rig.editor().getPoint(10), -1.0) << "top: curve +1";
    // Row B is one past the area but still inside the control's margin, so the press arrives and
    // gives exactly 1.0.
    rig.click(column(10), area().B);
    EXPECT_EQ(rig.editor().getPoint(10), 1.0) << "bottom: curve -1";
    rig.click(column(40), area().T + 32);
    // Row 32 of 128 is (0.25 - 0.5) · 2 = -0.5.
    EXPECT_EQ(rig.editor().getPoint(40), -0.5);
}

TEST_F(CurveEditorControl, DragBeyondTheAreaIsReadLimited)
{
    rig.press(column(29), area().T + 10);
    rig.drag(column(30), area().T - 5);
    // The point is stored without a limit: (-5 / 128 - 0.5) · 2 = -1.078125. Only reading it as a
    // curve value brings it back to -1.
    EXPECT_EQ(rig.editor().getPoint(30), -1.078125);
    EXPECT_EQ(rig.editor().getCurveValue(30.0 / 128), -1.0);
    rig.release(column(30), area().T - 5);
}

TEST_F(CurveEditorControl, DragEdits)
{
    // A one-column step sets the point reached and mixes both neighbours. A three-column jump sets
    // the point reached and up to three more ahead in the same direction, and mixes only the one
    // behind. Runs stop at the ends of the points: 5 to 2 sets 2, 1, 0, and 124 to 127 sets just
    // 127.
    const struct {
        const char* name;
        int from, to;
        std::vector<int> runs; // set to the value
        std::vector<int> mixed; // 0.7 v + 0.3 old
    } rows[] = {
        { "slow drag", 19, 20, { 20 }, { 19, 21 } },
        { "fast right", 7, 10, { 10, 11, 12, 13 }, { 9 } },
        { "fast left", 5, 2, { 2, 1, 0 }, { 3 } },
        { "fast right at the end", 124, 127, { 127 }, { 126 } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        rig.press(column(row.from), area().T + 100);
        // Taken after the press, which already stored a value at the starting column; otherwise
        // that change would be blamed on the drag.
        const std::vector<double> old = rig.points(rig.editor());
        const int y = area().T + 20;
        const double v = valueAt(y);
        rig.drag(column(row.to), y);
        rig.release(column(row.to), y);
        const std::vector<double> now = rig.points(rig.editor());
        std::vector<bool> expectChange(128, false);
        for (int i : row.runs) {
            EXPECT_EQ(now[i], v) << i;
            expectChange[i] = true;
        }
        for (int i : row.mixed) {
            // In the slow drag, point 19 holds 0.5625 from the press and v is -0.6875, so it
            // becomes -0.48125 + 0.16875 = -0.3125.
            EXPECT_DOUBLE_EQ(now[i], 0.7 * v + 0.3 * old[i]) << i;
            expectChange[i] = true;
        }
        for (int i = 0; i < 128; ++i)
            if (!expectChange[i]) {
                // Columns the pointer jumped over keep their old values too, such as point 8 on
                // the way from 7 to 10.
                EXPECT_EQ(now[i], old[i]) << i;
            }
    }
}

TEST_F(CurveEditorControl, OutsideThePointsOnlyMarks)
{
    // Both columns lie in the control's margin but map to -1 and 128, just outside the 128 points.
    for (const int x : { area().L - 1, area().L + 128 }) {
        const std::vector<double> before = rig.points(rig.editor());
        // Flags are cleared first in each round, so the ones checked below come from this press.
        rig.editor().takeChanged();
        rig.editor().SetClean();
        rig.preview().SetClean();
        rig.press(x, area().T + 10);
        EXPECT_EQ(rig.points(rig.editor()), before) << x;
        EXPECT_TRUE(rig.editor().isChanged()) << x;
        EXPECT_TRUE(rig.editor().IsDirty()) << x;
        EXPECT_TRUE(rig.preview().IsDirty()) << "the linked control, " << x;
        rig.release(x, area().T + 10);
    }
}

TEST_F(CurveEditorControl, RightButtonOpensTheMenuOnly)
{
    const std::vector<double> before = rig.points(rig.editor());
    // The answer is set up before the click, since the menu asks for it while the click is being
    // handled.
    rig.platform().dismissMenu();
    rig.click(column(10), area().T, IMouseMod(false, true));
    ASSERT_EQ(rig.platform().calls(HeadlessPlatform::CallKind::Menu).size(), 1u);
    EXPECT_EQ(rig.platform().calls(HeadlessPlatform::CallKind::Menu)[0].rect, area());
    EXPECT_EQ(rig.points(rig.editor()), before);
    EXPECT_FALSE(rig.editor().isChanged());
}

TEST_F(CurveEditorControl, PressResetsTheFocus)
{
    // Focus 1 makes the other curve the bright one; a press has to bring the edited curve back to
    // the front.
    rig.editor().setFocus(1);
    rig.click(column(50), area().T + 50);
    EXPECT_EQ(rig.editor().getFocus(), 0);
}

TEST_F(CurveEditorControl, IdleDrawTakesTheEdit)
{
    std::vector<double> curve = rig.displayCurve();
    rig.click(column(60), area().T);
    ASSERT_TRUE(rig.editor().isChanged());
    // The plug-in is not active here, so no block will take the edit and the idle tick does it
    // instead.
    rig.tick();
    EXPECT_FALSE(rig.editor().isChanged());
    // The change peaks at column 60's place of the engine's curve.
    const std::vector<double> taken = rig.displayCurve();
    // Turns the old curve into the difference. The stroke pulls the curve up to +1, so the largest
    // positive entry marks its place.
    for (std::size_t k = 0; k < curve.size(); ++k)
        curve[k] = taken[k] - curve[k];
    const auto peak = std::max_element(curve.begin(), curve.end());
    // 128 points are spread over 512 entries, end on end: 511 · 60 / 127 = 241.4, hence the
    // tolerance of one entry.
    EXPECT_NEAR(static_cast<double>(peak - curve.begin()), 511.0 * 60 / 127, 1.0);
    EXPECT_GT(taken[static_cast<std::size_t>(peak - curve.begin())], 0.95);
    EXPECT_EQ(rig.audioCurve(), rig.displayCurve());
}

TEST_F(CurveEditorControl, DrawWhilePlayingLeavesTheEditForTheBlock)
{
    const std::vector<double> before = rig.displayCurve();
    // Once active, taking the edit is left to the audio block. No block is run here, so the edit
    // must still be waiting after the tick.
    rig.plug().OnActivate(true);
    rig.click(column(60), area().T);
    rig.tick();
    EXPECT_TRUE(rig.editor().isChanged());
    EXPECT_EQ(rig.displayCurve(), before);
}

TEST_F(CurveEditorControl, CurvesAreDrawnFromTheArrays)
{
    ZorbVexor& p = rig.plug();
    const auto fill = [](double* a, int n, double v) {
        for (int i = 0; i < n; ++i)
            a[i] = v;
    };
    // These arrays hold curve values, positive upwards, unlike the stored points. With centre and
    // scale both 64, -0.5 is drawn at row 64 + 32 = 96 and 0.5 at row 32.
    fill(Access::distoCurveGuiArray(p), 128, -0.5);
    fill(Access::dynShaperCurveGuiArray(p), 128, 0.5);
    // Draws the whole window anew on each call, so a focus change shows up without waiting for a
    // tick.
    const auto greyAt = [&](int x, int y) {
        lice::Surface s;
        rig.graphics().RenderAllTo(s);
        const lice::Color c = s.pixel(x, y);
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.g, c.b);
        return static_cast<int>(c.r);
    };
    const int x = area().L + 64;
    rig.editor().setFocus(0);
    EXPECT_EQ(greyAt(x, area().T + 96), 254) << "the bright curve";
    EXPECT_EQ(greyAt(x, area().T + 32), 77) << "the dim curve";
    rig.editor().setFocus(1);
    EXPECT_EQ(greyAt(x, area().T + 96), 77);
    EXPECT_EQ(greyAt(x, area().T + 32), 254);
}

TEST_F(CurveEditorControl, HighlightOnTheEditorOnly)
{
    lice::Surface plain;
    // Drawn before the pointer moves, as the reference for both the editor and the preview.
    rig.graphics().RenderAllTo(plain);
    // An empty pixel of the area, away from the curves.
    const int x = area().L + 10, y = area().T + 3;
    const IRECT frame(871, 385, 1012, 526);

    rig.graphics().OnMouseOver(x, y, IMouseMod());
    lice::Surface hovered;
    rig.graphics().RenderAllTo(hovered);
    const lice::Color before = plain.pixel(x, y);
    const lice::Color after = hovered.pixel(x, y);
    // The highlight is blended in at a quarter of its colour's own alpha; the check below allows
    // one step for rounding to whole colour values.
    const double a = COLOR_KX_HIGHLIGHT.A / 255.0 * 0.25;
    EXPECT_NEAR(after.r, COLOR_KX_HIGHLIGHT.R * a + before.r * (1 - a), 1.0);
    EXPECT_NE(hovered.pixel(frame.L + 20, frame.T), plain.pixel(frame.L + 20, frame.T)) << "the frame";

    const IRECT preview = rig.preview().GetRECT();
    rig.graphics().OnMouseOver(preview.L + 10, preview.T + 3, IMouseMod());
    lice::Surface overPreview;
    rig.graphics().RenderAllTo(overPreview);
    // The preview is compared pixel by pixel, since neither a fill nor a frame may appear while
    // the pointer is over it.
    for (int yy = preview.T; yy < preview.B; ++yy)
        for (int xx = preview.L; xx < preview.R; ++xx)
            ASSERT_EQ(overPreview.pixel(xx, yy), plain.pixel(xx, yy)) << xx << ", " << yy;
}

TEST_F(CurveEditorControl, LowPictureEditsNothing)
{
    // Only 10 rows high: the editor's margin of 7 at top and bottom would leave 10 - 14 = -4 rows,
    // so no pointer row can be turned into a value.
    auto surface = std::make_shared<lice::Surface>(142, 10);
    surface->fill({ 40, 40, 40, 255 });
    const IBitmap low(lice::Bitmap(surface, 1), 1);
    double bright[128] = {}, dim[128] = {};
    ZorbVexor& p = rig.plug();
    auto* control = new IKxDistortionCurveEditor(&p, &p, bright, dim, 128, 100, 100, &low);
    rig.graphics().AttachControl(control);
    const std::vector<double> before = rig.points(*control);
    // The control sits at 100, 100, so these events do land on it and are not simply missed.
    rig.click(110, 105);
    rig.press(112, 104);
    rig.drag(115, 103);
    rig.release(115, 103);
    EXPECT_EQ(rig.points(*control), before);
    lice::Surface s;
    rig.graphics().RenderAllTo(s);
    EXPECT_EQ(s.pixel(120, 105), (lice::Color { 40, 40, 40, 255 })) << "only the picture";
}

TEST_F(CurveEditorControl, StrokeOnThePreviewRetakesTheEditorsPoints)
{
    rig.click(column(30), area().T);
    rig.tick();
    // Both are read after the tick, when the curve already contains the edit. They are the state
    // that the preview's stroke must lead back to.
    const std::vector<double> editorPoints = rig.points(rig.editor());
    const std::vector<double> curve = rig.displayCurve();
    // Any later change of the engine's curve that the preview's take must undo.
    {
        std::lock_guard<std::recursive_mutex> lock(rig.plug().GetMutex());
        // One entry in each chain is moved away from what the editor's points give, so a take that
        // did nothing would be noticed.
        rig.display().setLutValue(300, 0.123);
        rig.audio().setLutValue(300, 0.123);
    }
    const IRECT pv = rig.preview().getCurveArea();
    rig.press(pv.L + 10, pv.T + 5);
    rig.drag(pv.L + 11, pv.T + 6);
    rig.release(pv.L + 11, pv.T + 6);
    // The stroke leaves the editor's points alone and only marks the preview as changed.
    EXPECT_EQ(rig.points(rig.editor()), editorPoints);
    EXPECT_TRUE(rig.preview().isChanged());
    rig.tick();
    EXPECT_FALSE(rig.preview().isChanged());
    // Exact equality holds because the curve is worked out again from the same points, which wipes
    // out the 0.123.
    EXPECT_EQ(rig.displayCurve(), curve);
    EXPECT_EQ(rig.audioCurve(), curve);
}

TEST_F(CurveEditorControl, TextOverTheAreaLetsClicksThrough)
{
    // Under the "shaper mode" text, which takes no clicks.
    const int i = 950 - area().L;
    const double before = rig.editor().getPoint(i);
    rig.click(950, 515);
    // Column 950 is point 950 - 878 = 72, and row 515 gives (123 / 128 - 0.5) · 2 = 0.921875.
    EXPECT_EQ(rig.editor().getPoint(i), valueAt(515));
    // Shows that the click did the work, and that the point did not hold this value beforehand.
    EXPECT_NE(rig.editor().getPoint(i), before);
}
