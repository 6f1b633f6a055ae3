#include "MenuWindowRig.h"
#include "SynthProgram.h"

#include <cstring>

namespace {

using namespace menu_window;

// The program menu of the program's window, clicked as a person clicks it:
// a category's title, once hovering has opened its submenu, then an item.
// FLTK's menu loop, which every pop-up of the window host goes through,
// closed the whole menu at that click on the title.
class PopupMenuWindow : public MenuWindowTest {};

TEST_F(PopupMenuWindow, AClickedCategoryStaysOpenAndItsItemIsChosen)
{
    std::vector<Kraxwerke::PresetMenuGroup> groups;
    Kraxwerke::SynthProgram::getFreePrograms(&groups);
    ASSERT_EQ(static_cast<int>(groups.size()), kCategoryCount);
    int category = -1;
    for (int i = 0; i < kCategoryCount; ++i)
        if (std::strcmp(groups[static_cast<size_t>(i)].name, "Basses") == 0)
            category = i;
    ASSERT_GE(category, 0);
    const Kraxwerke::PresetMenuGroup& basses = groups[static_cast<size_t>(category)];
    const int item = 2;
    const int program = basses.firstIndex + item;
    ASSERT_LT(program, basses.endIndex);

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
    const MenuRows sub{*level, basses.endIndex - basses.firstIndex};
    ASSERT_EQ(sub.height(), top->height());

    // The click on its title keeps the menu up: the item the pointer moves
    // to next is highlighted in the submenu that is still open.
    ASSERT_TRUE(xdotool({"click", "1"}));
    ASSERT_TRUE(movePointer(sub.centreX(), sub.middle(item)));
    std::optional<lice::Surface> shot;
    const std::string picture = artefact("program_menu_clicked_category.png");
    ASSERT_TRUE(JackTest::waitFor(
        [&] {
            shot = screenshot(picture);
            return shot && highlighted(*shot, sub, item);
        },
        kCeiling))
        << "the menu closed at the click on the category's title; see " << picture;
    // The category's title stays highlighted beside it.
    EXPECT_TRUE(highlighted(*shot, *top, category)) << picture;

    // The click on the item chooses its program and closes the menu.
    ASSERT_TRUE(xdotool({"click", "1"}));
    EXPECT_TRUE(JackTest::waitFor(
        [&] {
            for (const OverWindow& w : overWindows())
                if (w.id == top->window.id || w.id == sub.window.id)
                    return false;
            return true;
        },
        kCeiling))
        << "the menu stayed open after the item was clicked";
    rest();
    ASSERT_TRUE(reference->RestorePreset(program));
    EXPECT_TRUE(windowShows(field, "program_chosen.png")) << "program " << program;

    expectCleanExit(*app);
}

} // namespace
