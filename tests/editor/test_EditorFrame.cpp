/*
 * Checks the frame of a built editor: its size, fixed pictures, tab buttons and text styles, and
 * the three lists that sort control indexes by tab. The tests read the editor through plug(), g()
 * and image(), and reach the plug-in's internals through Access. A listed control belongs to one
 * tab, while the background, tab buttons and badge are in no list. Indexes follow the order in
 * which controls were attached, so many checks here depend on build order.
 */
#include "EditorFixture.h"

#include <algorithm>
#include <typeinfo>

using namespace editor;
using Kraxwerke::IKxTabButton;

namespace {

class EditorFrame : public EditorSuite {
protected:
    // Which list holds the index: 0 synthesis, 1 scope, 2 about, -1 none;
    // -2 when more than one does.
    static int listOf(int idx)
    {
        // A second hit turns the result into -2 and a third keeps it there. Repeats within one
        // list are not noticed here; the ascending-order check on the lists catches those.
        int found = -1;
        const std::vector<int>* lists[] = {&Access::plugTabControls(plug()), &Access::scopeTabControls(plug()),
                                           &Access::aboutTabControls(plug())};
        for (int k = 0; k < 3; ++k)
            if (std::count(lists[k]->begin(), lists[k]->end(), idx) > 0)
                found = found == -1 ? k : -2;
        return found;
    }

    // The size comes from the image itself, so callers give only the top left corner. A failed
    // ASSERT leaves just this helper, and the calling test goes on.
    static void expectPictureAt(int idx, int imageId, int x, int y)
    {
        SCOPED_TRACE("control " + std::to_string(idx) + ", image " + std::to_string(imageId));
        const auto* control = dynamic_cast<const IBitmapControl*>(g().GetControl(idx));
        ASSERT_NE(control, nullptr);
        // The cast above also accepts derived classes; this demands the exact type, so a more
        // specialised control showing the same image fails.
        EXPECT_EQ(typeid(*control), typeid(IBitmapControl));
        const IBitmap expected = image(imageId);
        ASSERT_FALSE(expected.Empty());
        const IRECT& r = control->GetRECT();
        EXPECT_EQ((std::array{r.L, r.T, r.R, r.B}),
                  (std::array{x, y, x + expected.W, y + expected.FrameHeight()}));
        // The rectangle cannot tell two pictures of equal size apart, but their surfaces can.
        EXPECT_EQ(control->GetBitmap().mPicture.surface(), expected.mPicture.surface()) << "another picture";
        EXPECT_EQ(control->ParamIdx(), -1);
    }
};

} // namespace

TEST_F(EditorFrame, TheGraphicsObjectIsTheAttachedEditor)
{
    EXPECT_EQ(plug().GetGUI(), &g());
    EXPECT_EQ(g().GetPlug(), &plug());
    EXPECT_EQ(g().Width(), 1260);
    EXPECT_EQ(g().Height(), 835);
    EXPECT_EQ(g().FPS(), 25);
    EXPECT_EQ(g().GetBundleID(), "com.KraxWerke.standalone.ZorbVexor");

    // This plug-in has no editor, so its pointers to the graphics and to a tab button must be
    // null.
    const auto headless = Access::make();
    EXPECT_EQ(headless->GetGUI(), nullptr);
    EXPECT_EQ(Access::graphics(*headless), nullptr);
    EXPECT_EQ(Access::plugTabButton(*headless), nullptr);
}

TEST_F(EditorFrame, MakeGraphicsGivesAnEditorOfThePlugIn)
{
    // A rate of 0 falls back to 25 frames per second, while 30 is kept.
    for (const auto& [fps, expected] : {std::pair{0, 25}, std::pair{30, 30}}) {
        // The caller owns the returned object, so each pass deletes its own.
        std::unique_ptr<IGraphics> graphics(MakeGraphics(&plug(), 640, 480, fps));
        EXPECT_EQ(graphics->GetPlug(), &plug());
        EXPECT_EQ(graphics->Width(), 640);
        EXPECT_EQ(graphics->Height(), 480);
        EXPECT_EQ(graphics->FPS(), expected);
        EXPECT_EQ(graphics->GetBundleID(), ZorbVexor::kBundleID);
    }
}

TEST_F(EditorFrame, BackgroundAndPanel)
{
    expectPictureAt(FrameIndices::kBackground, kImageBackground, 0, 0);
    EXPECT_EQ(listOf(FrameIndices::kBackground), -1);

    // The panel is centred in the 1260 pixel width; an image 1000 pixels wide would start at 130.
    // Integer division drops a half pixel when the remainder is odd.
    const int panelWidth = image(kImagePanel).W;
    expectPictureAt(FrameIndices::kPanel, kImagePanel, (1260 - panelWidth) / 2, 18);
    // Calling front() on an empty vector is undefined, so an empty list ends the test first.
    ASSERT_FALSE(Access::plugTabControls(plug()).empty());
    EXPECT_EQ(Access::plugTabControls(plug()).front(), FrameIndices::kPanel);
}

TEST_F(EditorFrame, TabButtons)
{
    struct Row {
        int idx;
        IKxTabButton* pointer;
        int x;
        Kraxwerke::PlugTabs tab;
        int imageId;
        double value;
        const char* tooltip;
    };
    // The buttons take indexes 2 to 4 and stand 85 pixels apart. Only the first has the value 1,
    // because the synthesis tab is the one showing after the build.
    const Row rows[] = {
        {2, Access::plugTabButton(plug()), 502, Kraxwerke::kPlugTab, kImagePlugTab, 1.0,
         "Show the synthesis and effects controls."},
        {3, Access::scopeTabButton(plug()), 587, Kraxwerke::kScopeTab, kImageScopeTab, 0.0,
         "View the synthesized audio waveform."},
        {4, Access::aboutTabButton(plug()), 672, Kraxwerke::kAboutTab, kImageAboutTab, 0.0,
         "Show information about the plug-in and its host."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.idx);
        auto* button = dynamic_cast<IKxTabButton*>(g().GetControl(row.idx));
        ASSERT_NE(button, nullptr);
        // The stored pointer and the control at this index must be one object, not two similar
        // buttons.
        EXPECT_EQ(button, row.pointer);
        EXPECT_EQ(button->GetTab(), row.tab);
        EXPECT_EQ(button->GetValue(), row.value);
        EXPECT_EQ(button->GetTooltip(), row.tooltip);
        EXPECT_EQ(button->ParamIdx(), -1);
        const IBitmap picture = image(row.imageId);
        // The picture holds two frames, so the rectangle below takes the height of one frame, not
        // of the whole image.
        EXPECT_EQ(picture.N, 2);
        const IRECT& r = button->GetRECT();
        EXPECT_EQ((std::array{r.L, r.T, r.R, r.B}),
                  (std::array{row.x, 793, row.x + picture.W, 793 + picture.FrameHeight()}));
        EXPECT_EQ(listOf(row.idx), -1);
    }
}

TEST_F(EditorFrame, WordmarkAndBadge)
{
    // The wordmark is the last control of the synthesis tab, so it is found from the end of that
    // list.
    const int wordmark = Access::plugTabControls(plug()).back();
    expectPictureAt(wordmark, kImageWordmark, 80, 627);
    const int badge = badgeIndex(plug());
    expectPictureAt(badge, kImageBadge, 70, 792);
    EXPECT_EQ(listOf(badge), -1);
}

TEST_F(EditorFrame, TabListsCoverEveryControlOnceInAttachOrder)
{
    const int badge = badgeIndex(plug());
    const std::vector<int>& synthesis = Access::plugTabControls(plug());
    const std::vector<int>& scope = Access::scopeTabControls(plug());
    const std::vector<int>& about = Access::aboutTabControls(plug());
    for (const std::vector<int>* list : {&synthesis, &scope, &about}) {
        // Searches for neighbours where the left is not smaller than the right; finding none means
        // the list is strictly ascending. In 5, 7, 7 it would stop at the sevens, so duplicates
        // fail too.
        EXPECT_TRUE(std::adjacent_find(list->begin(), list->end(), std::greater_equal<int>()) == list->end());
        for (int idx : *list)
            EXPECT_TRUE(idx >= 0 && idx < g().NControls()) << idx;
    }
    for (const std::vector<int>* list : {&scope, &about})
        for (int idx : *list) {
            // Controls of the two other tabs are attached after the badge and start hidden, as
            // neither tab is showing yet.
            EXPECT_GT(idx, badge);
            EXPECT_TRUE(g().GetControl(idx)->IsHidden()) << idx;
        }
    // Both lists ascend, so comparing the last about index with the first scope index is enough to
    // show that the ranges do not overlap.
    if (!scope.empty() && !about.empty()) {
        EXPECT_LT(about.back(), scope.front()) << "the about tab is built first";
    }

    const std::set<int> unlisted = alwaysVisible(plug());
    // Each control must be either always visible or in exactly one list. Both -1 and -2 fail the
    // test for 0 or more, so a forgotten control and a doubly listed one are caught alike.
    for (int idx = 0; idx < g().NControls(); ++idx) {
        if (unlisted.count(idx)) {
            EXPECT_EQ(listOf(idx), -1) << idx;
        } else {
            EXPECT_GE(listOf(idx), 0) << "control " << idx << " is in no list or in two";
        }
    }
    // The synthesis tab is shown at the end of the build without a switch.
    for (int idx : Access::plugTabControls(plug()))
        EXPECT_FALSE(g().GetControl(idx)->IsHidden()) << idx;
}

TEST_F(EditorFrame, StateAfterTheBuild)
{
    // Uses a plug-in of its own, so the values read are those the build leaves behind, whatever
    // other tests do to the shared editor.
    const auto fresh = makeEditorPlug();
    EXPECT_EQ(Access::config(*fresh).visibleTabIndex(), 0);
    IGraphics& graphics = *Access::graphics(*fresh);
    EXPECT_TRUE(graphics.TooltipsEnabled());
    EXPECT_TRUE(graphics.HandlesMouseOver());
    EXPECT_EQ(Access::plugTabButton(*fresh)->GetValue(), 1.0);
}

TEST_F(EditorFrame, TextStyles)
{
    struct Row {
        const char* name;
        int size;
        IColor color;
        IText::EAlign align;
    };
    // The LFO menu colour is slightly off white, so COLOR_WHITE cannot stand in for it.
    const Row rows[] = {
        {"label", 11, COLOR_WHITE, IText::kAlignCenter},
        {"zoom text", 12, COLOR_WHITE, IText::kAlignCenter},
        {"left label", 11, COLOR_WHITE, IText::kAlignNear},
        {"right label", 11, COLOR_WHITE, IText::kAlignFar},
        {"note mode", 11, IColor(255, 255, 255, 255), IText::kAlignCenter},
        {"LFO menu", 11, IColor(255, 255, 250, 250), IText::kAlignCenter},
    };
    // Styles are matched to the rows by position alone, so the order here must follow the order in
    // which textStyles returns them.
    const auto styles = Access::textStyles(plug());
    for (std::size_t k = 0; k < std::size(rows); ++k) {
        SCOPED_TRACE(rows[k].name);
        const IText& style = *styles[k];
        EXPECT_EQ(style.mSize, rows[k].size);
        EXPECT_EQ(style.mColor, rows[k].color);
        EXPECT_EQ(style.mAlign, rows[k].align);
        EXPECT_EQ(style.mFont, "Helvetica");
        EXPECT_EQ(style.mStyle, IText::kStyleNormal);
        EXPECT_EQ(style.mOrientation, 0);
        EXPECT_EQ(style.mQuality, IText::kQualityNonAntiAliased);
        EXPECT_EQ(style.mTextEntryBGColor, DEFAULT_TEXT_ENTRY_BGCOLOR);
        EXPECT_EQ(style.mTextEntryFGColor, DEFAULT_TEXT_ENTRY_FGCOLOR);
    }
}
