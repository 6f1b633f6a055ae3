// The selector index, the curve displays, the level eyes and the level texts.

#include "GraphicsTestUtil.h"
#include "ProductControlsFixture.h"
#include "SelectorIndex.h"
#include "UiControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace pc;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

TEST(SelectorIndex, EveryValueGivesAnIndexInRange)
{
    // 0.49 * 42 is 20.58, which gives 21, so the index is rounded rather than cut. Values outside
    // 0..1 go to the nearer end, but infinity counts as no number and gives 0, while the finite
    // 1e300 gives 42.
    const struct {
        double x;
        int index;
    } rows[] = {
        {kNaN, 0}, {kInf, 0}, {-kInf, 0}, {-3.0, 0}, {0.49, 21}, {1.0, 42}, {7.5, 42}, {1e300, 42},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Kraxwerke::selectorIndex(row.x, 42.0), row.index) << row.x;
}

// ------------------------------------------------------------------ curves

namespace {

struct CurveProbe : BareEditor {
    // The curve gets a bare pointer into the vector and reads it again at later draws. The vector
    // must therefore outlive the drawing and must not be resized after this call.
    IKxCurve* curve(const IRECT& rect, std::vector<double>& points, bool shaded = false)
    {
        return attach(new IKxCurve(&plug, rect, points.data(), static_cast<int>(points.size()), shaded));
    }
    lice::Color at(int x, int y) const { return g.GetSurface().pixel(x, y); }
    // The white pixels of a row between x0 and x1 (exclusive).
    int whiteInRow(int y, int x0, int x1) const
    {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            n += isWhite(at(x, y));
        return n;
    }
    // Right and bottom edges are exclusive, as in whiteInRow.
    int whiteIn(const IRECT& r) const
    {
        int n = 0;
        for (int y = r.T; y < r.B; ++y)
            n += whiteInRow(y, r.L, r.R);
        return n;
    }
};

// 107 wide and 38 high, so 107 points give one point for each pixel column.
constexpr IRECT kOscRect{20, 20, 127, 58};

} // namespace

TEST(KxCurve, OscillatorDisplayScaleAndSpan)
{
    CurveProbe p;
    std::vector<double> points(107, 0.5);
    IKxCurve* curve = p.curve(kOscRect, points);
    // Scale and centre are both (38 - 1) / 2 = 18.5, which puts 1.0 on the first row and -1.0 on
    // the last row of the rectangle.
    EXPECT_EQ(curve->getScale(), 18.5);
    EXPECT_EQ(curve->getCenterOffset(), 18.5);
    p.g.RenderAll();
    // The value 0.5 lies at 20 + 18.5 - 0.5 * 18.5 = 29.25, so row 29.
    const int row = static_cast<int>(std::lround(29.25));
    EXPECT_EQ(p.whiteInRow(row, 20, 127), 107);
    EXPECT_FALSE(isWhite(p.at(127, row)));
    // Counting over the whole editor shows that the 107 pixels of that row are the only white
    // ones.
    EXPECT_EQ(p.whiteIn({0, 0, kWidth, kHeight}), 107) << "one straight row";
}

TEST(KxCurve, ValuesAreLimitedToTheRectangle)
{
    const struct {
        double value;
        // 1.0 lies at 20 + 18.5 - 18.5 = 20 and -1.0 at 20 + 18.5 + 18.5 = 57. The values of 3 and
        // -3 must stop on those same rows.
        int row;
    } rows[] = {{1.0, 20}, {-1.0, 57}, {3.0, 20}, {-3.0, 57}};
    for (const auto& r : rows) {
        // A new editor for each value keeps the line of the previous one out of the count.
        CurveProbe p;
        std::vector<double> points(107, r.value);
        p.curve(kOscRect, points);
        p.g.RenderAll();
        EXPECT_EQ(p.whiteInRow(r.row, 20, 127), 107) << r.value;
    }
}

TEST(KxCurve, EnvelopeZeroLiesOnTheRowBelowAndRedrawsClean)
{
    CurveProbe p;
    std::vector<double> points(142, 0.0);
    IKxCurve* curve = p.curve({88, 518, 230, 559}, points);
    // With scale and centre both 41, the value 0 lies at 518 + 41 = 559. That is the exclusive
    // bottom of the rectangle, one row below its last, so a redraw confined to the rectangle would
    // leave the old line standing.
    curve->setScale(41.0);
    curve->setCenterOffset(41.0);
    p.g.RenderAll();
    EXPECT_EQ(p.whiteInRow(559, 88, 230), 142);
    EXPECT_FALSE(isWhite(p.at(230, 559)));

    // The points are overwritten in place, which the curve cannot notice; it has to be marked
    // dirty for the tick to redraw it.
    std::fill(points.begin(), points.end(), 1.0);
    curve->SetDirty(false);
    p.g.tick();
    // Looks a few pixels past both ends, so that remains beside the rectangle would be found too.
    EXPECT_EQ(p.whiteInRow(559, 80, 240), 0) << "the old bottom line is left behind";
    EXPECT_EQ(p.whiteInRow(518, 88, 230), 142);
    lice::Surface full;
    p.g.RenderAllTo(full);
    // The picture after the partial redraw must equal one drawn from scratch.
    EXPECT_TRUE(gfx::sameSurface(p.g.GetSurface(), full));
}

TEST(KxCurve, TooFewPointsDrawNothingAndNaNDrawsAtZero)
{
    for (int n : {0, 1}) {
        CurveProbe p;
        std::vector<double> points(static_cast<size_t>(n), 0.5);
        // Built without the helper so that the empty case passes a real null pointer; data() of an
        // empty vector need not be null.
        p.attach(new IKxCurve(&p.plug, kOscRect, n ? points.data() : nullptr, n, false));
        p.g.RenderAll();
        EXPECT_EQ(p.whiteIn({0, 0, kWidth, kHeight}), 0) << n;
    }
    CurveProbe p;
    std::vector<double> points(107, 1.0);
    // The neighbours stay at 1.0 on row 20, so white at row 39 can only come from the line dipping
    // to the NaN point.
    points[50] = kNaN;
    p.curve(kOscRect, points);
    p.g.RenderAll();
    // Point 50 sits at x = 70; the value 0 at row round(20 + 18.5).
    EXPECT_TRUE(isWhite(p.at(70, 39)));
}

TEST(KxCurve, ShadingRisesToNearlyWhiteInTheMiddle)
{
    CurveProbe p;
    std::vector<double> points(142, 0.0);
    // Width 142 for 142 points: point k at x = 100 + k.
    p.curve({100, 100, 242, 140}, points, true);
    p.g.RenderAll();
    // The rectangle is 40 high, so the centre is (40 - 1) / 2 = 19.5 and the value 0 is rounded to
    // row 100 + 20 = 120.
    const int row = 100 + static_cast<int>(std::floor(19.5 + 0.5));
    EXPECT_EQ(p.at(100, row), (lice::Color{100, 100, 100, 255}));
    // The segment of c = 0.5 ends at point 72 and is the last to paint x = 171.
    EXPECT_EQ(p.at(171, row), (lice::Color{254, 254, 254, 255}));
}

TEST(KxCurve, AClickReachesTheSwitchBeneath)
{
    CurveProbe p;
    const IBitmap onOff = p.load("switches/KX_on_off_20px.png", 2);
    // Attached before the curve and so beneath it. The click at 35, 35 lies inside both, and the
    // switch must still get it and report exactly one change.
    ISwitchControl* power = p.attach(new ISwitchControl(&p.plug, 30, 30, demo::kPower, &onOff));
    std::vector<double> points(107, 0.0);
    p.curve(kOscRect, points);
    click(p.g, 35, 35);
    EXPECT_EQ(power->GetValue(), 1.0);
    EXPECT_EQ(p.plug.changes.size(), 1u);
}

// -------------------------------------------------------------------- eyes

class VuEye : public PlugSuite {
protected:
    // Levels that the follower publishes after one sample: with times of 0
    // it takes the input at once.
    static void setLevels(double left, double right)
    {
        Kraxwerke::EnvFollower& follower = Access::meterFollower(plug());
        follower.setTimes(0.0, 0.0);
        // The two scalars serve as channel buffers of one sample each.
        follower.process(&left, &right, 1);
    }
    static lice::Color rendered(int x, int y)
    {
        // Draws the whole editor into a surface of its own, so a new level shows without an eye
        // being marked dirty first.
        lice::Surface full;
        g().RenderAllTo(full);
        return full.pixel(x, y);
    }
};

TEST_F(VuEye, TheTrianglesRedFollowsTheLevel)
{
    const IRECT left{600, 700, 640, 730};
    const IRECT right{660, 700, 700, 730};
    // Taken before the eyes are attached. The triangles leave these upper inner corners free, so
    // the background must keep showing there at each level.
    const lice::Color outsideLeft = rendered(left.R - 3, left.T + 3);
    const lice::Color outsideRight = rendered(right.L + 3, right.T + 3);
    attach(new IKxVuEyeDrawer(&plug(), left, Access::meterFollower(plug()), true));
    attach(new IKxVuEyeDrawer(&plug(), right, Access::meterFollower(plug()), false));

    // Each eye shows its own channel.
    setLevels(1.0, 0.0);
    // Checks the follower first, so that a wrong pixel below points to the drawing and not to the
    // level.
    ASSERT_EQ(Access::meterFollower(plug()).getLeftLevel(), 1.0);
    EXPECT_EQ(rendered(left.L + 3, left.B - 3).r, 255);
    EXPECT_EQ(rendered(right.R - 3, right.B - 3).r, 0);

    // NaN last: a follower that took it keeps it.
    const struct {
        double level;
        // 0.5 * 255 is 127.5, which is cut to 127.
        int red;
    } rows[] = {{1.0, 255}, {0.5, 127}, {0.0, 0}, {kNaN, 0}};
    for (const auto& row : rows) {
        setLevels(row.level, row.level);
        EXPECT_EQ(rendered(left.L + 3, left.B - 3), (lice::Color{static_cast<uint8_t>(row.red), 0, 0, 255}))
            << row.level;
        EXPECT_EQ(rendered(right.R - 3, right.B - 3), (lice::Color{static_cast<uint8_t>(row.red), 0, 0, 255}))
            << row.level;
        EXPECT_EQ(rendered(left.R - 3, left.T + 3), outsideLeft) << row.level;
        EXPECT_EQ(rendered(right.L + 3, right.T + 3), outsideRight) << row.level;
    }
}

TEST_F(VuEye, RedIsLimitedAndNeverUndefined)
{
    // The sign does not matter: -1.0 is as red as 1.0. A huge finite level is held at 255, whereas
    // infinity and NaN give 0.
    EXPECT_EQ(IKxVuEyeDrawer::redFor(-1.0), 255);
    EXPECT_EQ(IKxVuEyeDrawer::redFor(1e300), 255);
    EXPECT_EQ(IKxVuEyeDrawer::redFor(kInf), 0);
    EXPECT_EQ(IKxVuEyeDrawer::redFor(kNaN), 0);
}

// ------------------------------------------------------------- level texts

namespace {

// Counts its draws.
template <class Text> class Counted : public Text {
public:
    using Text::Text;
    bool Draw(IGraphics* graphics) override
    {
        // Counts a draw before passing it on, so draws that change nothing are counted too.
        ++draws;
        return Text::Draw(graphics);
    }
    int draws = 0;
};

const IText kTextStyle(12, COLOR_WHITE, "Arial", IText::kStyleBold, IText::kAlignNear);

} // namespace

class LevelTexts : public PlugSuite {
protected:
    // The peaks as a block that reached them leaves them.
    static void setPeak(double level)
    {
        // Clears the old peaks first, since a lower level would otherwise leave a higher maximum
        // standing.
        plug().ResetMaxLevels();
        // Only the left channel carries the level, so the maximum has to be taken over both
        // channels.
        std::vector<double> left(4, level), right(4, 0.0);
        Access::detectMaxLevels(plug(), left.data(), right.data(), 4);
    }
};

TEST_F(LevelTexts, MaximumLevelTextAndColour)
{
    auto* text = attach(new IKxMaxLevelText(&plug(), {200, 760, 500, 776}, &kTextStyle));
    // The blocks mark it dirty when the peaks change.
    Access::setMaxLevelText(plug(), text);
    g().RenderAll();
    EXPECT_EQ(text->GetText(), "MAXIMUM AUDIO LEVEL: -oo dB");
    // The number is padded to seven places, so the decimal points line up. 0.5 gives 20 *
    // log10(0.5) = -6.021. 1.0000001 still reads 0.000 but is red already, because the colour
    // follows the level and not the rounded text.
    const struct {
        double level;
        const char* text;
        IColor color;
    } rows[] = {
        {0.0, "MAXIMUM AUDIO LEVEL: -oo dB", Kraxwerke::COLOR_KX_SPRINGGREEN},
        {0.5, "MAXIMUM AUDIO LEVEL:  -6.021 dB", Kraxwerke::COLOR_KX_SPRINGGREEN},
        {1.0, "MAXIMUM AUDIO LEVEL:   0.000 dB", Kraxwerke::COLOR_KX_SPRINGGREEN},
        {1.0000001, "MAXIMUM AUDIO LEVEL:   0.000 dB", COLOR_RED},
        {3.1622777, "MAXIMUM AUDIO LEVEL:  10.000 dB", COLOR_RED},
    };
    for (const auto& row : rows) {
        setPeak(row.level);
        ASSERT_EQ(plug().GetMaxSampleValue(), row.level);
        g().tick();
        EXPECT_EQ(text->GetText(), row.text) << row.level;
        EXPECT_EQ(text->GetIText().mColor, row.color) << row.level;
    }
    // Takes back the pointer handed over above, so that the plug no longer refers to this test's
    // text.
    Access::setMaxLevelText(plug(), nullptr);
}

TEST_F(LevelTexts, TheRedTextHasNoGreenPixels)
{
    const IRECT rect{200, 790, 500, 806};
    lice::Surface before;
    // The picture without the text; comparing with it singles out the pixels the text has painted.
    g().RenderAllTo(before);
    attach(new IKxMaxLevelText(&plug(), rect, &kTextStyle));
    setPeak(3.1622777);
    lice::Surface after;
    g().RenderAllTo(after);
    int red = 0, green = 0;
    for (int y = rect.T - 2; y < rect.B + 2; ++y)
        for (int x = rect.L - 2; x < rect.R + 2; ++x) {
            const lice::Color c = after.pixel(x, y);
            if (c == before.pixel(x, y))
                continue;
            // The margin of 64 passes over grey and faint edge pixels. The colour bytes are
            // promoted to int, so adding 64 cannot wrap.
            red += c.r > c.g + 64;
            green += c.g > c.r + 64;
        }
    // Without this the test would pass if no text were drawn, as there would be no green either.
    EXPECT_GT(red, 50);
    EXPECT_EQ(green, 0);
}

TEST_F(LevelTexts, HostTextFollowsRateTempoAndBlockSize)
{
    auto* text = attach(new IKxHostInfoText(&plug(), {200, 740, 800, 756}, &kTextStyle));
    // The text is already complete before the first draw.
    EXPECT_EQ(text->GetText(),
              "HOST SAMPLE RATE: 44100.00 Hz    TEMPO: 120.000 "
              "BPM    BLOCKSIZE: 1024 samples");
    // A reset marks it for redraw.
    Access::setHostInfoText(plug(), text);
    // Rate and block size are set before the reset, which marks the text dirty; the tick then
    // draws it with the new numbers.
    plug().SetSampleRate(48000.0);
    plug().SetBlockSize(256);
    plug().Reset();
    g().tick();
    EXPECT_EQ(text->GetText(),
              "HOST SAMPLE RATE: 48000.00 Hz    TEMPO: 120.000 "
              "BPM    BLOCKSIZE: 256 samples");
    plug().SetSampleRate(kRate);
    plug().Reset();
    Access::setHostInfoText(plug(), nullptr);
}

namespace {

// A plug whose tempo differs from the 120 that the fixture's plug shows, so a fixed number in the
// text would be caught.
class SlowTempoPlug : public ZorbVexor {
public:
    SlowTempoPlug() : ZorbVexor(IPlugInstanceInfo{.mBundleID = ZorbVexor::kBundleID, .mHeadless = true}) { }
    double GetTempo() override { return 60.0; }
};

} // namespace

TEST_F(LevelTexts, HostTextShowsTheHostsTempo)
{
    SlowTempoPlug slow;
    auto* graphics = new IGraphics(&slow, kWidth, kHeight);
    slow.AttachGraphics(graphics);
    auto* text = new IKxHostInfoText(&slow, {200, 740, 800, 756}, &kTextStyle);
    graphics->AttachControl(text);
    graphics->RenderAll();
    // Looks only for the middle of the text, because this test sets neither rate nor block size.
    // 60.000 is padded to seven places, hence two spaces after the colon.
    EXPECT_NE(text->GetText().find("    TEMPO:  60.000 BPM    "), std::string::npos) << text->GetText();
}

TEST_F(LevelTexts, UnchangedTextsAreNotRedrawn)
{
    auto* level = attach(new Counted<IKxMaxLevelText>(&plug(), {200, 700, 500, 716}, &kTextStyle));
    auto* host = attach(new Counted<IKxHostInfoText>(&plug(), {600, 700, 1200, 716}, &kTextStyle));
    setPeak(0.5);
    level->SetDirty(false);
    host->SetDirty(false);
    // The first draw changes the texts and so asks for one more.
    g().tick();
    g().tick();
    // The counts so far serve as the base, so the test does not depend on how many draws the texts
    // need to settle; it only asks for at least one.
    const int levelDraws = level->draws, hostDraws = host->draws;
    EXPECT_GE(levelDraws, 1);
    EXPECT_GE(hostDraws, 1);
    for (int i = 0; i < 3; ++i)
        g().tick();
    EXPECT_EQ(level->draws, levelDraws);
    EXPECT_EQ(host->draws, hostDraws);
    EXPECT_FALSE(level->IsDirty());
    EXPECT_FALSE(host->IsDirty());
}

TEST_F(LevelTexts, AClickReachesTheControlBeneath)
{
    const IBitmap onOff = load("switches/KX_on_off_20px.png", 2);
    for (const bool maxLevel : {true, false}) {
        // The two rounds use different rows, so the click of the second does not land on the
        // controls of the first.
        const int y = maxLevel ? 650 : 680;
        // Attached first, so the text lies on top of it; the click at 215 is inside both.
        ISwitchControl* beneath = attach(new ISwitchControl(&plug(), 210, y, -1, &onOff));
        if (maxLevel)
            attach(new IKxMaxLevelText(&plug(), {200, y, 500, y + 16}, &kTextStyle));
        else
            attach(new IKxHostInfoText(&plug(), {200, y, 800, y + 16}, &kTextStyle));
        click(g(), 215, y + 5);
        EXPECT_EQ(beneath->GetValue(), 1.0) << maxLevel;
    }
}
