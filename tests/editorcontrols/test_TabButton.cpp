// The tab button: its start value, the tab operation a press calls, and the
// frame it shows.

#include "ControlTestUtil.h"
#include "DemoEditor.h"
#include "UiControls.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Kraxwerke;

namespace {

// lice::Color lists red first and alpha last, unlike IColor with its alpha first. The two frames
// share no colour channel but alpha, so one pixel tells which was drawn.
constexpr lice::Color kIdle{200, 0, 0, 255};   // frame 1
constexpr lice::Color kActive{0, 200, 0, 255}; // frame 2
// One past the values 0 to 2 that the tests use for real tabs.
constexpr int kOtherTab = 3;                   // no tab the editor has

// Records the tab operations in the order they are called, 3 for the test tab.
struct RecordingTabs : ITabController {
    void onPlugTab() override { calls.push_back(kPlugTab); }
    void onScopeTab() override { calls.push_back(kScopeTab); }
    void onAboutTab() override { calls.push_back(kAboutTab); }
    void onTestTab() override { calls.push_back(kOtherTab); }
    std::vector<int> calls;
};

// One button on a small canvas, wired to a recorder in place of an editor. Members are built in
// declaration order before the constructor body runs, so plug has to stay above g, which takes its
// address.
struct TabButtonFixture {
    // Takes an int so that a test can pass kOtherTab, which the cast then forces into the enum.
    explicit TabButtonFixture(int tab)
    {
        button = new IKxTabButton(&plug, &tabs, kX, kY, -1, static_cast<PlugTabs>(tab), &strip);
        g.AttachControl(button);
        // Clears the dirty mark left from set-up, so a later IsDirty() can only come from what the
        // test did.
        button->SetClean();
    }

    void click(const IMouseMod& mod = IMouseMod(true))
    {
        // The button covers x 20 to 100 and y 10 to 30, so this is its centre, (60, 20).
        g.OnMouseDown(kX + 40, kY + 10, mod);
        g.OnMouseUp(kX + 40, kY + 10, mod);
    }

    // Renders into a fresh surface each time, so the pixel shows the button's present state and
    // not an earlier drawing.
    lice::Color probe()
    {
        lice::Surface s;
        g.RenderAllTo(s);
        return s.pixel(kX + 40, kY + 10);
    }

    static constexpr int kX = 20, kY = 10;
    demo::DemoPlug plug;
    RecordingTabs tabs;
    IGraphics g{&plug, 140, 50, 0};
    IBitmap strip = ctl::framesBitmap(80, 20, {kIdle, kActive});
    IKxTabButton* button = nullptr;
};

} // namespace

TEST(TabButton, OnlyTheSynthesisTabStartsPressed)
{
    for (const int tab : {0, 1, 2}) {
        TabButtonFixture f(tab);
        EXPECT_EQ(f.button->GetValue(), tab == 0 ? 1.0 : 0.0) << tab;
        EXPECT_EQ(f.button->GetTab(), tab);
        EXPECT_EQ(f.button->GetRECT(), IRECT(20, 10, 100, 30)) << "one frame of the strip";
        EXPECT_EQ(f.button->ParamIdx(), -1);
    }
}

TEST(TabButton, APressSelectsItsTabEveryTime)
{
    for (const int tab : {0, 1, 2, kOtherTab}) {
        TabButtonFixture f(tab);
        f.click();
        EXPECT_EQ(f.button->GetValue(), 1.0) << tab;
        EXPECT_TRUE(f.button->IsDirty()) << tab;
        // For kOtherTab the list stays empty: onTestTab() would have recorded a 3, so this also
        // proves that it isn't called.
        const std::vector<int> once = tab == kOtherTab ? std::vector<int>{} : std::vector<int>{tab};
        EXPECT_EQ(f.tabs.calls, once) << tab;

        // The visible tab's button stays pressed and runs its operation again.
        f.click(IMouseMod(true, false, true, true, true));
        EXPECT_EQ(f.button->GetValue(), 1.0) << tab;
        // Two calls for a real tab, still none for kOtherTab.
        EXPECT_EQ(f.tabs.calls.size(), 2 * once.size()) << tab;
        EXPECT_TRUE(f.plug.changes.empty()) << tab;
    }
}

TEST(TabButton, ADoubleClickIsASecondPress)
{
    TabButtonFixture f(kScopeTab);
    const IMouseMod left(true);
    f.g.OnMouseDown(60, 20, left);
    f.g.OnMouseUp(60, 20, left);
    // The second press of a double click arrives as its own event in place of a mouse down, so a
    // button handling only OnMouseDown would miss it.
    f.g.OnMouseDblClick(60, 20, left);
    f.g.OnMouseUp(60, 20, left);
    EXPECT_EQ(f.tabs.calls, (std::vector<int>{kScopeTab, kScopeTab}));
    EXPECT_EQ(f.button->GetValue(), 1.0);
}

TEST(TabButton, SetActiveShowsTheStateWithoutCallingAnything)
{
    TabButtonFixture f(kPlugTab);
    // The synthesis tab's button starts at 1.0, so switching it off is a real change.
    f.button->SetActive(false);
    EXPECT_EQ(f.button->GetValue(), 0.0);
    EXPECT_TRUE(f.button->IsDirty());
    // Without this the dirty mark from switching off would satisfy the check after switching on.
    f.button->SetClean();
    f.button->SetActive(true);
    EXPECT_EQ(f.button->GetValue(), 1.0);
    EXPECT_TRUE(f.button->IsDirty());
    EXPECT_TRUE(f.tabs.calls.empty());
    EXPECT_TRUE(f.plug.changes.empty()) << "no parameter is written";
}

TEST(TabButton, ThePressedFrameShowsOnlyWhileActive)
{
    // This tab's button starts at 0.0, so the idle frame is seen before any press.
    TabButtonFixture f(kAboutTab);
    EXPECT_EQ(f.probe(), kIdle);
    f.click();
    EXPECT_EQ(f.probe(), kActive);
    f.button->SetActive(false);
    EXPECT_EQ(f.probe(), kIdle);
}
