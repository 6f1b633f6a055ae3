/*
 * Renders the scope display offscreen and checks single pixels, whole surfaces and the zoom calls
 * it makes. The tests fill a ring of points, choose traces and a draw mode, render, and compare
 * with a picture taken without the display or without its traces. Two lanes are drawn, with 0 at
 * rows 245 and 545 and a full swing of 150 rows, so most expected rows follow from centre - value
 * * 150. Columns start at x = 130 with the oldest point. Some tests use a recording controller,
 * others a real plug-in, to follow the wheel and the trace buttons further.
 */
#include "ScopeRig.h"

#include "ZorbVexor.h"
#include "ZorbVexorScopeControls.h"
#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace scope;
using gfx::describe;
using Kraxwerke::eKxScopeWaveformType;

namespace {

// Every pixel of the surfaces equal, except where `skip` says.
template <class Skip>::testing::AssertionResult sameExcept(const lice::Surface& a, const lice::Surface& b, Skip skip)
{
    // Both surfaces are flushed before their rows are read directly. The loops run over the size
    // of a, so b has to be at least as large.
    a.flush();
    b.flush();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!skip(x, y) && a.row(y)[x] != b.row(y)[x])
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << describe(a.pixel(x, y))
                                                     << ", was " << describe(b.pixel(x, y));
    return ::testing::AssertionSuccess();
}

// Both ends are inclusive, as the centre lines cover the first and the last inner column.
bool onCentreLine(int x, int y)
{
    return (y == kUpperCentre || y == kLowerCentre) && x >= kInner.L && x <= kInner.R;
}

struct WaveDrawer : ::testing::Test {
    DrawerRig rig;
    // Bound to the rig's drawer, so it must stay declared after rig, which is constructed first.
    IKxWaveDrawer& drawer = *rig.drawer;
};

} // namespace

// Pins the geometry on which the literal pixel coordinates of the other tests depend. If the
// picture or the margins change, this test tells why the rest fail.
TEST_F(WaveDrawer, LanesOfTheRealPicture)
{
    EXPECT_EQ(drawer.GetRECT(), IRECT(125, 90, 1135, 700));
    EXPECT_EQ(drawer.GetInnerRECT(), kInner);
    EXPECT_EQ(drawer.GetUpperCentre(), kUpperCentre);
    EXPECT_EQ(drawer.GetLowerCentre(), kLowerCentre);
    EXPECT_EQ(drawer.GetScale(), kScale);
}

TEST_F(WaveDrawer, WithEveryTraceOffOnlyTheCentreLinesRemain)
{
    // Values away from 0 make a trace that was left on visible: 0.7 would lie at row 245 - 105 =
    // 140, well off the centre lines.
    rig.fillPoints(outputPoint(0.7, -0.3));
    onlyTraces(drawer, {});
    const lice::Surface beneath = rig.render(false);
    const lice::Surface drawn = rig.render();
    EXPECT_TRUE(sameExcept(drawn, beneath, onCentreLine));
    const lice::Color white = rgb(255, 255, 255);
    for (int y : {kUpperCentre, kLowerCentre})
        for (int x = kInner.L; x <= kInner.R; ++x) {
            // The expected colour is blended from the pixel beneath, since the background picture
            // is not uniform. A difference of 1 is allowed for rounding.
            const lice::Color expected = gfx::over({255, 255, 255, 127}, beneath.pixel(x, y), 0.5);
            ASSERT_TRUE(gfx::near(drawn.pixel(x, y), expected, 1))
                << "(" << x << ", " << y << ") " << describe(drawn.pixel(x, y)) << " against " << describe(expected);
            ASSERT_NE(drawn.pixel(x, y), white);
        }
}

TEST_F(WaveDrawer, AnEmptyRingDrawsTheCentreLinesOnly)
{
    onlyTraces(drawer, {});
    const lice::Surface linesOnly = rig.render();
    // The ring now holds no points at all, so a position taken modulo its capacity would divide by
    // zero. With all traces on, each mode must still give the same picture as with none.
    rig.ring.reset(0, VisSample{});
    for (int mode : {0, 1, 2}) {
        allTraces(drawer);
        setMode(drawer, mode);
        EXPECT_TRUE(gfx::sameSurface(rig.render(), linesOnly)) << "mode " << mode;
    }
}

namespace {

// One pixel after a frame: a colour, or what lay beneath the display.
struct Probe {
    int x, y;
    std::optional<lice::Color> colour; // none: unchanged
};

// The point is repeated through the whole ring, so each trace is a flat line and column 600 can
// stand for any column away from the ends.
struct PixelCase {
    const char* name;
    std::vector<eKxScopeWaveformType> traces;
    int mode;
    VisSample point;
    std::vector<Probe> probes;
};

VisSample modulationPoint(double lfo1, double env1 = 0.0, double env2 = 0.0)
{
    VisSample p;
    p.modulation1 = lfo1;
    p.envelope1 = env1;
    p.envelope2 = env2;
    return p;
}

// The same value in the LFO and both outputs puts the traces on top of each other, so the pixel
// shows which was drawn last.
VisSample lfoAndOutput(double v)
{
    VisSample p = outputPoint(v, v);
    p.modulation1 = v;
    return p;
}

const lice::Color kLfo1 = rgb(0, 100, 255);
// Expected for the fill under the half-filled output and for the filled envelope.
const lice::Color kGray = rgb(127, 127, 127);

const PixelCase kPixelCases[] = {
    {"lane edges",
     {Kraxwerke::kKxScopeWaveOutput},
     0,
     outputPoint(1.0, -1.0),
     {{600, 95, kOutputWhite}, {600, 94, {}}, {600, 96, {}}, {600, 695, kOutputWhite}, {600, 694, {}}, {600, 696, {}}}},
    {"beyond +-1",
     {Kraxwerke::kKxScopeWaveOutput},
     0,
     outputPoint(5.0, -5.0),
     {{600, 95, kOutputWhite}, {600, 94, {}}, {600, 695, kOutputWhite}, {600, 696, {}}}},
    {"half filled",
     {Kraxwerke::kKxScopeWaveOutput},
     1,
     outputPoint(0.5, 0.0),
     {{600, 200, kGray}, {600, 244, kGray}, {600, 170, kOutputWhite}, {600, 169, {}}}},
    {"filled, mirrored",
     {Kraxwerke::kKxScopeWaveLfo1},
     2,
     modulationPoint(0.5),
     {{600, 300, kLfo1}, {600, 170, kLfo1}, {600, 320, kLfo1}, {600, 169, {}}, {600, 321, {}}, {600, 600, kLfo1}}},
    {"filled, one-sided",
     {Kraxwerke::kKxScopeWaveVolumeEnvelope},
     2,
     modulationPoint(0.0, 0.5),
     {{600, 200, kGray}, {600, 170, kGray}, {600, 300, {}}, {600, 500, kGray}, {600, 600, {}}}},
    {"draw order",
     {Kraxwerke::kKxScopeWaveLfo1, Kraxwerke::kKxScopeWaveOutput},
     2,
     lfoAndOutput(0.5),
     {{600, 200, kOutputWhite}, {600, 300, kOutputWhite}}},
};

} // namespace

TEST_F(WaveDrawer, PixelsOfEachStyle)
{
    // Taken without the display, so a probe with no colour must stay off rows 245 and 545, where
    // the centre lines change the pixels in every mode.
    const lice::Surface beneath = rig.render(false);
    for (const PixelCase& c : kPixelCases) {
        SCOPED_TRACE(c.name);
        rig.fillPoints(c.point);
        // Clears the previous case's traces before this case's are added.
        onlyTraces(drawer, {});
        for (eKxScopeWaveformType type : c.traces)
            drawer.setTraceOn(type, true);
        setMode(drawer, c.mode);
        const lice::Surface drawn = rig.render();
        for (const Probe& p : c.probes)
            EXPECT_EQ(drawn.pixel(p.x, p.y), p.colour.value_or(beneath.pixel(p.x, p.y)))
                << "(" << p.x << ", " << p.y << ") " << describe(drawn.pixel(p.x, p.y));
    }
}

TEST_F(WaveDrawer, ClearedPointsAreDimExceptTheHalfFilledOutline)
{
    onlyTraces(drawer, {});
    const lice::Surface linesOnly = rig.render();
    // The values stay at their defaults, so the trace lies on the centre lines and the expected
    // colours are blended over those.
    VisSample cleared;
    cleared.cleared = true;
    rig.fillPoints(cleared);
    onlyTraces(drawer, {Kraxwerke::kKxScopeWaveOutput});
    for (int mode : {0, 1, 2}) {
        setMode(drawer, mode);
        const lice::Surface drawn = rig.render();
        for (int y : {kUpperCentre, kLowerCentre}) {
            const lice::Color got = drawn.pixel(600, y);
            // Only mode 1 keeps the outline at its full colour, which replaces the pixel and is
            // compared exactly. The dim colour of modes 0 and 2 is translucent and may be off by
            // 1.
            const lice::Color expected =
                mode == 1 ? kOutputWhite : gfx::over({63, 63, 63, 127}, linesOnly.pixel(600, y));
            EXPECT_TRUE(gfx::near(got, expected, mode == 1 ? 0 : 1)) << "mode " << mode << ": " << describe(got);
        }
        // One row above the centre nothing changes, so cleared points leave no fill behind.
        EXPECT_EQ(drawn.pixel(600, kUpperCentre - 1), linesOnly.pixel(600, kUpperCentre - 1));
    }
}

TEST_F(WaveDrawer, OldestPointOnTheLeftNewestOnTheRight)
{
    // Only the last push is 1.0, so the newest point can be told from all others. With 1000
    // positions and 500 pushes it sits at position 499, and the oldest at 500.
    for (int i = 0; i < 500; ++i)
        rig.ring.push(outputPoint(i == 499 ? 1.0 : 0.0, 0.0));
    ASSERT_EQ(rig.ring.writeIndex(), 500);
    onlyTraces(drawer, {Kraxwerke::kKxScopeWaveOutput});
    setMode(drawer, 0);
    // Switches the traces off for a reference picture and puts the output back on before the real
    // rendering.
    const lice::Surface linesOnly = [&] {
        onlyTraces(drawer, {});
        lice::Surface s = rig.render();
        onlyTraces(drawer, {Kraxwerke::kKxScopeWaveOutput});
        return s;
    }();
    const lice::Surface drawn = rig.render();
    // The newest point is column 999, x = 130 + 999 = 1129. The jump from 0 to 1.0 is drawn wholly
    // in that column, from row 245 up to 95.
    for (int y = 95; y <= 245; ++y)
        ASSERT_EQ(drawn.pixel(1129, y), kOutputWhite) << "row " << y;
    EXPECT_EQ(drawn.pixel(1129, 94), linesOnly.pixel(1129, 94));
    EXPECT_EQ(drawn.pixel(1129, 246), linesOnly.pixel(1129, 246));
    EXPECT_EQ(drawn.pixel(1128, 245), kOutputWhite);
    // The column before holds a 0, so apart from the centre row it must look as it does without
    // traces.
    for (int y = 95; y < 245; ++y)
        ASSERT_EQ(drawn.pixel(1128, y), linesOnly.pixel(1128, y)) << "row " << y;
    // The first segment starts at the oldest point, not at the centre.
    EXPECT_EQ(drawn.pixel(131, 245), kOutputWhite);
    EXPECT_EQ(drawn.pixel(131, 244), linesOnly.pixel(131, 244));
}

TEST_F(WaveDrawer, FirstSegmentStartsAtTheOldestValue)
{
    rig.fillPoints(outputPoint(1.0, 1.0));
    onlyTraces(drawer, {Kraxwerke::kKxScopeWaveOutput});
    setMode(drawer, 0);
    const lice::Surface drawn = rig.render();
    // A line rising from the centre would light column 1 below the top row.
    EXPECT_EQ(drawn.pixel(131, 95), kOutputWhite);
    EXPECT_NE(drawn.pixel(131, 96), kOutputWhite);
    EXPECT_NE(drawn.pixel(131, 200), kOutputWhite);
}

TEST_F(WaveDrawer, IndexWalkWrapsIn16Bits)
{
    // 65530 points written: the newest (position 529) comes where the
    // 16-bit walk puts it, column 535, not at the right end.
    for (int i = 0; i < 65530; ++i)
        rig.ring.push(outputPoint(i == 65529 ? 1.0 : 0.0, 0.0));
    // Column c reads index (65530 + c) mod 65536, then takes it modulo 1000. Columns 0 to 5 read
    // positions 530 to 535, and column 6 has wrapped to index 0 and reads position 0. From there
    // column 535 reaches index 529, where the last push, number 65529, was stored.
    ASSERT_EQ(rig.ring.writeIndex(), 65530);
    onlyTraces(drawer, {Kraxwerke::kKxScopeWaveOutput});
    setMode(drawer, 0);
    const lice::Surface drawn = rig.render();
    EXPECT_EQ(drawn.pixel(kInner.L + 535, 95), kOutputWhite);
    // The rise from the centre fills the column, so row 200 is lit as well as the top row.
    EXPECT_EQ(drawn.pixel(kInner.L + 535, 200), kOutputWhite);
    // Column 536 falls back from it to the centre.
    for (int column = 1; column < kCapacity; ++column) {
        if (column != 535 && column != 536) {
            ASSERT_NE(drawn.pixel(kInner.L + column, 200), kOutputWhite) << "column " << column;
        }
    }
}

TEST_F(WaveDrawer, NeverPaintsOutsideItsRectangle)
{
    // A picture far narrower than the ring is long, once inside the editor
    // and once at its right edge, with every trace at full swing.
    for (const auto& [x, y] : {std::pair{100, 100}, std::pair{1100, 700}}) {
        SCOPED_TRACE(x);
        DrawerRig edge;
        IBitmap narrow;
        narrow.W = 300;
        narrow.H = 100;
        auto* small = new IKxWaveDrawer(&edge.plug, &edge.controller, edge.ring, x, y, &narrow);
        edge.g.AttachControl(small);
        // Hides the rig's full-size display, which would otherwise draw the same ring outside the
        // small rectangle.
        edge.drawer->Hide(true);
        for (int i = 0; i < kCapacity; ++i) {
            // Alternating between the two limits makes each segment cross the whole lane, the most
            // likely way to paint past an edge.
            const double v = i % 2 ? 1.0 : -1.0;
            VisSample p = outputPoint(v, -v);
            p.modulation1 = p.modulation2 = p.modulation3 = p.envelope1 = p.envelope2 = v;
            edge.ring.push(p);
        }
        // Hidden for one rendering to get the picture beneath, then shown again. Everything
        // outside its rectangle must match that picture.
        small->Hide(true);
        lice::Surface beneath;
        edge.g.RenderAllTo(beneath);
        small->Hide(false);
        const IRECT inside = small->GetRECT();
        for (int mode : {0, 1, 2}) {
            allTraces(*small);
            setMode(*small, mode);
            lice::Surface drawn;
            edge.g.RenderAllTo(drawn);
            EXPECT_TRUE(sameExcept(drawn, beneath, [&](int px, int py) { return inside.Contains(px, py); }))
                << "mode " << mode;
            // Guards against a control that passes by painting nothing at all.
            EXPECT_NE(drawn.pixel(x + 100, y + 20), beneath.pixel(x + 100, y + 20)) << "mode " << mode;
        }
        // The live redraw too, with the whole editor being redrawn around it.
        edge.g.SetAreaDirty(IRECT(0, 0, demo::kWidth, demo::kHeight));
        small->SetDirty(false);
        edge.g.tick();
        EXPECT_TRUE(sameExcept(edge.g.GetSurface(), beneath, [&](int px, int py) { return inside.Contains(px, py); }));
    }
}

TEST_F(WaveDrawer, RealPictureReachesTheLastColumnAndTheLowerEdge)
{
    // The lower lane's -1 lies on the inner rectangle's bottom edge, which
    // the control still covers.
    for (int i = 0; i < kCapacity; ++i)
        rig.ring.push(outputPoint(0.0, -1.0));
    onlyTraces(drawer, {Kraxwerke::kKxScopeWaveOutput});
    setMode(drawer, 0);
    const lice::Surface drawn = rig.render();
    // The second output value drives the lower lane: -1 lies at 545 + 150 = 695. Columns 1 and 999
    // are both reached, and x = 1130, one past the last, stays free.
    EXPECT_EQ(drawn.pixel(1129, 695), kOutputWhite);
    EXPECT_EQ(drawn.pixel(131, 695), kOutputWhite);
    EXPECT_NE(drawn.pixel(1130, 695), kOutputWhite);
}

TEST_F(WaveDrawer, WheelZoomsThePlugIn)
{
    struct Case {
        int d;
        std::pair<bool, double> call;
        const char* text;
    };
    // The window never sends a step of 0, so each case calls the handler.
    for (const Case& c :
         {Case{1, {true, 1.0}, "110 %"}, Case{-2, {false, 2.0}, "80 %"}, Case{0, {false, 0.0}, "100 %"}}) {
        SCOPED_TRACE(c.d);
        DrawerRig recording;
        recording.drawer->OnMouseWheel(600, 400, IMouseMod(), c.d);
        EXPECT_EQ(recording.controller.zooms, (std::vector<std::pair<bool, double>>{c.call}));

        PlugDrawerRig withPlug;
        // The placeholder proves that the handler writes the text even for a step of 0, where the
        // zoom itself stays at 100 %.
        withPlug.zoomText->SetTextFromPlug("-");
        withPlug.drawer->OnMouseWheel(600, 400, IMouseMod(), c.d);
        EXPECT_EQ(withPlug.zoomText->GetText(), c.text);
    }
}

TEST_F(WaveDrawer, TakesTheWheelOverTheDisplay)
{
    rig.g.OnMouseWheel(600, 400, IMouseMod(), 3);
    // This point lies past the inner rectangle but still within the control, so the margin takes
    // the wheel too.
    rig.g.OnMouseWheel(kInner.R + 2, kInner.B + 2, IMouseMod(), -1);
    EXPECT_EQ(rig.controller.zooms, (std::vector<std::pair<bool, double>>{{true, 3.0}, {false, 1.0}}));
}

TEST_F(WaveDrawer, VolumeEnvelopeButtonShowsEnvelopeOneAndFilterButtonEnvelopeTwo)
{
    // Type 4 is the volume envelope, though its switch comes second.
    Kraxwerke::CircularBuffer<VisSample> ring(1024);
    // Envelope one is 0.5 and envelope two 0, so in filled mode only envelope one reaches row 200:
    // its fill covers rows 170 to 245.
    ring.reset(kCapacity, modulationPoint(0.0, 0.5, 0.0));
    PlugDrawerRig withPlug(&ring);
    const IBitmap onOff = withPlug.g.LoadIBitmap(1036, demo::image("buttons/volume_env_on_off.png").c_str(), 2);
    auto* volume =
        new IKxScopeWaveSelectionButton(withPlug.plug.get(), 300, 710, &onOff, Kraxwerke::kKxScopeWaveVolumeEnvelope);
    auto* filter =
        new IKxScopeWaveSelectionButton(withPlug.plug.get(), 400, 710, &onOff, Kraxwerke::kKxScopeWaveFilterEnvelope);
    withPlug.g.AttachControl(volume);
    withPlug.g.AttachControl(filter);
    onlyTraces(*withPlug.drawer, {});
    setMode(*withPlug.drawer, 2);
    // Rendered with the centre lines but no traces, as the reference for the last check.
    const lice::Surface beneath = withPlug.render();

    withPlug.click(*volume);
    EXPECT_EQ(withPlug.render().pixel(600, 200), kGray);

    withPlug.click(*volume);
    withPlug.click(*filter);
    // Both states are asserted first, since an unchanged pixel would prove nothing if the filter
    // trace were off.
    ASSERT_TRUE(withPlug.drawer->isTraceOn(Kraxwerke::kKxScopeWaveFilterEnvelope));
    ASSERT_FALSE(withPlug.drawer->isTraceOn(Kraxwerke::kKxScopeWaveVolumeEnvelope));
    EXPECT_EQ(withPlug.render().pixel(600, 200), beneath.pixel(600, 200));
}
