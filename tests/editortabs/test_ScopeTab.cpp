/*
 * Tests the scope tab of a built editor, from its layout to its drawn pixels. The picture sizes
 * are checked on their own because the expected rectangles are computed from them. The tab's index
 * list then leads to each control, whose class, place and kept pointer are compared. The last
 * tests switch tabs to see which controls show, and play notes through the plug-in to see the
 * trace drawn.
 */
#include "EditorFixture.h"
#include "PlugRun.h"
#include "Png.h"
#include "UiScope.h"
#include "ZorbVexorScopeControls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <typeinfo>

using namespace editor;
using Kraxwerke::IKxWaveDrawer;

namespace {

// The pictures' sizes the positions below are computed from.
enum : int { kWs = 1010, kHs = 610, kWf = 80, kWz = 105, kTraceWidth = 80 };

// R and B are skipped separately: the zoom background gives a right edge, 990 + 105 = 1095, but
// leaves its bottom unchecked.
struct Row {
    const char* role;
    const std::type_info& type;
    IRECT rect; // R and B of 0: only the corner is checked
};

std::string artefact(const std::string& name)
{
    std::filesystem::create_directories(ZV_EDITOR_TABS_OUTPUT_DIR);
    return std::string(ZV_EDITOR_TABS_OUTPUT_DIR) + "/" + name;
}

using ScopeTab = EditorSuite;

} // namespace

TEST_F(ScopeTab, PicturesHaveTheSizesThePositionsAssume)
{
    // The display spans 125 to 1135 and 90 to 700, which is 1010 by 610. If a picture changes
    // size, this test tells that apart from a moved control.
    EXPECT_EQ(image(2015).W, kWs);
    EXPECT_EQ(image(2015).H, kHs);
    EXPECT_EQ(image(1009).W, kWf);
    EXPECT_EQ(image(2016).W, kWz);
    for (int id : {1010, 1014, 1015, 1016, 1036, 1005})
        EXPECT_EQ(image(id).W, kTraceWidth) << id;
}

TEST_F(ScopeTab, ControlsInAttachOrderAtTheirPlaces)
{
    // The order is that of attachment, not of place: the draw style button comes last but stands
    // at 220, one 80-pixel width left of the first trace button at 300.
    const Row rows[] = {
        {"display", typeid(IBitmapControl), {125, 90, 1135, 700}},
        {"zoom background", typeid(IBitmapControl), {990, 702, 990 + kWz, 0}},
        {"drawer", typeid(IKxWaveDrawer), {125, 90, 1135, 700}},
        {"freeze", typeid(IKxFreezeButton), {135, 700, 135 + kWf, 0}},
        {"minus", typeid(IKxZoomSwitch), {970, 705, 995, 730}},
        {"plus", typeid(IKxZoomSwitch), {1095, 705, 1120, 730}},
        {"zoom text", typeid(IZoomTextControl), {996, 711, 1091, 727}},
        {"LFO 1", typeid(IKxScopeWaveSelectionButton), {300, 705, 0, 0}},
        {"LFO 2", typeid(IKxScopeWaveSelectionButton), {380, 705, 0, 0}},
        {"LFO 3", typeid(IKxScopeWaveSelectionButton), {460, 705, 0, 0}},
        {"volume envelope", typeid(IKxScopeWaveSelectionButton), {540, 705, 0, 0}},
        {"filter envelope", typeid(IKxScopeWaveSelectionButton), {620, 705, 0, 0}},
        {"output", typeid(IKxScopeWaveSelectionButton), {700, 705, 0, 0}},
        {"draw style", typeid(IKxScopeHollowFilledSelectionButton), {220, 705, 0, 0}},
    };
    const std::vector<int>& list = Access::scopeTabControls(plug());
    // Must stop the test on a mismatch, since the loop indexes rows by list position and the
    // checks after it use fixed positions up to 12.
    ASSERT_EQ(list.size(), std::size(rows));
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(rows[i].role);
        if (i > 0) {
            EXPECT_EQ(list[i], list[i - 1] + 1) << "attached one after the other";
        }
        const IControl& c = *g().GetControl(list[i]);
        // typeid on the reference gives the object's own class, so a class derived from the
        // expected one fails too.
        EXPECT_EQ(typeid(c), rows[i].type);
        const IRECT& r = c.GetRECT();
        EXPECT_EQ(r.L, rows[i].rect.L);
        EXPECT_EQ(r.T, rows[i].rect.T);
        if (rows[i].rect.R) {
            EXPECT_EQ(r.R, rows[i].rect.R);
        }
        if (rows[i].rect.B) {
            EXPECT_EQ(r.B, rows[i].rect.B);
        }
        EXPECT_EQ(c.ParamIdx(), -1);
    }
    // The trace buttons name their traces in row order.
    for (int t = 0; t < 6; ++t) {
        // The trace buttons start at position 7, so the output button at 7 + 5 = 12 must report
        // type 6. A control of another class makes the cast throw.
        const auto& button = dynamic_cast<const IKxScopeWaveSelectionButton&>(*g().GetControl(list[7 + t]));
        EXPECT_EQ(button.getType(), t + 1);
    }
    EXPECT_EQ(Access::waveDrawer(plug()), g().GetControl(list[2]));
    EXPECT_EQ(Access::freezeButton(plug()), g().GetControl(list[3]));
    EXPECT_EQ(Access::zoomText(plug()), g().GetControl(list[6]));
    EXPECT_EQ(Access::zoomText(plug())->GetText(), "100 %");
    EXPECT_EQ(Access::zoomText(plug())->GetIText().mSize, Access::textStyles(plug())[1]->mSize);
}

TEST_F(ScopeTab, OnlyTheShownTabsControlsAreVisible)
{
    const auto& plugList = Access::plugTabControls(plug());
    const auto& scopeList = Access::scopeTabControls(plug());
    const auto& aboutList = Access::aboutTabControls(plug());
    {
        // As built, before any switch.
        auto fresh = makeEditorPlug();
        IGraphics& built = *Access::graphics(*fresh);
        for (int idx : Access::scopeTabControls(*fresh))
            EXPECT_TRUE(built.GetControl(idx)->IsHidden()) << idx;
        for (int idx : Access::aboutTabControls(*fresh))
            EXPECT_TRUE(built.GetControl(idx)->IsHidden()) << idx;
        for (int idx : Access::plugTabControls(*fresh))
            EXPECT_FALSE(built.GetControl(idx)->IsHidden()) << idx;
    }
    auto expectShown = [&](const std::vector<int>& shown) {
        // Comparing whole sets catches both a control that failed to appear and one left showing
        // from the tab before.
        std::set<int> expected = alwaysVisible(plug());
        expected.insert(shown.begin(), shown.end());
        EXPECT_EQ(visibleControls(g()), expected);
    };
    plug().onScopeTab();
    expectShown(scopeList);
    plug().onAboutTab();
    expectShown(aboutList);
    plug().onPlugTab();
    expectShown(plugList);
}

TEST_F(ScopeTab, PlayedKickFillsTheDisplay)
{
    // A kick played with the scope tab shown, as a person would see it.
    Access::start(plug(), 44100.0, 64);
    plug().onScopeTab();
    PlugRun run(plug(), 64);
    // Four beats of 0.2 s held and 0.05 s released make one second of sound.
    for (int beat = 0; beat < 4; ++beat) {
        run.noteOn(36);
        run.seconds(0.2);
        run.noteOff(36);
        run.seconds(0.05);
    }
    IKxWaveDrawer& drawer = *Access::waveDrawer(plug());
    // Read before the tick, because a redraw clears the flag.
    EXPECT_TRUE(drawer.IsDirty());
    g().tick();
    // Saved before the pixels are counted, so the picture is there to look at when the count
    // fails.
    EXPECT_TRUE(g().SavePng(artefact("scope_tab.png")));
    // The output trace's colour fills part of the lanes.
    long white = 0;
    const IRECT inner = drawer.GetInnerRECT();
    for (int y = inner.T; y <= inner.B; ++y)
        for (int x = inner.L; x < inner.R; ++x)
            white += g().GetSurface().pixel(x, y) == lice::Color{255, 250, 250, 255};
    // Only pixels of exactly the trace's colour are counted, so blended ones add nothing.
    EXPECT_GT(white, 200);
    plug().OnActivate(false);
}
