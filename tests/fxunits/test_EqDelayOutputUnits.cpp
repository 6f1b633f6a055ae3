// The equaliser, tempo delay and output units through the real plug-in
// object, and the synthesis tab rendered with every unit built so far.

#include "FxUnitsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fx;

namespace {

class EqDelayOutputUnits : public FxUnitSuite {
protected:
    void SetUp() override
    {
        FxUnitSuite::SetUp();
        restart();
    }
};

constexpr const Unit* kUnits[] = {&kEq, &kDelay, &kOutput};

TEST_F(EqDelayOutputUnits, Layout)
{
    for (const Unit* u : kUnits)
        checkLayout(g(), plug(), *u);

    // The 60-pixel boxes centred on the dump/expand knob, truncated toward
    // zero: (35 - 60) / 2 is -12, not -13.
    const IBitmap dumpExpand = image(3012);
    const int boxLeft = 1131 + (dumpExpand.W - 60) / 2;
    EXPECT_EQ(control(kEq, kDumpExpandLabel)->GetRECT(), IRECT(boxLeft, 594, boxLeft + 60, 610));
    EXPECT_EQ(control(kEq, kDumpExpandText)->GetRECT(), IRECT(boxLeft, 647, boxLeft + 60, 663));
    EXPECT_EQ(boxLeft, 1119);

    // The limiter switch under the limiter knob's frame.
    const IBitmap limiter = image(3031);
    const IBitmap clipper = image(1003);
    const IRECT& sw = control(kOutput, kLimiterSwitch)->GetRECT();
    EXPECT_EQ(sw.L, 1074 + (limiter.W - clipper.W) / 2);
    EXPECT_EQ(sw.T, 713 + limiter.FrameHeight());
    EXPECT_EQ(sw.L, 1068);
    EXPECT_EQ(sw.T, 748);

    // Drawn first, so the knobs and texts stand over the display.
    EXPECT_LT(unit(kEq).front(), unit(kEq)[1]);

    const auto kept = Access::effectUnitControls(plug());
    EXPECT_EQ(kept[7], control(kEq, kEqBassText));
    EXPECT_EQ(kept[8], control(kEq, kEqMidText));
    EXPECT_EQ(kept[9], control(kEq, kEqHighText));
    EXPECT_EQ(kept[10], control(kEq, kDumpExpandText));
    EXPECT_EQ(kept[11], control(kOutput, kLimiterKnob));
}

TEST_F(EqDelayOutputUnits, ValuesAfterTheStartPreset)
{
    for (const Unit* u : kUnits)
        checkValuesAfterStart(g(), plug(), *u);
    EXPECT_EQ(control(kEq, 1)->GetValue(), 0.52);
    EXPECT_EQ(control(kOutput, kLimiterSwitch)->GetValue(), 0.0);
}

TEST_F(EqDelayOutputUnits, EachControlChangesExactlyItsParameter)
{
    int interactions = 0;
    for (const Unit* u : kUnits)
        checkInteractions(g(), plug(), *u, interactions);
    // Knobs: 4 + 4 + 5; captions: 4 + 5; the limiter switch.
    EXPECT_EQ(interactions, 23);
}

TEST_F(EqDelayOutputUnits, CaptionsFollowTheirParameters)
{
    plug().SetParameterFromGUI(Tags::kTempoDelayAmount, 0.5);
    g().RenderAll();
    EXPECT_EQ(controlText(*control(kDelay, kDelayAmountCaption)), "-6.0dB");

    const IRECT& r = control(kOutput, kVolumeKnob)->GetRECT();
    dragAt(g(), r.MW(), r.MH(), 0, -400);
    g().RenderAll();
    EXPECT_EQ(plug().GetParam(Tags::kVolume)->Value(), 1.0);
    EXPECT_EQ(controlText(*control(kOutput, kVolumeCaption)), "0.0dB");
}

TEST_F(EqDelayOutputUnits, LimiterSwitch)
{
    IControl* sw = control(kOutput, kLimiterSwitch);
    struct Case {
        double from, to;
    };
    const Case clicks[] = {{0.0, 1.0}, {1.0, 0.0}, {0.25, 0.0}, {0.5, 0.0}, {0.75, 0.0}};
    for (const Case& c : clicks) {
        plug().SetParameterFromGUI(Tags::kLimiterMode, c.from);
        const ParamValues before = paramValues(plug());
        clickControl(g(), *sw);
        EXPECT_EQ(plug().GetParam(Tags::kLimiterMode)->Value(), c.to) << "from " << c.from;
        EXPECT_EQ(changedParams(before, paramValues(plug())), std::vector<int>{Tags::kLimiterMode});
    }
    struct Shown {
        double value;
        int frame;
    };
    const Shown frames[] = {{0.0, 1}, {0.25, 1}, {0.75, 2}, {1.0, 2}};
    for (const Shown& s : frames) {
        plug().SetParameterFromGUI(Tags::kLimiterMode, s.value);
        EXPECT_EQ(controlFrame(*sw), s.frame) << s.value;
    }
}

TEST_F(EqDelayOutputUnits, MouseReachesEveryControl)
{
    // Program 0's clipper greys the limiter knob, which then takes no mouse.
    plug().SetParameterFromGUI(Tags::kLimiterMode, 1.0);
    for (const Unit* u : kUnits)
        checkMouseReachesEveryControl(g(), plug(), *u);
    plug().RestorePreset(0);
}

TEST_F(EqDelayOutputUnits, Tooltips)
{
    for (const Unit* u : kUnits)
        checkTooltips(g(), plug(), *u);
}

// --- Render.

lice::Color centrePixel(IGraphics& g, const IControl& c)
{
    const IRECT& r = c.GetRECT();
    return g.GetSurface().pixel(r.MW(), r.MH());
}

// The pixels of a rectangle of the live surface.
std::vector<lice::Color> crop(IGraphics& g, const IRECT& r)
{
    std::vector<lice::Color> pixels;
    for (int y = r.T; y < r.B; ++y)
        for (int x = r.L; x < r.R; ++x)
            pixels.push_back(g.GetSurface().pixel(x, y));
    return pixels;
}

// The equaliser strip's compartments follow its four value texts: each
// divider (a black column and a light one right of it) stands at the
// midpoint between the centres of two neighbouring texts, and the texts at
// both ends of every band's travel, the widest they show, keep a clear
// column on either side of every divider.
TEST_F(EqDelayOutputUnits, StripDividersStandBetweenTheValueTexts)
{
    const IRECT strip = control(kEq, 0)->GetRECT();
    constexpr int kTexts[] = {kEqBassText, kEqMidText, kEqHighText, kDumpExpandText};
    std::vector<ITextControl*> texts;
    std::vector<int> dividers;
    for (const int place : kTexts) {
        auto* text = dynamic_cast<ITextControl*>(control(kEq, place));
        ASSERT_NE(text, nullptr);
        const IRECT& r = text->GetRECT();
        ASSERT_GE(r.T, strip.T);
        ASSERT_LE(r.B, strip.B);
        if (!texts.empty()) {
            const IRECT& left = texts.back()->GetRECT();
            dividers.push_back(((left.L + left.R) / 2 + (r.L + r.R) / 2) / 2);
        }
        texts.push_back(text);
    }
    EXPECT_EQ(dividers, (std::vector<int>{1016, 1066, 1120}));
    EXPECT_EQ(strip.L, 958);

    // Without texts only the picture shows in the strip; in its middle row
    // the field is one colour but for the dividers.
    for (ITextControl* text : texts)
        text->SetTextFromPlug("");
    g().RenderAll();
    const std::vector<lice::Color> blank = crop(g(), strip);
    const auto at = [&](const std::vector<lice::Color>& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>((y - strip.T) * strip.W() + (x - strip.L))];
    };
    const int middle = strip.MH();
    std::vector<int> marked;
    for (int x = strip.L + 1; x < strip.R - 1; ++x)
        if (at(blank, x, middle) != at(blank, strip.L + 1, middle))
            marked.push_back(x);
    std::vector<int> expected;
    for (const int d : dividers)
        expected.insert(expected.end(), {d, d + 1});
    EXPECT_EQ(marked, expected);
    // The dark columns the picture has, wherever they are.
    std::vector<int> drawn;
    for (std::size_t k = 0; k < marked.size(); k += 2)
        drawn.push_back(marked[k]);

    const int tags[] = {Tags::kBassAmount, Tags::kMidAmount, Tags::kHighAmount, Tags::kDumpExpand};
    for (const double value : {0.0, 1.0}) {
        for (const int tag : tags)
            plug().SetParameterFromGUI(tag, value);
        g().tick();
        g().RenderAll();
        std::string shown;
        for (const ITextControl* text : texts) {
            EXPECT_FALSE(text->GetText().empty());
            shown += " \"" + text->GetText() + "\"";
        }
        const std::vector<lice::Color> written = crop(g(), strip);
        for (const int d : drawn) {
            std::string inked;
            for (int x = d - 1; x <= d + 2; ++x)
                for (int y = strip.T; y < strip.B; ++y)
                    if (at(written, x, y) != at(blank, x, y)) {
                        inked.append(1, ' ').append(std::to_string(x));
                        break;
                    }
            EXPECT_EQ(inked, "") << "text ink in the columns beside the divider at " << d << ":" << shown;
        }
        ASSERT_TRUE(saveRender(g(), ZV_FX_OUTPUT_DIR, value == 0.0 ? "EqStripAtZero" : "EqStripAtOne")) << shown;
    }
}

TEST_F(EqDelayOutputUnits, Render)
{
    ASSERT_TRUE(saveRender(g(), ZV_FX_OUTPUT_DIR, "SynthesisTab"));

    const IControl* sw = control(kOutput, kLimiterSwitch);
    const std::vector<lice::Color> off = crop(g(), sw->GetRECT());
    plug().SetParameterFromGUI(Tags::kLimiterMode, 1.0);
    g().RenderAll();
    EXPECT_NE(crop(g(), sw->GetRECT()), off);

    // Both LEDs lit: the filter unit's and oscillator 1's, 145 pixels
    // above oscillator 2's at (78, 201).
    const int osc1Led = g().GetMouseControlIdx(78 + 10, 56 + 10);
    ASSERT_GE(osc1Led, 0);
    ASSERT_EQ(plug().GetParam(0)->Value(), 1.0);
    ASSERT_EQ(plug().GetParam(Tags::kFilterOnOff)->Value(), 1.0);
    EXPECT_EQ(centrePixel(g(), *control(kFilter, kFilterSwitch)), centrePixel(g(), *g().GetControl(osc1Led)));
    ASSERT_TRUE(saveRender(g(), ZV_FX_OUTPUT_DIR, "SynthesisTabLimiterOn"));
}

} // namespace
