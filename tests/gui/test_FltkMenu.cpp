#include "FltkMenu.h"

#include "IPopupMenu.h"

#include <FL/Fl_Menu_Item.H>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

TEST(FltkMenu, LabelsAreEscapedForFltk)
{
    const struct {
        const char* text;
        const char* label;
    } cases[] = {
        {"Drums & FX", "Drums && FX"}, {"mail@home", "mail@@home"}, {"Thrash/core", "Thrash/core"},
        {"A\\B", "A\\B"},              {"_lead", "_lead"},          {"&&", "&&&&"},
        {"", ""},                      {"@&x@", "@@&&x@@"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escapeMenuLabel(c.text), c.label) << c.text;
}

namespace {

// One entry of the built array: its label (null for a terminator), its flags
// and, for a choosable item, the menu and index it maps back to.
struct Expected {
    const char* label;
    int flags = 0;
    IPopupMenu* menu = nullptr;
    int index = -1;
};

void expectItems(const FltkMenu& built, const std::vector<Expected>& expected)
{
    ASSERT_EQ(built.size(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const Fl_Menu_Item& item = built.items()[i];
        SCOPED_TRACE("entry " + std::to_string(i));
        if (!expected[i].label) {
            EXPECT_EQ(item.label(), nullptr);
            continue;
        }
        ASSERT_NE(item.label(), nullptr);
        EXPECT_STREQ(item.label(), expected[i].label);
        EXPECT_EQ(item.flags, expected[i].flags);
        const std::optional<PopupChoice> choice = FltkMenu::choiceOf(&item);
        if (expected[i].menu) {
            ASSERT_TRUE(choice);
            EXPECT_EQ(choice->menu, expected[i].menu);
            EXPECT_EQ(choice->index, expected[i].index);
        } else {
            EXPECT_FALSE(choice);
        }
    }
}

} // namespace

// Separators at either end and in a row, a checked item in a submenu, two
// items of equal text, an empty submenu and one holding only a separator.
TEST(FltkMenu, TreeBecomesItemArray)
{
    IPopupMenu top, drums, empty, onlySeparator;
    drums.AddItem("Thrash/core");
    drums.AddItem("Thrash/core");
    drums.AddSeparator();
    drums.AddItem("mail@home");
    drums.CheckItem(1, true);
    onlySeparator.AddSeparator();

    top.AddSeparator();
    top.AddItem("One");
    top.AddSeparator();
    top.AddSeparator();
    top.AddItem("Drums & FX", &drums);
    top.AddItem("Empty", &empty);
    top.AddItem("Nothing", &onlySeparator);
    top.AddSeparator();
    top.AddItem("_lead");
    top.AddItem("A/B \\ C");
    top.AddSeparator();

    const FltkMenu built(top);
    expectItems(built, {
                           {"One", FL_MENU_DIVIDER, &top, 1},
                           {"Drums && FX", FL_SUBMENU},
                           {"Thrash/core", 0, &drums, 0},
                           {"Thrash/core", FL_MENU_TOGGLE | FL_MENU_VALUE | FL_MENU_DIVIDER, &drums, 1},
                           {"mail@@home", 0, &drums, 3},
                           {nullptr},
                           {"Empty", FL_SUBMENU},
                           {FltkMenu::kEmptyText, FL_MENU_INACTIVE},
                           {nullptr},
                           {"Nothing", FL_SUBMENU | FL_MENU_DIVIDER},
                           {FltkMenu::kEmptyText, FL_MENU_INACTIVE},
                           {nullptr},
                           {"_lead", 0, &top, 8},
                           {"A/B \\ C", 0, &top, 9},
                           {nullptr},
                       });
    // FLTK reads the same structure: four entries at the top level, the
    // submenu's three items, and the whole array's length.
    EXPECT_EQ(built.items()->size(), built.size());
    EXPECT_EQ(built.items()[1].submenu() ? built.items()[2].size() : 0, 4);
    int topLevel = 0;
    for (const Fl_Menu_Item* item = built.items(); item && item->label(); item = item->next())
        ++topLevel;
    EXPECT_EQ(topLevel, 6);
}

TEST(FltkMenu, NumberingPrefixIsPartOfTheLabel)
{
    IPopupMenu menu;
    menu.SetPrefix(2);
    menu.AddItem("Init");
    menu.AddItem("Bass & Lead");
    const FltkMenu built(menu);
    expectItems(built, {{"01: Init", 0, &menu, 0}, {"02: Bass && Lead", 0, &menu, 1}, {nullptr}});
}

// The labels belong to the builder: the menu's texts may change or vanish
// while the pop-up is open (ASan reports any read of freed text).
TEST(FltkMenu, LabelsOutliveTheMenuTexts)
{
    auto menu = std::make_unique<IPopupMenu>();
    menu->AddItem("A long enough text that is kept on the heap");
    const FltkMenu built(*menu);
    menu->GetItem(0)->SetText("changed");
    menu.reset();
    EXPECT_STREQ(built.items()[0].label(), "A long enough text that is kept on the heap");
    EXPECT_FALSE(FltkMenu::choiceOf(nullptr));
}
