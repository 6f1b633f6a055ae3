#include "MenuWindowRig.h"
#include "SynthProgram.h"

#include <cstring>

namespace {

using namespace menu_window;

// The program menu of the program's window, used as a person uses it: a
// category's title clicked once hovering has opened its submenu, then an
// item; or the keys. FLTK's menu loop, which every pop-up of the window host
// goes through, closed the whole menu with nothing chosen at that click on
// the title, and at Enter or Space there.
class PopupMenuWindow : public MenuWindowTest {
protected:
    void SetUp() override
    {
        MenuWindowTest::SetUp();
        std::vector<Kraxwerke::PresetMenuGroup> groups;
        Kraxwerke::SynthProgram::getFreePrograms(&groups);
        ASSERT_EQ(static_cast<int>(groups.size()), kCategoryCount);
        for (int i = 0; i < kCategoryCount; ++i)
            if (std::strcmp(groups[static_cast<size_t>(i)].name, "Basses") == 0) {
                category = i;
                basses = groups[static_cast<size_t>(i)];
            }
        ASSERT_GE(category, 0);
        ASSERT_LT(program(), basses.endIndex);
    }

    int program() const { return basses.firstIndex + kItem; }
    int bassCount() const { return basses.endIndex - basses.firstIndex; }

    // Until a screenshot shows the item highlighted; that screenshot.
    std::optional<lice::Surface> waitForHighlight(const MenuRows& rows, int index, const std::string& picture)
    {
        std::optional<lice::Surface> shot;
        if (JackTest::waitFor([&] { return (shot = screenshot(picture)) && highlighted(*shot, rows, index); },
                              kCeiling))
            return shot;
        return std::nullopt;
    }

    // Until no level of the menu is on the screen.
    static bool waitForClosed(const MenuRows& top, const MenuRows& sub)
    {
        return JackTest::waitFor(
            [&] {
                for (const OverWindow& w : overWindows())
                    if (w.id == top.window.id || w.id == sub.window.id)
                        return false;
                return true;
            },
            kCeiling);
    }

    // The field shows the chosen program, as the reference renders it.
    void expectChosen(const IRECT& field, const std::string& picture)
    {
        rest();
        ASSERT_TRUE(reference->RestorePreset(program()));
        EXPECT_TRUE(windowShows(field, picture)) << "program " << program();
    }

    // The item of "Basses" the tests choose.
    static constexpr int kItem = 2;
    // "Basses" in the menu's first level, and its programs.
    int category = -1;
    Kraxwerke::PresetMenuGroup basses{};
};

TEST_F(PopupMenuWindow, AClickedCategoryStaysOpenAndItsItemIsChosen)
{
    start();
    const IRECT field = programMenu().GetRECT();
    clickAt(field);
    const auto top = waitForProgramMenu();
    ASSERT_TRUE(top) << "the program menu did not open";
    ASSERT_GE(top->height(), 10) << top->window.h;

    // Hovering opens the category.
    ASSERT_TRUE(movePointer(top->centreX(), top->middle(category)));
    const auto level = waitForLevelRightOf(top->window);
    ASSERT_TRUE(level) << "hovering over \"Basses\" opened no submenu";
    const MenuRows sub{*level, bassCount()};
    ASSERT_EQ(sub.height(), top->height());

    // The click on its title keeps the menu up: the item the pointer moves
    // to next is highlighted in the submenu that is still open.
    ASSERT_TRUE(xdotool({"click", "1"}));
    ASSERT_TRUE(movePointer(sub.centreX(), sub.middle(kItem)));
    const std::string picture = artefact("program_menu_clicked_category.png");
    const auto shot = waitForHighlight(sub, kItem, picture);
    ASSERT_TRUE(shot) << "the menu closed at the click on the category's title; see " << picture;
    // The category's title stays highlighted beside it.
    EXPECT_TRUE(highlighted(*shot, *top, category)) << picture;

    // The click on the item chooses its program and closes the menu.
    ASSERT_TRUE(xdotool({"click", "1"}));
    EXPECT_TRUE(waitForClosed(*top, sub)) << "the menu stayed open after the item was clicked";
    expectChosen(field, "program_chosen.png");

    expectCleanExit(*app);
}

// The arrow keys reach the category, which opens as the highlight lands on
// it; Space, the keypad's Enter or Enter on its title moves into it, and
// Enter on an item there chooses it. The pointer stays on the field, off
// the menu, throughout.
TEST_F(PopupMenuWindow, EnterOnACategoryMovesIntoItAndEnterOnItsItemChoosesIt)
{
    start();
    const IRECT field = programMenu().GetRECT();
    for (const std::string key : {"space", "KP_Enter", "Return"}) {
        SCOPED_TRACE(key);
        clickAt(field);
        const auto top = waitForProgramMenu();
        ASSERT_TRUE(top) << "the program menu did not open";
        // The first Down highlights the first category. Each category opens
        // as the highlight passes: only once it is on "Basses" is the level
        // beside it that of "Basses".
        for (int i = 0; i <= category; ++i)
            ASSERT_TRUE(xdotool({"key", "Down"}));
        const std::string reached = artefact("program_menu_keys_on_category.png");
        ASSERT_TRUE(waitForHighlight(*top, category, reached)) << reached;
        const auto level = waitForLevelRightOf(top->window);
        ASSERT_TRUE(level) << "\"Basses\" did not open under the highlight";
        const MenuRows sub{*level, bassCount()};
        ASSERT_EQ(sub.height(), top->height());

        ASSERT_TRUE(xdotool({"key", key}));
        const std::string moved = artefact("program_menu_" + key + "_on_category.png");
        const auto shot = waitForHighlight(sub, 0, moved);
        ASSERT_TRUE(shot) << key << " on the category's title did not move into it; see " << moved;
        EXPECT_TRUE(highlighted(*shot, *top, category)) << moved;

        if (key != "Return") {
            ASSERT_TRUE(xdotool({"key", "Escape"}));
            ASSERT_TRUE(waitForClosed(*top, sub)) << "Escape left the menu open";
            continue;
        }
        for (int i = 0; i < kItem; ++i)
            ASSERT_TRUE(xdotool({"key", "Down"}));
        const std::string onItem = artefact("program_menu_keys_on_item.png");
        ASSERT_TRUE(waitForHighlight(sub, kItem, onItem)) << onItem;
        ASSERT_TRUE(xdotool({"key", "Return"}));
        EXPECT_TRUE(waitForClosed(*top, sub)) << "the menu stayed open after Enter on the item";
        expectChosen(field, "program_chosen_by_keys.png");
    }

    expectCleanExit(*app);
}

// With the pointer moved off a menu nothing is current, though the
// category it left stays open: Enter closes the menu and chooses nothing.
// An oscillator's filter list, whose last category is followed by an item
// ("Off"), which the Right key would move to from there.
TEST_F(PopupMenuWindow, EnterWithNothingCurrentChoosesNothing)
{
    constexpr int kRows = 6; // five categories, then "Off"
    constexpr int kLastCategory = 4;
    const IRECT field = Access::oscFilterMenuLeft(*reference, 0)->GetRECT();
    start();
    clickAt(field);
    const auto list = waitForOverWindow(
        [&](const OverWindow& w) { return w.x == origin.x + field.L && w.y >= origin.y + field.B - 2; });
    ASSERT_TRUE(list) << "the filter list did not open";
    const MenuRows top{*list, kRows};
    ASSERT_TRUE(movePointer(top.centreX(), top.middle(kLastCategory)));
    const auto level = waitForLevelRightOf(top.window);
    ASSERT_TRUE(level) << "hovering over the last category opened no submenu";

    // The window gets the move before the key.
    rest();
    ASSERT_TRUE(xdotool({"key", "Return"}));
    EXPECT_TRUE(waitForClosed(top, MenuRows{*level, 1})) << "the list stayed open after Enter";
    EXPECT_TRUE(windowShows(field, "filter_not_chosen.png")) << "a filter was chosen";

    expectCleanExit(*app);
}

} // namespace
