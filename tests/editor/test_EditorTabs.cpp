/*
 * Follows a tab change from its four sources: a direct operation, a click on a tab button, a
 * program file and a restored preset. expectTabShown is the common measure: the set of visible
 * controls, the stored tab index and the value of each button must agree. A preset restore is the
 * exception, changing the stored index alone. The remaining tests cover the scope, which its
 * button clears on every click, and operations on a plug-in whose graphics hold only a single
 * control.
 */
#include "EditorFixture.h"


using namespace editor;
using Kraxwerke::IKxTabButton;

namespace {

class EditorTabs : public EditorSuite {
protected:
    static void SetUpTestSuite()
    {
        // This function hides the base class's one of the same name, so the base must be called
        // explicitly, and first, since plug() is used straight after.
        EditorSuite::SetUpTestSuite();
        // A tab whose builder places nothing yet gets one picture, hidden as
        // its builder will leave it.
        addProbeIfEmpty(Access::aboutTabControls(plug()), 10006, 100, 100);
        addProbeIfEmpty(Access::scopeTabControls(plug()), 2016, 300, 300);
    }
    // An empty list would let the visibility check pass without testing that tab's own controls.
    static void addProbeIfEmpty(std::vector<int>& list, int imageId, int x, int y)
    {
        if (!list.empty())
            return;
        const IBitmap picture = image(imageId);
        const int idx = Access::attachToTab(plug(), new IBitmapControl(&plug(), x, y, &picture), &list);
        g().GetControl(idx)->Hide(true);
    }

    struct TabCase {
        const char* name;
        Kraxwerke::PlugTabs tab;
        void (ZorbVexor::*operation)();
        IKxTabButton* (*button)(ZorbVexor&);
        std::vector<int>& (*list)(ZorbVexor&);
    };
    // Indexed by number in the tests below: 0 is synthesis, 1 scope and 2 about, the same numbers
    // as the stored tab index.
    static constexpr TabCase kCases[] = {
        {"synthesis", Kraxwerke::kPlugTab, &ZorbVexor::onPlugTab, &Access::plugTabButton, &Access::plugTabControls},
        {"scope", Kraxwerke::kScopeTab, &ZorbVexor::onScopeTab, &Access::scopeTabButton,
         &Access::scopeTabControls},
        {"about", Kraxwerke::kAboutTab, &ZorbVexor::onAboutTab, &Access::aboutTabButton,
         &Access::aboutTabControls},
    };

    // Exactly the frame and the tab's list visible, the tab stored and only
    // its button lit.
    static void expectTabShown(const TabCase& c)
    {
        SCOPED_TRACE(c.name);
        std::set<int> expected = alwaysVisible(plug());
        expected.insert(c.list(plug()).begin(), c.list(plug()).end());
        // Comparing whole sets finds controls that wrongly stay visible as well as missing ones.
        EXPECT_EQ(visibleControls(g()), expected);
        EXPECT_EQ(Access::config(plug()).visibleTabIndex(), c.tab);
        for (const TabCase& other : kCases)
            EXPECT_EQ(other.button(plug())->GetValue(), other.tab == c.tab ? 1.0 : 0.0) << other.name;
    }

    static std::vector<bool> hiddenFlags()
    {
        std::vector<bool> hidden;
        for (int i = 0; i < g().NControls(); ++i)
            hidden.push_back(g().GetControl(i)->IsHidden());
        return hidden;
    }

    // A program file of the current program whose configuration names the tab.
    std::string programFileShowing(const std::string& tabValue)
    {
        const std::string path = folder.file("tab.kx");
        EXPECT_TRUE(plug().SaveProgAsKX(path));
        std::string text = readText(path);
        const std::string key = "UiConfig.VisibleTab = ";
        const std::size_t at = text.find(key);
        const std::size_t end = at == std::string::npos ? at : text.find(';', at);
        EXPECT_NE(end, std::string::npos) << text;
        // A function that returns a value cannot use ASSERT, so after the failed expectation the
        // file goes back unchanged.
        if (end == std::string::npos)
            return path;
        // Only the text between the key and its semicolon is replaced: with tabValue 2,
        // "UiConfig.VisibleTab = 0;" becomes "UiConfig.VisibleTab = 2;".
        const std::string changed = text.replace(at + key.size(), end - at - key.size(), tabValue);
        writeFile(path, std::vector<unsigned char>(changed.begin(), changed.end()));
        return path;
    }

    TempDir folder;
};

} // namespace

TEST_F(EditorTabs, EachOperationShowsExactlyItsTab)
{
    for (const TabCase& c : kCases) {
        (plug().*c.operation)();
        expectTabShown(c);
    }
    // And back from each tab to each other.
    for (const TabCase& from : kCases)
        for (const TabCase& to : kCases) {
            (plug().*from.operation)();
            (plug().*to.operation)();
            expectTabShown(to);
        }
    // The test tab is no tab: the about tab stays.
    plug().onTestTab();
    // The loops end with about followed by about, so kCases[2] is the tab that must still be
    // showing.
    expectTabShown(kCases[2]);
}

TEST_F(EditorTabs, TheAboutTabHidesThePanelAndTheWordmark)
{
    plug().onAboutTab();
    EXPECT_TRUE(g().GetControl(FrameIndices::kPanel)->IsHidden());
    // The test takes the wordmark to be the last control in the synthesis tab's list; adding a
    // control after it would move the check to that control.
    EXPECT_TRUE(g().GetControl(Access::plugTabControls(plug()).back())->IsHidden());
    EXPECT_FALSE(g().GetControl(badgeIndex(plug()))->IsHidden());
}

TEST_F(EditorTabs, ClickingAButtonIsItsOperation)
{
    for (const TabCase& c : kCases) {
        clickCentre(g(), *c.button(plug()));
        expectTabShown(c);
        EXPECT_TRUE(c.button(plug())->IsDirty());

        // Once more on the lit button: nothing visible changes.
        g().tick();
        // A copy, taken after a tick has drawn the first click, so that the second click is the
        // only thing that can change the surface.
        const lice::Surface before = g().GetSurface();
        clickCentre(g(), *c.button(plug()));
        expectTabShown(c);
        g().tick();
        EXPECT_TRUE(sameSurface(g().GetSurface(), before));
    }
    // A double click on a button runs its operation too.
    const IRECT& r = Access::aboutTabButton(plug())->GetRECT();
    g().OnMouseDblClick(r.L + 2, r.T + 2, IMouseMod(true));
    g().OnMouseUp(r.L + 2, r.T + 2, IMouseMod(true));
    expectTabShown(kCases[2]);
}

TEST_F(EditorTabs, TheScopeButtonClearsTheScopeOnEveryClick)
{
    Kraxwerke::ScopeFeed& scope = Access::scope(plug());
    constexpr int n = 2000;
    const std::vector<double> signal(n, 0.5);
    const std::vector<Kraxwerke::Types::KxSignalSet> modulation(n);
    // In the second round the scope tab is already showing, so the click must clear the scope
    // without a change of tab.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            // The mutex is held just for feeding the scope and is released before the click.
            std::lock_guard<std::recursive_mutex> lock(plug().GetMutex());
            scope.process(signal.data(), signal.data(), modulation.data(), signal.data(), signal.data(), n, 44100.0);
        }
        const uint16_t writeIndex = scope.points().writeIndex();
        // Needed before reading writeIndex - 1; at 0 that would be index -1.
        ASSERT_GT(writeIndex, 0);
        ASSERT_FALSE(scope.points().at(writeIndex - 1).cleared);
        ASSERT_EQ(scope.points().at(writeIndex - 1).outputLeft, 0.5);

        clickCentre(g(), *Access::scopeTabButton(plug()));
        // Clearing blanks the samples but leaves the write position where it was.
        EXPECT_EQ(scope.points().writeIndex(), writeIndex);
        for (int i = 0; i < scope.points().capacity(); ++i) {
            const Kraxwerke::Types::VisSample p = scope.points().at(i);
            ASSERT_TRUE(p.cleared) << i;
            for (double v : {p.inputLeft, p.inputRight, p.outputLeft, p.outputRight, p.modulation1, p.modulation2,
                             p.modulation3, p.envelope1, p.envelope2})
                ASSERT_EQ(v, 0.0) << i;
        }
    }
}

TEST_F(EditorTabs, AProgramFileShowsTheTabItNames)
{
    const struct {
        const char* value;
        const TabCase& shown;
    } rows[] = {{"2", kCases[2]}, {"1", kCases[1]}, {"0", kCases[0]}};
    for (const auto& row : rows) {
        plug().LoadProgFromKX(programFileShowing(row.value));
        expectTabShown(row.shown);
    }

    plug().onScopeTab();
    // The state with the scope tab showing; a tab number of 7 must leave both it and the lit
    // button alone.
    const std::vector<bool> before = hiddenFlags();
    plug().LoadProgFromKX(programFileShowing("7"));
    EXPECT_EQ(hiddenFlags(), before) << "no tab of that number";
    EXPECT_EQ(Access::scopeTabButton(plug())->GetValue(), 1.0);
}

TEST_F(EditorTabs, AStateChunkStoresTheTabWithoutSwitching)
{
    // The index is set directly in the configuration, so the preset holds scope while the controls
    // still show synthesis. Setting it back afterwards makes the restored value visible as a
    // change.
    Access::config(plug()).setVisibleTab(Kraxwerke::kScopeTab);
    plug().ModifyCurrentPreset();
    Access::config(plug()).setVisibleTab(Kraxwerke::kPlugTab);
    const std::vector<bool> before = hiddenFlags();

    ASSERT_TRUE(plug().RestorePreset(plug().GetCurrentPresetIdx()));
    EXPECT_EQ(Access::config(plug()).visibleTabIndex(), Kraxwerke::kScopeTab);
    EXPECT_EQ(hiddenFlags(), before);
    EXPECT_EQ(Access::plugTabButton(plug())->GetValue(), 1.0);
    EXPECT_EQ(Access::scopeTabButton(plug())->GetValue(), 0.0);
}

TEST_F(EditorTabs, OnAHeadlessPlugInOperationsStoreTheTabAndTouchNoControl)
{
    const auto plug = Access::make();
    // A stand-in editor, as tests of the parameter updates attach one.
    auto* standIn = new IGraphics(plug.get());
    plug->AttachGraphics(standIn);
    auto* control = new IControl(plug.get(), IRECT(0, 0, 10, 10));
    standIn->AttachControl(control);
    // Starts clean, so a dirty flag at the end could only come from the tab operations.
    control->SetClean();

    Kraxwerke::ScopeFeed& scope = Access::scope(*plug);
    constexpr int n = 1000;
    const std::vector<double> signal(n, 0.25);
    const std::vector<Kraxwerke::Types::KxSignalSet> modulation(n);
    scope.process(signal.data(), signal.data(), modulation.data(), signal.data(), signal.data(), n, 44100.0);
    ASSERT_GT(scope.points().writeIndex(), 0);

    plug->onAboutTab();
    EXPECT_EQ(Access::config(*plug).visibleTabIndex(), 2);
    plug->onScopeTab();
    EXPECT_EQ(Access::config(*plug).visibleTabIndex(), 1);
    EXPECT_TRUE(scope.points().at(0).cleared);
    plug->onPlugTab();
    EXPECT_EQ(Access::config(*plug).visibleTabIndex(), 0);
    EXPECT_FALSE(control->IsHidden());
    EXPECT_FALSE(control->IsDirty());
}
