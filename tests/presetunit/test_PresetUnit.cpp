/*
 * Tests the program bar of the synthesizer's editor: where its eight controls lie, what their
 * tooltips say and what a click on them does. The controls are found by their distance from the
 * preset menu in the attach order, so the tests depend on that order, and the first of them checks
 * it. Expected positions are computed from the widths of the loaded pictures and compared with
 * fixed numbers as well. Each test starts from preset 0, which the fixture restores before the
 * base class sets up.
 */
#include "EditorRig.h"
#include "ParameterTags.h"
#include "SynthProgram.h"
#include "UiPresetMenu.h"
#include "ZorbVexorControls.h"
#include "ZorbVexorImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Kraxwerke;
using Access = ZorbVexorTestAccess;

namespace {

template <class T>
bool is(const IControl* control)
{
    // Also true for classes derived from T, and false for a null pointer. A match on a base class
    // such as ISwitchControl therefore needs a further test, as the bypass entry makes with its
    // parameter index.
    return dynamic_cast<const T*>(control) != nullptr;
}

// One control of a unit as the tests expect it: its kind, its rectangle as
// computed from the measured pictures, and its place while the generated
// pictures keep their sizes.
struct Placed {
    const char* role;
    std::function<bool(const IControl*)> kind;
    IRECT measured;
    IRECT literal;
};

int frameHeight(const IBitmap& image)
{
    return image.FrameHeight();
}

// A picture at (x, y) covers one of its frames.
IRECT at(int x, int y, const IBitmap& image)
{
    // The height is that of one frame, not of the whole strip. A display 200 wide with frames 20
    // high at (705, 553) covers (705, 553, 905, 573).
    return IRECT(x, y, x + image.W, y + frameHeight(image));
}

class PresetUnit : public editor::EditorSuite {
protected:
    void SetUp() override
    {
        // Done first, so that the base set-up already finds the plug-in on preset 0.
        ASSERT_TRUE(plug().RestorePreset(0));
        EditorSuite::SetUp();
    }

    static IGraphics& graphics() { return g(); }
    static HeadlessPlatform& platform() { return g().GetHeadlessPlatform(); }
    static void clickCentre(const IControl& control, const IMouseMod& mod = IMouseMod(true))
    {
        presetunit::click(g(), control, mod);
    }
    static IKxPresetMenu& menu() { return *Access::presetMenu(plug()); }
    static int menuIndex() { return presetunit::indexOf(g(), &menu()); }
    // The program bar's controls in attach order.
    static IControl* bar(int k) { return g().GetControl(menuIndex() - 6 + k); }

    std::vector<Placed> barLayout()
    {
        const IBitmap display = image(2012), previous = image(1027), next = image(1022), bypass = image(1002),
                      restore = image(1031), load = image(1019), save = image(1032), play = image(1024);
        // The buttons right of the field stand one button width plus 2 pixels apart. With P = 200
        // and B = 48, restore begins at 735 + 200 = 935, load at 737 + 200 + 48 = 985 and bypass
        // at 743 + 200 + 4 * 48 = 1135.
        const int P = display.W, Wb = previous.W, B = bypass.W;
        // The entries have to stay in attach order, because entry k is compared with bar(k). Load
        // and save use half the picture's height, the others the height of one frame.
        return {
            {"previous", is<IKxPresetSwitch>, at(705 - Wb, 553, previous), IRECT(685, 553, 705, 573)},
            {"next", is<IKxPresetSwitch>, at(705 + P, 553, next), IRECT(905, 553, 925, 573)},
            {"bypass", [](const IControl* c) { return is<ISwitchControl>(c) && c->ParamIdx() == 137; },
             at(743 + P + 4 * B, 554, bypass), IRECT(1135, 554, 1183, 574)},
            {"restore", is<IKxRestorePresetButton>, at(735 + P, 554, restore), IRECT(935, 554, 983, 574)},
            {"load", is<IKxFileSelector>, IRECT(737 + P + B, 554, 737 + P + B + load.W, 554 + load.H / 2),
             IRECT(985, 554, 1033, 574)},
            {"save", is<IKxFileSelector>, IRECT(739 + P + 2 * B, 554, 739 + P + 2 * B + save.W, 554 + save.H / 2),
             IRECT(1035, 554, 1083, 574)},
            {"menu", is<IKxPresetMenu>, at(705, 553, display), IRECT(705, 553, 905, 573)},
            {"play", is<IKxPlayButton>, at(741 + P + 3 * B, 554, play), IRECT(1085, 554, 1133, 574)},
        };
    }
};

// The sizes of the generated pictures the literal positions assume.
bool generatedBarSizes(const IBitmap& display, const IBitmap& previous, const IBitmap& bypass)
{
    return display.W == 200 && previous.W == 20 && bypass.W == 48;
}

double changedValue(double normalized)
{
    // The result is at least 0.4 away from the input, so the change cannot be lost in rounding:
    // 0.5 gives 0.9 and 0.7 gives 0.1.
    return normalized > 0.5 ? 0.1 : 0.9;
}

} // namespace

TEST_F(PresetUnit, EightControlsInTableOrderAtTheirPositions)
{
    // Keeps the index of bar(0) from being negative.
    ASSERT_GE(menuIndex(), 6);
    const std::vector<Placed> layout = barLayout();
    const bool literalSizes = generatedBarSizes(image(2012), image(1027), image(1002));
    EXPECT_TRUE(literalSizes) << "the generated pictures changed size";

    const std::vector<int>& list = Access::plugTabControls(plug());
    const auto first = std::find(list.begin(), list.end(), menuIndex() - 6);
    ASSERT_NE(first, list.end());
    // The loop reads first[0] to first[7], so eight entries have to be left in the list from there
    // on.
    ASSERT_GE(list.end() - first, 8);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(layout[static_cast<std::size_t>(k)].role);
        const IControl* control = bar(k);
        EXPECT_EQ(first[k], menuIndex() - 6 + k);
        EXPECT_TRUE(layout[static_cast<std::size_t>(k)].kind(control));
        EXPECT_EQ(control->GetRECT(), layout[static_cast<std::size_t>(k)].measured);
        // When the pictures have changed size, the failed check above says so once, and the fixed
        // numbers are not compared for each control.
        if (literalSizes) {
            EXPECT_EQ(control->GetRECT(), layout[static_cast<std::size_t>(k)].literal);
        }
    }
}

TEST_F(PresetUnit, Tooltips)
{
    std::vector<PresetMenuGroup> groups;
    const std::vector<SynthProgram> programs = SynthProgram::getFreePrograms(&groups);
    EXPECT_EQ(bar(2)->GetTooltip(), "Bypass All Effect Units");
    EXPECT_EQ(bar(4)->GetTooltip(), "Load a saved program from a file.");
    EXPECT_EQ(bar(5)->GetTooltip(), "Save the current program to a file.");
    // The fixture restored preset 0, so the field shows the description of the first free program.
    EXPECT_EQ(menu().GetTooltip(), programs[0].getDescription());
    for (int k : {0, 1, 3, 7})
        EXPECT_EQ(bar(k)->GetTooltip(), "") << "control " << k;
}

TEST_F(PresetUnit, ClicksReachTheBarsControls)
{
    // Starts away from the ends of the list, so that one step back and one forward stay clear of
    // them.
    ASSERT_TRUE(plug().RestorePreset(5));
    clickCentre(*bar(0));
    EXPECT_EQ(plug().GetCurrentPresetIdx(), 4);
    clickCentre(*bar(1));
    EXPECT_EQ(plug().GetCurrentPresetIdx(), 5);
    // A right click on the next button goes ten presets on, from 5 to 15.
    clickCentre(*bar(1), IMouseMod(false, true));
    EXPECT_EQ(plug().GetCurrentPresetIdx(), 15);

    // Read after the jump, so this is the value stored in preset 15, the one the restore button
    // has to bring back.
    const double stored = plug().GetParam(4)->GetNormalized();
    plug().SetParameterFromGUI(4, changedValue(stored));
    ASSERT_NE(plug().GetParam(4)->GetNormalized(), stored);
    clickCentre(*bar(3));
    EXPECT_EQ(plug().GetParam(4)->GetNormalized(), stored);

    // The click on the field opens the menu at once, so its answer has to be waiting.
    platform().dismissMenu();
    clickCentre(*bar(6));
    EXPECT_EQ(platform().calls(HeadlessPlatform::CallKind::Menu).size(), 1u);

    clickCentre(*bar(7));
    // The click only leaves a note for the plug-in to take up; it is still pending because no
    // block has been processed.
    EXPECT_EQ(Access::playButton(plug())->pendingNote(), IKxPlayButton::kTestNote);
    EXPECT_TRUE(platform().unscripted().empty());
}

TEST_F(PresetUnit, BypassSwitchTogglesTheEffectBypass)
{
    ASSERT_EQ(plug().GetParam(Synth::kBypassFX)->Value(), 0.0);
    clickCentre(*bar(2));
    EXPECT_EQ(plug().GetParam(Synth::kBypassFX)->Value(), 1.0);
    clickCentre(*bar(2));
    EXPECT_EQ(plug().GetParam(Synth::kBypassFX)->Value(), 0.0);
}

TEST_F(PresetUnit, FieldFollowsTheNextButtonAtTheNextTick)
{
    clickCentre(*bar(1));
    ASSERT_EQ(plug().GetCurrentPresetIdx(), 1);
    // The preset index changes with the click, while the field is read after a tick. The number is
    // padded to two digits, so preset 1 reads "02: ".
    graphics().tick();
    EXPECT_EQ(menu().GetDisplayText(), std::string("02: ") + plug().GetPresetName(1));
    EXPECT_TRUE(presetunit::areaAsDrawnFromScratch(g(), menu().GetRECT()));
}

TEST_F(PresetUnit, KeptPointersNameTheBarAndStripControls)
{
    EXPECT_EQ(static_cast<IControl*>(Access::playButton(plug())), bar(7));
    ASSERT_NE(Access::hostInfoText(plug()), nullptr);
    ASSERT_NE(Access::maxLevelText(plug()), nullptr);
    EXPECT_TRUE(is<IKxHostInfoText>(Access::hostInfoText(plug())));
    EXPECT_TRUE(is<IKxMaxLevelText>(Access::maxLevelText(plug())));
    // The level text is attached directly after the host text, so their indices differ by one.
    EXPECT_EQ(presetunit::indexOf(g(), Access::maxLevelText(plug())),
              presetunit::indexOf(g(), Access::hostInfoText(plug())) + 1);
}
