// The filter effect unit through the real plug-in object, and the effect
// units' parameter definitions as the editor leaves them.

#include "FxUnitsFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace fx;
using Item = HeadlessPlatform::MenuItemSnapshot;

namespace {

// Tests the filter unit by clicking, hovering and opening menus on the plug-in's editor, then
// reading back parameters, control texts and frames. Two tests look wider: one compares parameter
// definitions with and without an editor, another gathers the parameters bound to controls in five
// effect units. SetUp runs the base suite's SetUp and then restart(), so each test begins from the
// start preset. Clicks act at once on the shared plug-in, so the steps inside a test build on one
// another and their order matters.
class FilterFxUnit : public FxUnitSuite {
protected:
    void SetUp() override
    {
        FxUnitSuite::SetUp();
        restart();
    }
};

// --- Definitions.

TEST_F(FilterFxUnit, TheEditorDisturbsNoDefinition)
{
    // Two separate instances are compared, one without graphics and one with an editor. The two
    // assertions on graphics() make sure the comparison is not between two plug-ins of the same
    // kind.
    const std::unique_ptr<ZorbVexor> headless = Access::make();
    const std::unique_ptr<ZorbVexor> withEditor = makeEditorPlug();
    ASSERT_EQ(Access::graphics(*headless), nullptr);
    ASSERT_NE(Access::graphics(*withEditor), nullptr);
    // Both counts are fatal checks because the loop below indexes both plug-ins up to 156.
    ASSERT_EQ(headless->NParams(), 157);
    ASSERT_EQ(withEditor->NParams(), 157);
    for (int i = 0; i < 157; ++i) {
        SCOPED_TRACE(i);
        const IParam& a = *headless->GetParam(i);
        const IParam& b = *withEditor->GetParam(i);
        EXPECT_STREQ(a.GetNameForHost(), b.GetNameForHost());
        EXPECT_STREQ(a.GetLabelForHost(), b.GetLabelForHost());
        EXPECT_STREQ(a.GetParamGroupForHost(), b.GetParamGroupForHost());
        EXPECT_EQ(a.Type(), b.Type());
        EXPECT_EQ(a.GetMin(), b.GetMin());
        EXPECT_EQ(a.GetMax(), b.GetMax());
        EXPECT_EQ(a.GetStep(), b.GetStep());
        EXPECT_EQ(a.GetShape(), b.GetShape());
        EXPECT_EQ(a.GetDefault(), b.GetDefault());
        // The current value is compared as well as the default, so an editor that sets a parameter
        // while attaching its controls fails here.
        EXPECT_EQ(a.Value(), b.Value());
    }
}

struct Spot {
    int tag;
    const char* name; // null: unchecked
    const char* group;
    double defaultValue; // NaN: unchecked
    double step;
    const char* label;
};

TEST_F(FilterFxUnit, SpotValuesOfTheEffectDefinitions)
{
    constexpr double kAny = std::numeric_limits<double>::quiet_NaN();
    // Steps are compared exactly, so fractions are written as divisions and not as rounded
    // decimals: the cutoff's 21000.0 / 127.0 is about 165.35 Hz.
    const Spot spots[] = {
        {119, "Filter 1/2 Balance", "Filter FX", 0.0, 0.001, ""},
        {120, "Filter Cutoff Frequency", "Filter FX", 21000.0, 21000.0 / 127.0, "Hz"},
        {124, nullptr, "Filter FX", 1.0, 1.0 / 3.0, ""},
        {127, "Ring Modulation Frequency", "Modulation FX", 0.0, 0.1, "Hz"},
        {128, nullptr, "Modulation FX", 0.0, 0.2, ""},
        {131, nullptr, "Modulation FX", 0.0, 0.001, "Hz"},
        {132, "Phaser Tempo Sync", "Modulation FX", 0.0, 0.1, ""},
        {103, "EQ Low-Pass/High-Pass Filter", "3-Band Equalizer", 0.5, 0.001, ""},
        {136, "Tempo Delay Spread", "Tempo Delay", 0.5, 0.001, ""},
        {139, "Output Stereo Panning", "Output", kAny, 0.001, ""},
        {143, nullptr, "Output", 0.7943282347242815, 0.001, ""},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.tag);
        const IParam& p = *plug().GetParam(s.tag);
        if (s.name) {
            EXPECT_STREQ(p.GetNameForHost(), s.name);
        }
        EXPECT_STREQ(p.GetParamGroupForHost(), s.group);
        // NaN is unequal to itself, so this is false just for the kAny row, tag 139, whose default
        // is then not compared.
        if (s.defaultValue == s.defaultValue) {
            EXPECT_EQ(p.GetDefault(), s.defaultValue);
        }
        EXPECT_EQ(p.GetStep(), s.step);
        EXPECT_STREQ(p.GetLabelForHost(), s.label);
    }
    // The cutoff's default is the top of its range whatever the record holds.
    EXPECT_EQ(plug().GetParam(120)->GetNormalized(plug().GetParam(120)->GetDefault()), 1.0);
}

TEST_F(FilterFxUnit, EveryEffectTagHasAControl)
{
    // A set, because several controls may share one parameter, such as a knob and its caption.
    // Controls bound to no parameter report a negative number and are skipped.
    std::set<int> bound;
    for (const Unit* u : {&kFilter, &kModFx, &kEq, &kDelay, &kOutput})
        for (const ControlInfo& c : describeControls(g(), unit(*u)))
            if (c.param >= 0)
                bound.insert(c.param);
    std::set<int> expected;
    // Keeps 100 to 103 and 117 to 143 without 122, 123 and 137, which makes 4 + 27 - 3 = 28 tags.
    // The sets must be equal, so a control that reports one of the excluded tags fails the test
    // just as a missing one does.
    for (int tag = 100; tag <= 143; ++tag)
        if ((tag <= 103 || tag >= 117) && tag != 137 && tag != 122 && tag != 123)
            expected.insert(tag);
    EXPECT_EQ(bound, expected);
}

// --- Layout and values.

TEST_F(FilterFxUnit, Layout)
{
    checkLayout(g(), plug(), kFilter);

    // The balance text and the fader's length are both tied to the width of the track picture.
    // Fixing that width at 110 first means a changed picture is reported by itself.
    const IBitmap track = image(kFaderTrackImage);
    ASSERT_EQ(track.W, 110);
    EXPECT_EQ(control(kFilter, kFilterBalanceText)->GetRECT().W(), track.W);
    // The cast is to a reference, so a control of another type throws and fails the test instead
    // of giving a null pointer.
    EXPECT_EQ(dynamic_cast<IFaderControl&>(*control(kFilter, kFilterFader)).GetLength(), track.W);

    // Compares addresses: slots 0 to 4 of the controls the plug-in keeps must be the very objects
    // found in the unit.
    const auto kept = Access::effectUnitControls(plug());
    EXPECT_EQ(kept[0], control(kFilter, kFilterCutoffText));
    EXPECT_EQ(kept[1], control(kFilter, kFilterTransitionText));
    EXPECT_EQ(kept[2], control(kFilter, kFilterBalanceText));
    EXPECT_EQ(kept[3], control(kFilter, kFilterMenu1));
    EXPECT_EQ(kept[4], control(kFilter, kFilterMenu2));
}

TEST_F(FilterFxUnit, ValuesAfterTheStartPreset)
{
    checkValuesAfterStart(g(), plug(), kFilter);
    // The knob holds the normalised position and the parameter holds hertz, so 1.0 here and
    // 21000.0 below describe the same setting.
    EXPECT_EQ(control(kFilter, kFilterCutoffKnob)->GetValue(), 1.0);
    EXPECT_EQ(plug().GetParam(Tags::kFilterCutoff)->Value(), 21000.0);
    EXPECT_EQ(control(kFilter, kFilterSwitch)->GetValue(), 1.0);
}

// --- Interactions.

TEST_F(FilterFxUnit, EachControlChangesExactlyItsParameter)
{
    // The count comes back from checkInteractions, so a control it passes over shows up as a total
    // below 12.
    int interactions = 0;
    checkInteractions(g(), plug(), kFilter, interactions);
    // 4 knobs, the switch, the fader, 2 step buttons, 2 captions, 2 menus.
    EXPECT_EQ(interactions, 12);
}

// Where the menu's check marks are: "family/k".
std::vector<std::string> checks(const std::vector<Item>& menu)
{
    std::vector<std::string> found;
    for (const Item& family : menu) {
        // A checked family is recorded by its bare name, a checked entry by family and zero-based
        // position. Comparing the whole list therefore also catches a mark on a family or a second
        // marked entry.
        if (family.checked)
            found.push_back(family.text);
        for (std::size_t k = 0; k < family.items.size(); ++k)
            if (family.items[k].checked)
                found.push_back(family.text + "/" + std::to_string(k));
    }
    return found;
}

TEST_F(FilterFxUnit, ModeSwitchesAndMenus)
{
    IControl* step1 = control(kFilter, kFilterStep1);
    IControl* step2 = control(kFilter, kFilterStep2);
    IControl* menu1 = control(kFilter, kFilterMenu1);
    IControl* menu2 = control(kFilter, kFilterMenu2);

    // The last type wraps to the first.
    plug().SetParameterFromGUI(Tags::kFilterMode1, 1.0);
    // Fourteen types, 0 to 13, are stored as type / 13, so 1.0 is type 13 and one more step must
    // give 0.0, not 14 / 13.
    clickControl(g(), *step1);
    EXPECT_EQ(plug().GetParam(Tags::kFilterMode1)->Value(), 0.0);
    // The step has to reach the current program's stored field too, not just the live parameter.
    EXPECT_EQ(*Access::program(plug()).getParamField(Tags::kFilterMode1), 0.0);
    g().RenderAll();
    EXPECT_EQ(controlText(*menu1), "RBJ-LP");

    // Program 0's filter 2 is type 8.
    ASSERT_EQ(plug().GetParam(Tags::kFilterMode2)->Value(), 8.0 / 13.0);
    clickControl(g(), *step2);
    EXPECT_EQ(plug().GetParam(Tags::kFilterMode2)->Value(), 9.0 / 13.0);
    g().RenderAll();
    EXPECT_EQ(controlText(*menu2), "CH-HP24");

    // The menu opened after the step checks the current type only.
    g().GetHeadlessPlatform().dismissMenu();
    clickControl(g(), *menu2);
    const auto menus = g().GetHeadlessPlatform().calls(HeadlessPlatform::CallKind::Menu);
    // Exactly one menu must be logged, since the next line reads the first. Type 9 is entry 1 of
    // the Chebyshev family, whose entries start at type 8.
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(checks(menus[0].menu), std::vector<std::string>{"Chebyshev/1"});

    // The right button steps ten.
    plug().SetParameterFromGUI(Tags::kFilterMode1, 0.0);
    // Ten steps from type 0 end at type 10, short of the wrap after 13.
    clickControl(g(), *step1, rightButton());
    EXPECT_DOUBLE_EQ(plug().GetParam(Tags::kFilterMode1)->Value(), 10.0 / 13.0);
    g().RenderAll();
    EXPECT_EQ(controlText(*menu1), "CH-LP12");

    // A menu choice and a step reach the same parameter.
    plug().SetParameterFromGUI(Tags::kFilterMode1, 0.0);
    // The answer is set up before the click that opens the menu. RBJ BandStop is type 3, so the
    // left click that follows must continue from there to type 4.
    answerMenu(g(), {"RBJ", "RBJ BandStop"});
    clickControl(g(), *menu1);
    EXPECT_DOUBLE_EQ(plug().GetParam(Tags::kFilterMode1)->Value(), 3.0 / 13.0);
    clickControl(g(), *step1);
    EXPECT_DOUBLE_EQ(plug().GetParam(Tags::kFilterMode1)->Value(), 4.0 / 13.0);
    g().RenderAll();
    EXPECT_EQ(controlText(*menu1), "SV LP12");

    // Pressed from mouse down to mouse up.
    const IRECT& r = step1->GetRECT();
    // Down and up are sent separately so that the held state can be seen: frames count from 1, and
    // 2 is the pressed one.
    g().OnMouseDown(r.MW(), r.MH(), leftButton());
    EXPECT_EQ(controlFrame(*step1), 2);
    g().OnMouseUp(r.MW(), r.MH(), leftButton());
    EXPECT_EQ(controlFrame(*step1), 1);
}

TEST_F(FilterFxUnit, MouseReachesEveryControl)
{
    checkMouseReachesEveryControl(g(), plug(), kFilter);
}

TEST_F(FilterFxUnit, Tooltips)
{
    checkTooltips(g(), plug(), kFilter);

    HeadlessPlatform& platform = g().GetHeadlessPlatform();
    const IRECT& knob = control(kFilter, kFilterCutoffKnob)->GetRECT();
    g().OnMouseOver(knob.MW(), knob.MH(), IMouseMod());
    const auto shown = platform.calls(HeadlessPlatform::CallKind::TooltipShow);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text, "Filter Cutoff Frequency");
    g().OnMouseOut();

    // Without this the knob's tooltip would still be in the log, and the check that the step
    // button shows none would fail.
    platform.clearLog();
    const IRECT& step = control(kFilter, kFilterStep1)->GetRECT();
    g().OnMouseOver(step.MW(), step.MH(), IMouseMod());
    EXPECT_TRUE(platform.calls(HeadlessPlatform::CallKind::TooltipShow).empty());
    g().OnMouseOut();
}

} // namespace
