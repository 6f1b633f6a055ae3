/*
 * Checks popup menus and the headless platform that answers in place of real dialogs. A test
 * queues an answer, such as a menu path, a file or a text, and then makes the call that asks for
 * it; the platform uses up the answer and logs the call, and the test reads back the result and
 * the log. Menu and file prompts answer inside the call, while a text entry stays open until the
 * next tick. A menu, file or text call that finds no answer of its own kind counts as cancelled
 * and is noted in the unscripted list.
 */
#include "GraphicsTestUtil.h"

#include <gtest/gtest.h>

namespace {

using Kind = HeadlessPlatform::CallKind;

// Separators come out as "--", so one comparison covers both the order and the kind of the
// entries.
std::vector<std::string> texts(const IPopupMenu& menu)
{
    std::vector<std::string> out;
    for (int i = 0; i < menu.NItems(); ++i)
        out.push_back(menu.GetItem(i)->IsSeparator() ? "--" : menu.GetItem(i)->GetText());
    return out;
}

const IMouseMod kLeft(true);

} // namespace

TEST(PopupMenu, ItemsAreAddedInsertedAndChecked)
{
    IPopupMenu sub;
    IPopupMenu menu;
    // Positions refer to the list as it is at each call: "a" at 0 goes before "b", and "c" at 2
    // later moves "d" to 3. A position outside the list, such as 99 or -5, appends the item
    // instead of failing.
    menu.AddItem("b");
    menu.AddItem("a", 0);
    menu.AddItem("d", 2);
    menu.AddItem("e", 99);
    menu.AddItem("f", -5);
    menu.AddItem("c", 2);
    menu.AddSeparator(1);
    IPopupMenu::Item* submenuItem = menu.AddItem("sub", &sub);
    menu.AddItem("first", &sub, 0);
    EXPECT_EQ(texts(menu), (std::vector<std::string>{"first", "a", "--", "b", "c", "d", "e", "f", "sub"}));
    EXPECT_EQ(menu.NItems(), 9);
    EXPECT_EQ(submenuItem->GetSubmenu(), &sub);
    EXPECT_FALSE(submenuItem->IsChoosable());
    EXPECT_TRUE(menu.GetItem(2)->IsSeparator());

    menu.CheckItem(3, true);
    // Valid positions are 0 to 8 here, so -1 and 9 are the nearest ones outside. Both calls must
    // return without a crash, and GetItem gives null for the same two positions.
    menu.CheckItem(-1, true);
    menu.CheckItem(9, true);
    EXPECT_TRUE(menu.GetItem(3)->GetChecked());
    EXPECT_FALSE(menu.GetItem(4)->GetChecked());
    menu.CheckItem(3, false);
    EXPECT_FALSE(menu.GetItem(3)->GetChecked());
    EXPECT_EQ(menu.GetItem(9), nullptr);
    EXPECT_EQ(menu.GetItem(-1), nullptr);

    menu.GetItem(1)->SetText("A");
    EXPECT_EQ(menu.GetItem(1)->GetText(), "A");
    EXPECT_EQ(menu.GetChosenItemIdx(), -1);
    EXPECT_EQ(menu.GetPrefix(), 0);
    EXPECT_EQ(menu.GetItemDisplayText(1), "A");
    menu.SetPrefix(2);
    // The prefix sets the number of digits, and the number shown is the index plus one: index 1
    // gives "02" with two digits, index 8 gives "009" with three.
    EXPECT_EQ(menu.GetItemDisplayText(1), "02: A");
    menu.SetPrefix(3);
    EXPECT_EQ(menu.GetItemDisplayText(8), "009: sub");
}

TEST(PopupMenu, ChoiceTwoLevelsDeepReturnsTheSubmenu)
{
    demo::DemoPlug plug;
    IGraphics g(&plug, 100, 100, 0);
    IPopupMenu top, middle, inner;
    inner.AddItem("x");
    inner.AddItem("y");
    middle.AddItem("m0");
    middle.AddItem("deeper", &inner);
    top.AddItem("t0");
    top.AddItem("more", &middle);
    // Old choices are planted at two levels, so that a later -1 proves a reset and not just a
    // value that was never set.
    top.SetChosenItemIdx(0);
    inner.SetChosenItemIdx(0);
    top.CheckItem(0, true);
    inner.CheckItem(1, true);

    HeadlessPlatform& platform = g.GetHeadlessPlatform();
    // The path names one item per level. It has to be queued first, because CreateIPopupMenu
    // returns only when the choice has been made.
    platform.chooseMenuItem({"more", "deeper", "y"});
    // The result is the menu that holds the chosen item, not the one that was opened, so a caller
    // must read the chosen index from the returned menu.
    EXPECT_EQ(g.CreateIPopupMenu(top, {0, 0, 10, 10}), &inner);
    EXPECT_EQ(inner.GetChosenItemIdx(), 1);
    EXPECT_EQ(middle.GetChosenItemIdx(), -1);
    EXPECT_EQ(top.GetChosenItemIdx(), -1) << "reset before the menu is shown";

    // The logged snapshot shows the check marks as they were set.
    const auto menus = platform.calls(Kind::Menu);
    ASSERT_EQ(menus.size(), 1u);
    const auto& shot = menus[0].menu;
    ASSERT_EQ(shot.size(), 2u);
    EXPECT_TRUE(shot[0].checked);
    EXPECT_TRUE(shot[1].submenu);
    ASSERT_EQ(shot[1].items.size(), 2u);
    ASSERT_EQ(shot[1].items[1].items.size(), 2u);
    EXPECT_EQ(shot[1].items[1].items[1].text, "y");
    EXPECT_TRUE(shot[1].items[1].items[1].checked);
    EXPECT_FALSE(shot[1].items[1].items[0].checked);

    // An index path works like a text path: 1 is "more" in top and 0 is "m0" in middle. Inner held
    // 1 from the last round and must be back at -1, so the reset also reaches submenus the new
    // path doesn't enter.
    platform.chooseMenuIndex({1, 0});
    EXPECT_EQ(g.CreateIPopupMenu(top, {0, 0, 10, 10}), &middle);
    EXPECT_EQ(middle.GetChosenItemIdx(), 0);
    EXPECT_EQ(inner.GetChosenItemIdx(), -1);

    platform.dismissMenu();
    EXPECT_EQ(g.CreateIPopupMenu(top, {0, 0, 10, 10}), nullptr);
    // A submenu title cannot be chosen.
    platform.chooseMenuItem({"more"});
    EXPECT_EQ(g.CreateIPopupMenu(top, {0, 0, 10, 10}), nullptr);
    EXPECT_TRUE(platform.unscripted().empty());
    // Picking a title gives null like a dismissal, but it still uses up its answer and isn't
    // counted as unscripted.
    EXPECT_EQ(platform.pendingAnswers(), 0);
}

TEST(PopupMenu, DemoMenuReportsChoicesAndChecksTheCurrentOne)
{
    gfx::DemoFixture f;
    demo::DemoMenu* menu = f.editor.menu;
    const IRECT r = menu->GetRECT();
    f.platform.chooseMenuItem({"Drums & FX", "mail@home"});
    f.click(r.L + 5, r.T + 5);
    f.platform.chooseMenuIndex({0, 1});
    f.click(r.L + 5, r.T + 5);
    f.platform.dismissMenu();
    f.click(r.L + 5, r.T + 5);
    // Separators count as positions: "mail@home" comes after the one at 2 and so is 3. The
    // dismissed third click adds no choice and leaves the current one in place.
    EXPECT_EQ(menu->choices, (std::vector<demo::DemoMenu::Choice>{{"mail@home", 3}, {"Thrash/core", 1}}));
    EXPECT_EQ(menu->current(), "Thrash/core");

    const auto menus = f.platform.calls(Kind::Menu);
    ASSERT_EQ(menus.size(), 3u);
    // Each snapshot is taken as the menu opens, so it shows the choice of the click before:
    // menus[1] has item 3 checked from the first click, menus[2] has item 1 from the second.
    EXPECT_TRUE(menus[0].menu[1].checked) << "\"_lead\" first";
    EXPECT_FALSE(menus[1].menu[1].checked);
    EXPECT_TRUE(menus[1].menu[0].items[3].checked);
    EXPECT_TRUE(menus[2].menu[0].items[1].checked);
    EXPECT_FALSE(menus[2].menu[0].items[0].checked) << "the same text twice: only the chosen one";
    EXPECT_TRUE(menus[0].menu[0].items[2].separator);
    EXPECT_EQ(menus[0].menu[2].text, "A/B \\ C");
    EXPECT_TRUE(f.platform.unscripted().empty());
}

TEST(HeadlessPlatform, ATickRunsInsideEachModalCall)
{
    gfx::DemoFixture f;
    IFileSelectorControl* selector = f.editor.selector;
    const IRECT r = selector->GetRECT();
    const IBitmap load = f.g.LoadIBitmap(1019, "resources/img/kraxwerke/buttons/load_on_off_48x40.png", 2);
    int modal = 0;
    lice::Color during{}, pressed = gfx::framePixel(load, 2, r.W() / 2, r.H() / 2);
    // The hook runs while the prompt is open, which is when the pressed frame can be seen. Once
    // the click has returned, the next tick draws frame 1 again.
    f.platform.onModal = [&](IGraphics& g) {
        ++modal;
        during = g.GetSurface().pixel(r.MW(), r.MH());
    };
    f.platform.chooseFile("/tmp/some folder/program.kx");
    f.click(r.L + 2, r.T + 2);
    EXPECT_EQ(modal, 1);
    // The sampled pixel has to be opaque; otherwise the background would mix in and the colours
    // could differ even with the right frame.
    EXPECT_EQ(pressed.a, 255);
    EXPECT_EQ(during, pressed) << "frame 2 while the prompt is open";
    f.g.tick();
    EXPECT_EQ(f.g.GetSurface().pixel(r.MW(), r.MH()), gfx::framePixel(load, 1, r.W() / 2, r.H() / 2));

    std::string file;
    selector->GetLastSelectedFileForPlug(&file);
    EXPECT_EQ(file, "/tmp/some folder/program.kx");
    const auto prompts = f.platform.calls(HeadlessPlatform::CallKind::File);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].action, kFileOpen);
    EXPECT_EQ(prompts[0].extensions, "kx bgp fxp");
    EXPECT_EQ(prompts[0].folder, "");

    // The next prompt starts in the folder of the last choice.
    f.platform.cancelFile();
    f.click(r.L + 2, r.T + 2);
    EXPECT_EQ(f.platform.calls(HeadlessPlatform::CallKind::File)[1].folder, "/tmp/some folder/");
    selector->GetLastSelectedFileForPlug(&file);
    EXPECT_EQ(file, "") << "a cancel leaves no path";
    EXPECT_EQ(modal, 2);
    EXPECT_TRUE(f.platform.unscripted().empty());
}

TEST(HeadlessPlatform, UnscriptedCallsAreCancelledAndRecorded)
{
    gfx::DemoFixture f;
    // openURL answers true unless scripted otherwise, and is recorded.
    EXPECT_TRUE(f.g.OpenURL("https://example.invalid/a", "Title"));
    f.platform.answerURL(false);
    EXPECT_FALSE(f.g.OpenURL("https://example.invalid/b"));
    const auto urls = f.platform.calls(HeadlessPlatform::CallKind::URL);
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0].text, "https://example.invalid/a");
    EXPECT_EQ(urls[0].title, "Title");

    std::string path = "keep";
    std::string folder = "/start/";
    EXPECT_FALSE(f.g.PromptForFile(&path, kFileSave, &folder, "kx"));
    // A cancelled prompt clears the path the caller passed in, but leaves the start folder as it
    // was.
    EXPECT_EQ(path, "");
    EXPECT_EQ(folder, "/start/");
    // Answers are matched by kind, so the menu call below must not take this one.
    f.platform.enterText("not a menu answer");
    IPopupMenu menu;
    menu.AddItem("a");
    EXPECT_EQ(f.g.CreateIPopupMenu(menu, {0, 0, 5, 5}), nullptr);
    EXPECT_EQ(f.platform.unscripted(), (std::vector<std::string>{"file", "menu"}));
    EXPECT_EQ(f.platform.pendingAnswers(), 1) << "the text answer waits for a text entry";

}

TEST(HeadlessPlatform, ScriptedTextArrivesAtTheNextTickCut)
{
    struct Entry : IControl {
        Entry(IPlugBase* plug, std::vector<std::string>& log) : IControl(plug, {10, 10, 50, 30}), mLog(log)
        {
            mTextEntryLength = 5;
        }
        void OnMouseDown(int, int, const IMouseMod&) override
        {
            GetGUI()->CreateTextEntry(this, mText, mRECT, "start");
            // Logged after the request, so the order of the log shows whether the text came back
            // inside CreateTextEntry or later.
            mLog.push_back("handler done");
        }
        void TextFromTextEntry(const char* text) override { mLog.push_back(std::string("text ") + text); }
        std::vector<std::string>& mLog;
    };
    demo::DemoPlug plug;
    IGraphics g(&plug, 100, 100, 0);
    std::vector<std::string> log;
    g.AttachControl(new Entry(&plug, log));
    HeadlessPlatform& platform = g.GetHeadlessPlatform();
    // The limit of 5 counts characters, not bytes: "héllo" takes six bytes in UTF-8, and a cut
    // after five would leave "héll".
    platform.enterText("héllo world");
    g.OnMouseDown(20, 20, kLeft);
    g.OnMouseUp(20, 20, kLeft);
    EXPECT_EQ(log, std::vector<std::string>{"handler done"});
    EXPECT_TRUE(g.TextEntryOpen());
    g.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"handler done", "text héllo"})) << "five characters";
    EXPECT_FALSE(g.TextEntryOpen());

    const auto entries = platform.calls(HeadlessPlatform::CallKind::TextEntry);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "start");
    EXPECT_EQ(entries[0].maxLength, 5);
    EXPECT_EQ(entries[0].rect, IRECT(10, 10, 50, 30));

    // A cancel calls nothing; an unscripted entry is cancelled and recorded.
    platform.cancelTextEntry();
    g.OnMouseDown(20, 20, kLeft);
    g.tick();
    g.OnMouseDown(20, 20, kLeft);
    g.tick();
    // The two presses add two "handler done" lines to the two lines already there; a text
    // delivered by either round would raise the count above four.
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(platform.unscripted(), std::vector<std::string>{"text entry"});
    EXPECT_FALSE(g.TextEntryOpen());
}
