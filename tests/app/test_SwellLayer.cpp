/*
 * Checks the layer's menu and dialog calls against a backend that plays queued scripts in place of
 * a user. Menu tests load small resource tables, change the menus through the layer and read them
 * back as trees that compare by value. Dialog tests queue a script and then enter the modal call;
 * the scripted actions reach the dialog procedure, which records them in a shared global for the
 * test to compare afterwards. That global and the registered resources are set up before each
 * test.
 */
#include "SwellDriver.h"
#include "app_resource.h"

#include <utility>

namespace {

using namespace SwellDriver;

// ---------------------------------------------------------------------------
// Menus

struct MenuEntry {
    std::string text;
    int command = 0;
    bool separator = false;
    std::vector<MenuEntry> submenu;
    // Compares the submenus too, at every depth, so a single EXPECT_EQ covers a whole menu.
    bool operator==(const MenuEntry&) const = default;
};

// The menu as the layer's own calls read it.
std::vector<MenuEntry> readMenu(HMENU menu)
{
    std::vector<MenuEntry> entries;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // Emptied for each item, so that a separator reads as "" and not as the text of the item
        // before it.
        char text[128] = "";
        MENUITEMINFO info{.fMask = MIIM_TYPE | MIIM_ID | MIIM_SUBMENU, .dwTypeData = text, .cch = sizeof text};
        // The true asks by position; separators and submenu titles here share the command 0 and
        // could not be told apart by it.
        EXPECT_TRUE(GetMenuItemInfo(menu, static_cast<UINT>(i), true, &info));
        MenuEntry entry{text, static_cast<int>(info.wID), info.fType == MFT_SEPARATOR, {}};
        if (info.hSubMenu)
            entry.submenu = readMenu(info.hSubMenu);
        entries.push_back(entry);
    }
    return entries;
}

// A null text makes a separator, which readMenu gives back as an empty text with command 0.
constexpr MenuItemResource kAppItems[] = {{"About", 1}, {nullptr, 0}, {"Quit", 2}};
constexpr MenuItemResource kEditItems[] = {{"Copy", 3}};
constexpr MenuItemResource kBarItems[] = {{"App", 0, kAppItems, std::size(kAppItems)},
                                          {"Edit", 0, kEditItems, std::size(kEditItems)}};
constexpr int kTestBar = 900;
const MenuResource kTestMenus[] = {{kTestBar, kBarItems}};

// What readMenu must return for kTestBar; keep it in step with the tables above.
const std::vector<MenuEntry> kTestBarEntries = {
    {"App", 0, false, {{"About", 1, false, {}}, {"", 0, true, {}}, {"Quit", 2, false, {}}}},
    {"Edit", 0, false, {{"Copy", 3, false, {}}}},
};

class SwellMenu : public SwellDriver::Test {
protected:
    void SetUp() override
    {
        SwellDriver::Test::SetUp();
        RegisterAppResources();
        // Must add to the program's own resources and not replace them, because the tests load
        // both IDR_MENU1 and kTestBar.
        SWELL_RegisterResources({}, kTestMenus);
    }
};

TEST_F(SwellMenu, TheProgramMenuHoldsItsThreeCommands)
{
    // The expected commands are written as numbers, so a renumbered resource constant fails here.
    HMENU menu = SWELL_LoadMenu(IDR_MENU1);
    EXPECT_EQ(readMenu(menu),
              (std::vector<MenuEntry>{{"&File", 0, false, {{"Preferences...", 40006, false, {}}, {"&Quit", 40007, false, {}}}},
                                      {"&Help", 0, false, {{"&About", 40005, false, {}}}}}));
    DestroyMenu(menu);
}

TEST_F(SwellMenu, DuplicateIsADeepCopyThatOutlivesTheOriginal)
{
    HMENU original = SWELL_LoadMenu(kTestBar);
    HMENU copy = SWELL_DuplicateMenu(original);
    EXPECT_EQ(readMenu(copy), kTestBarEntries);
    // Shared submenus would be destroyed with the original, and the copy would be left with
    // dangling handles.
    EXPECT_NE(GetSubMenu(copy, 0), GetSubMenu(original, 0));
    DestroyMenu(original);
    EXPECT_EQ(readMenu(copy), kTestBarEntries);
    DestroyMenu(copy);
}

TEST_F(SwellMenu, DeleteAndInsertFindTheirItems)
{
    HMENU menu = SWELL_LoadMenu(kTestBar);
    // By command, inside a submenu.
    EXPECT_TRUE(DeleteMenu(menu, 3, MF_BYCOMMAND));
    // Only "Copy" is gone: its parent "Edit" stays in the bar with an empty submenu, which is why
    // the count below is still 2.
    EXPECT_TRUE(readMenu(menu)[1].submenu.empty());
    EXPECT_FALSE(DeleteMenu(menu, 99, MF_BYCOMMAND));
    // By position past the end: nothing.
    EXPECT_FALSE(DeleteMenu(menu, 7, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    // Inserting past the end appends.
    char text[] = "Tail";
    // MIIM_SUBMENU is not in the mask, so the new item is a plain command.
    const MENUITEMINFO info{.fMask = MIIM_TYPE | MIIM_ID, .fType = MFT_STRING, .wID = 77, .dwTypeData = text};
    EXPECT_TRUE(InsertMenuItem(menu, 50, true, &info));
    // Position 50 in a menu of two items ends up as index 2.
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_EQ(readMenu(menu)[2], (MenuEntry{"Tail", 77, false, {}}));
    // A deleted item's submenu goes with it (ASan would see a leak).
    EXPECT_TRUE(DeleteMenu(menu, 0, MF_BYPOSITION));
    // "Edit" has moved up from index 1 to 0.
    EXPECT_EQ(readMenu(menu)[0].text, "Edit");
    DestroyMenu(menu);
}

// ---------------------------------------------------------------------------
// Dialogs

constexpr int kTestDialog = 901;
constexpr int kCombo = 10;
constexpr int kCheck = 11;
constexpr int kButton = 12;
constexpr int kEndSeven = 13;
constexpr DialogControl kTestControls[] = {
    {ControlKind::combo, kCombo, "", 10, 10, 100, 100},
    {ControlKind::checkBox, kCheck, "Check", 10, 40, 60, 20},
    {ControlKind::pushButton, kButton, "Button", 10, 70, 60, 20},
    {ControlKind::pushButton, kEndSeven, "Seven", 80, 70, 60, 20},
    {ControlKind::defaultPushButton, IDOK, "OK", 150, 70, 60, 20},
};
// The size of 300 x 200 enters into the numbers of the centring test below.
const DialogResource kTestDialogs[] = {{kTestDialog, "Test", 12, 300, 200, kTestControls}};

// What the test dialog's procedure received, and whether EndDialog had ended
// the dialog before the procedure returned.
struct Received {
    std::vector<std::pair<int, int>> commands;
    // Stays false as long as EndDialog only marks the dialog as ended and the window lives until
    // the procedure returns.
    bool endedInsideProcedure = false;
};
Received gReceived;

// Fills the combo with three items and shows item 1, then records each command before acting on
// it, so the one that ends the dialog is recorded too. Only kEndSeven and IDCANCEL end it; a
// script without either runs out with the dialog still open.
INT_PTR testDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        for (int i = 0; i < 3; ++i)
            ComboAdd(GetDlgItem(dialog, kCombo), "item " + std::to_string(i));
        ComboSelect(GetDlgItem(dialog, kCombo), 1);
        return 1;
    }
    if (msg != WM_COMMAND)
        return 0;
    gReceived.commands.push_back({LOWORD(wParam), HIWORD(wParam)});
    if (LOWORD(wParam) == kEndSeven) {
        EndDialog(dialog, 7);
        // Asked right after EndDialog, while the procedure is still running: a procedure may go on
        // using its handle and controls after that call.
        gReceived.endedInsideProcedure = !IsWindow(dialog);
    }
    if (LOWORD(wParam) == IDCANCEL)
        EndDialog(dialog, IDCANCEL);
    return 1;
}

class SwellDialog : public SwellDriver::Test {
protected:
    void SetUp() override
    {
        SwellDriver::Test::SetUp();
        SWELL_RegisterResources(kTestDialogs, {});
        // The record is global, so commands from an earlier test would otherwise remain in it.
        gReceived = {};
    }

    // The script has to be queued first, since SWELL_DialogBox returns only when the dialog is
    // over. Its result is the value given to EndDialog, or -1 if the script never got there.
    INT_PTR runDialog(SwellHeadless::Script script)
    {
        SwellHeadless::queueScript(std::move(script));
        return SWELL_DialogBox(kTestDialog, nullptr, testDialogProc, 0);
    }
};

TEST_F(SwellDialog, ActionsNotifyTheProcedure)
{
    bool checkedAfterToggle = false;
    // The check box gets a click and then a toggle. Both notify, but the box reads as checked
    // afterwards; had both flipped it, it would be unchecked again.
    EXPECT_EQ(runDialog({pick(kCombo, 1), click(kButton), click(kCheck), toggle(kCheck),
                         run([&](HWND dialog) { checkedAfterToggle = CheckGet(GetDlgItem(dialog, kCheck)); }),
                         pick(kCombo, 2), click(kEndSeven)}),
              7);
    // The pick of the item already shown notifies once, like any other.
    EXPECT_EQ(gReceived.commands, (std::vector<std::pair<int, int>>{{kCombo, CBN_SELCHANGE},
                                                                    {kButton, BN_CLICKED},
                                                                    {kCheck, BN_CLICKED},
                                                                    {kCheck, BN_CLICKED},
                                                                    {kCombo, CBN_SELCHANGE},
                                                                    {kEndSeven, BN_CLICKED}}));
    EXPECT_TRUE(checkedAfterToggle);
    EXPECT_FALSE(gReceived.endedInsideProcedure);
}

// The close action reaches the procedure as the command IDCANCEL, which ends the dialog with that
// value.
TEST_F(SwellDialog, CloseCancels) { EXPECT_EQ(runDialog({close()}), IDCANCEL); }

TEST_F(SwellDialog, AScriptThatDoesNotEndTheDialogGivesMinusOne)
{
    EXPECT_EQ(runDialog({click(kButton)}), -1);
    EXPECT_EQ(backend().failures.size(), 1u);
    // The failure was expected, so it is taken out of the backend's list once it has been counted.
    backend().failures.clear();
}

TEST_F(SwellDialog, ComboKeepsEveryTextAsAdded)
{
    const std::vector<std::string> texts = {"a/b", "x&y", "_lead", "@->", "p|q", "back\\slash", "A", "A"};
    std::vector<std::string> seen;
    std::vector<int> selections;
    // Everything is read inside the script, because the combo exists only while the dialog runs.
    EXPECT_EQ(runDialog({run([&](HWND dialog) {
                             HWND combo = GetDlgItem(dialog, kCombo);
                             // Drops the three items that the procedure added at WM_INITDIALOG.
                             ComboReset(combo);
                             for (const auto& text : texts)
                                 ComboAdd(combo, text);
                             seen = comboTexts(dialog, kCombo);
                             // -1 clears the selection, and so does 8, one past the last item. 7
                             // is the second "A" and must read back as 7, not as 6, where the same
                             // text stands first.
                             for (int index : {3, -1, 7, 8, 2}) {
                                 ComboSelect(combo, index);
                                 selections.push_back(ComboSelection(combo));
                             }
                         }),
                         close()}),
              IDCANCEL);
    EXPECT_EQ(seen, texts);
    EXPECT_EQ(selections, (std::vector<int>{3, -1, 7, -1, 2}));
}

TEST_F(SwellDialog, MessageBoxIsLoggedAndAnswersOK)
{
    // Needs no script: the backend logs the box and answers at once.
    EXPECT_EQ(MessageBox(nullptr, "line 1\nline 2", "Title", MB_OK), IDOK);
    ASSERT_EQ(backend().messageBoxes.size(), 1u);
    EXPECT_EQ(backend().messageBoxes[0].text, "line 1\nline 2");
    EXPECT_EQ(backend().messageBoxes[0].title, "Title");
}

TEST_F(SwellDialog, DialogBoxIsCentredOnItsParent)
{
    RECT seen;
    // Measured while the dialog is up. With 300 x 200 the left edge is (1400 - 300) / 2 = 550 and
    // the top (900 - 200) / 2 = 350, which puts the right edge at 850 and the bottom at 550.
    EXPECT_EQ(runDialog({run([&](HWND dialog) { seen = SWELL_GetWindowRect(dialog); }), close()}), IDCANCEL);
    // No parent: the work area of 1400 x 900.
    EXPECT_EQ(seen, (RECT{550, 350, 850, 550}));
}

} // namespace
