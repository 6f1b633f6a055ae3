// The drop-down menu base: its geometry, its drawing with the highlight, the
// cut of its text and the pop-up sequence, through a subclass built the way
// the editor's selector menus are.

#include "ControlTestUtil.h"
#include "DemoEditor.h"
#include "HeadlessPlatform.h"
#include "UiControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Kraxwerke;

namespace {

using Kind = HeadlessPlatform::CallKind;

constexpr lice::Color kBackground{40, 40, 40, 255};
constexpr lice::Color kEmpty{0, 0, 0, 255}; // where a full render draws nothing
constexpr int kBackgroundGrey = 40;
constexpr int kOneFill = 50;   // 40 under the highlight at 100/255 x 0.2
constexpr int kTwoFills = 59;  // and once more
constexpr int kOutline = 125;  // the frame colour, opaque
// Seven values, 0 to 6: two at the top level, three in S1 and two in S2. It is also the divisor
// between a value and the normalised parameter.
constexpr int kLargestValue = 6;

IText smallText(int size = 11, const IColor& color = COLOR_WHITE)
{
    return IText(size, color, UI::Const::KxDefaultFont, IText::kStyleNormal, IText::kAlignNear, 0,
                 IText::kQualityNonAntiAliased);
}

// "A" and "B" stand for the values 0 and 1, submenu S1 for 2 to 4, S2 for 5
// and 6. The choice is written to the demo's drive parameter as value / 6.
class TestMenu : public IKxDropDownMenu {
public:
    TestMenu(IPlugBase* plug, int x, int y, const IText* text, const IBitmap* bitmap,
             const IColor& textBg = COLOR_TRANSPARENT)
        : IKxDropDownMenu(plug, x, y, text, bitmap, textBg)
    {
    }

    // The order sets what covers what: the text goes over the picture and the highlight over both.
    // The result is also kept in lastDraw for the tests.
    bool Draw(IGraphics* graphics) override
    {
        DrawBackground(graphics);
        // Without an interface only the picture is drawn, and the highlight is left out along with
        // the text.
        if (!interfacePresent)
            return lastDraw = false;
        DrawDisplayText(graphics, text.c_str(), limit);
        return lastDraw = DrawHighlightOverlay(graphics);
    }

    void doPopupMenu() override
    {
        // The menus are built on the first pop-up. Later ones keep the items but drop old ticks
        // and choices, so that checkCurrentPreset can then tick the current value alone.
        if (mMainMenu.NItems() == 0)
            build();
        else
            resetChosenAndUncheckItems();
        checkCurrentPreset();
        displayMenuAndWaitForUserAction();
    }

    void checkCurrentPreset() override
    {
        const double v = mPlug->GetParam(demo::kDrive)->GetNormalized();
        // Adding 0.5 before floor rounds to the nearest value, so a product that falls just short
        // of a whole number still gives that number: 3.9999999 becomes 4.
        const int value = static_cast<int>(std::floor(v * kLargestValue + 0.5));
        // Values below the first section's are main menu positions. front() needs a recorded
        // section, which holds because doPopupMenu builds the menus before calling this.
        if (value < mSubSections.front().firstValue) {
            mMainMenu.CheckItem(value, true);
            return;
        }
        // Value 4, for instance, falls in S1, which holds 2 to 4, and ticks its item 4 - 2 = 2.
        for (const KxSubSection& section : mSubSections)
            if (value >= section.firstValue && value < section.firstValue + section.subMenu->NItems())
                section.subMenu->CheckItem(value - section.firstValue, true);
    }

    void displayMenuAndWaitForUserAction() override
    {
        // Recorded before the pop-up, so a test can see that no choice is left over from the
        // previous one.
        chosenBeforePopUp = {mMainMenu.GetChosenItemIdx(), mS1.GetChosenItemIdx(), mS2.GetChosenItemIdx()};
        const Choice choice = popUpAndLocateChoice();
        // -1 stands for no choice: a dismissed menu or a submenu's title writes nothing to the
        // parameter.
        int value = -1;
        if (choice.kind == Choice::kTopLevel)
            value = choice.index;
        else if (choice.kind == Choice::kValue)
            value = choice.value;
        if (value >= 0)
            mPlug->SetParameterFromGUI(demo::kDrive, static_cast<double>(value) / kLargestValue);
    }

    using IKxDropDownMenu::locateChoice;
    IPopupMenu& mainMenu() { return mMainMenu; }
    IPopupMenu& s1() { return mS1; }

    std::string text;
    int limit = 32;
    bool interfacePresent = true;
    bool lastDraw = false;
    int builds = 0;
    std::vector<int> chosenBeforePopUp;

private:
    void build()
    {
        ++builds;
        mMainMenu.AddItem("A");
        mMainMenu.AddItem("B");
        for (const char* item : {"S1 0", "S1 1", "S1 2"})
            mS1.AddItem(item);
        for (const char* item : {"S2 0", "S2 1"})
            mS2.AddItem(item);
        mMainMenu.AddItem("S1", &mS1);
        // The first value of a section is the count of values before it: 2 for S1 after A and B,
        // and 2 + 3 = 5 for S2. slotTag equals the position of the section's title in the main
        // menu.
        mSubSections.push_back({.firstValue = 2, .slotTag = 2, .subMenu = &mS1});
        mMainMenu.AddItem("S2", &mS2);
        mSubSections.push_back({.firstValue = 5, .slotTag = 3, .subMenu = &mS2});
    }

    // Owned here, as the editor's menus own theirs.
    IPopupMenu mS1, mS2;
};

// One menu over a solid 100 x 20 picture at (20, 20), in a small editor.
struct MenuFixture {
    explicit MenuFixture(const IText* text = nullptr, const IColor& textBg = COLOR_TRANSPARENT)
    {
        // A null text means the small default style of these tests, not the control's own default.
        const IText style = text ? *text : smallText();
        menu = new TestMenu(&plug, kX, kY, &style, &picture, textBg);
        g.AttachControl(menu);
    }

    lice::Surface render()
    {
        lice::Surface s;
        g.RenderAllTo(s);
        return s;
    }

    void click()
    {
        g.OnMouseDown(kX + 50, kY + 10, IMouseMod(true));
        g.OnMouseUp(kX + 50, kY + 10, IMouseMod(true));
    }

    static constexpr int kX = 20, kY = 20;
    // Declared before g, which takes its address: members are built in this order and destroyed in
    // reverse, so the plug-in outlives the graphics.
    demo::DemoPlug plug;
    IGraphics g{&plug, 160, 80, 0};
    IBitmap picture = ctl::framesBitmap(100, 20, {kBackground});
    TestMenu* menu = nullptr;
};

// The texts of the checked items, submenus' items after their title and "/".
void collectChecked(const std::vector<HeadlessPlatform::MenuItemSnapshot>& items, const std::string& path,
                    std::vector<std::string>& out)
{
    // Depth first, with the path growing at each level: a tick on item "S1 2" in submenu S1 comes
    // out as "S1/S1 2".
    for (const auto& item : items) {
        if (item.checked)
            out.push_back(path + item.text);
        collectChecked(item.items, path + item.text + "/", out);
    }
}

std::vector<std::string> checkedInLastMenu(const HeadlessPlatform& platform)
{
    const auto menus = platform.calls(Kind::Menu);
    std::vector<std::string> checked;
    // The result is empty both when no menu has been shown and when the last one had no tick.
    if (!menus.empty())
        collectChecked(menus.back().menu, "", checked);
    return checked;
}

} // namespace

TEST(DropDownMenu, GeometryFollowsThePictureAndTheTextSize)
{
    const struct {
        // The rows fit t = (height - size) / 2 + 1 with division towards zero: 20 and 11 give 4 +
        // 1 = 5, 20 and 25 give -2 + 1 = -1. A negative t makes the text rectangle taller than the
        // control.
        int height, size, t;
    } cases[] = {{20, 11, 5}, {20, 14, 4}, {20, 25, -1}, {20, 30, -4}, {21, 11, 6}};
    demo::DemoPlug plug;
    for (const auto& c : cases) {
        const IBitmap picture = ctl::framesBitmap(100, c.height, {kBackground});
        const IText style = smallText(c.size);
        TestMenu menu(&plug, 20, 30, &style, &picture);
        const IRECT rect(20, 30, 120, 30 + c.height);
        EXPECT_EQ(menu.GetRECT(), rect) << c.height << "/" << c.size;
        EXPECT_EQ(menu.GetTextRect(), IRECT(rect.L, rect.T + c.t, rect.R, rect.B - c.t)) << c.height << "/" << c.size;
        // The frame rectangle ends one pixel short of the control on the right and at the bottom:
        // 119 instead of 120 for a picture 100 wide at x = 20.
        EXPECT_EQ(menu.GetFrameRect(), IRECT(20, 30, 119, 29 + c.height));
        EXPECT_EQ(menu.GetHighlightRect(), menu.GetFrameRect());
        EXPECT_TRUE(menu.GetDrawBounds().Contains(menu.GetTextRect())) << "a tall text's fill is redrawn too";
    }

    // A picture of two frames gives a control of one frame.
    const IBitmap strip = ctl::framesBitmap(100, 20, {kBackground, kBackground});
    const TestMenu twoFrames(&plug, 0, 0, nullptr, &strip);
    EXPECT_EQ(twoFrames.GetRECT(), IRECT(0, 0, 100, 20));
}

TEST(DropDownMenu, ConstructorDefaults)
{
    demo::DemoPlug plug;
    const IBitmap picture = ctl::framesBitmap(100, 20, {kBackground});
    const TestMenu menu(&plug, 0, 0, nullptr, &picture, COLOR_TRANSPARENT);
    const IText& style = menu.GetIText();
    EXPECT_EQ(style.mFont, "Arial");
    EXPECT_EQ(style.mSize, 14);
    EXPECT_EQ(style.mColor, COLOR_BLACK);
    EXPECT_EQ(style.mAlign, IText::kAlignNear);
    // Size 14 in a height of 20 gives the offset (20 - 14) / 2 + 1 = 4, hence the edges 4 and 16.
    EXPECT_EQ(menu.GetTextRect(), IRECT(0, 4, 100, 16));
    EXPECT_EQ(menu.ParamIdx(), -1);
    EXPECT_EQ(menu.GetTextEntryLength(), 253);
    EXPECT_EQ(menu.GetDefaultValue(), -1.0);
    EXPECT_FALSE(menu.IsMouseOver());
    EXPECT_TRUE(menu.GetDisplayText().empty());

    // Without a picture the control has no area, and building it is safe.
    const TestMenu bare(&plug, 5, 6, nullptr, nullptr, COLOR_TRANSPARENT);
    EXPECT_TRUE(bare.GetRECT().Empty());
}

TEST(DropDownMenu, HighlightDoublesAndFramesWhileThePointerIsOver)
{
    MenuFixture f;
    const int l = MenuFixture::kX, t = MenuFixture::kY, r = l + 100, b = t + 20;
    f.g.HandleMouseOver(true);

    lice::Surface away = f.render();
    EXPECT_TRUE(f.menu->lastDraw);
    EXPECT_TRUE(ctl::greyNear(away, l + 50, t + 2, kOneFill, 1));
    EXPECT_TRUE(ctl::greyNear(away, l + 50, t, kOneFill, 1)) << "no outline";
    // The highlight covers the frame rectangle, which stops short of row 39 and column 119.
    EXPECT_EQ(away.pixel(l + 50, b - 1), kBackground) << "the highlight leaves the last row";
    EXPECT_EQ(away.pixel(r - 1, t + 10), kBackground) << "and the last column";

    // Cleared first, so the flags checked below come from the pointer's arrival.
    f.menu->SetClean();
    f.g.OnMouseOver(l + 50, t + 10, IMouseMod());
    EXPECT_TRUE(f.menu->IsMouseOver());
    EXPECT_TRUE(f.menu->IsDirty());
    EXPECT_TRUE(f.menu->NeedsRedraw());
    const lice::Surface over = f.render();
    EXPECT_TRUE(ctl::greyNear(over, l + 50, t + 2, kTwoFills, 1));
    // A one-pixel outline on the control's edge rows and columns.
    for (const auto& [x, y] : {std::pair{l + 50, t}, {l + 50, b - 1}, {l, t + 10}, {r - 1, t + 10}})
        EXPECT_TRUE(ctl::greyNear(over, x, y, kOutline, 2));
    for (const auto& [x, y] : {std::pair{l + 50, t + 1}, {l + 50, b - 2}, {l + 1, t + 10}, {r - 2, t + 10}})
        EXPECT_TRUE(ctl::greyNear(over, x, y, kTwoFills, 1)) << "not smeared inwards";
    EXPECT_EQ(over.pixel(l + 50, t - 1), kEmpty) << "nor outwards";

    f.g.OnMouseOver(l + 50, b + 10, IMouseMod());
    EXPECT_FALSE(f.menu->IsMouseOver());
    EXPECT_TRUE(f.menu->NeedsRedraw());
    EXPECT_TRUE(ctl::sameSurface(f.render(), away)) << "back to one fill without the outline";

    // OnMouseOut must end the hover just as moving off the control does.
    f.g.OnMouseOver(l + 50, t + 10, IMouseMod());
    f.g.OnMouseOut();
    EXPECT_FALSE(f.menu->IsMouseOver());
}

TEST(DropDownMenu, TextStaysInItsRectangle)
{
    MenuFixture f;
    const IRECT textRect = f.menu->GetTextRect();
    const IRECT all(0, 0, f.g.Width(), f.g.Height());
    // The render with no text is the baseline; what differs from it later is the text.
    const lice::Surface empty = f.render();
    // The transparent text background changes nothing: the picture under one fill.
    for (int y = textRect.T; y < textRect.B; ++y)
        ASSERT_TRUE(ctl::greyNear(empty, MenuFixture::kX + 30, y, kOneFill, 1));

    f.menu->text = "Saw Bass 12";
    const lice::Surface shown = f.render();
    EXPECT_EQ(f.menu->GetDisplayText(), "Saw Bass 12");
    const ctl::Changes inside = ctl::changes(empty, shown, textRect);
    const ctl::Changes anywhere = ctl::changes(empty, shown, all);
    EXPECT_GT(inside.count, 0);
    // Two rows of slack allow for strokes that reach past the text rectangle.
    EXPECT_GE(anywhere.bounds.T, textRect.T - 2);
    EXPECT_LE(anywhere.bounds.B, textRect.B + 2);

    f.menu->text.clear();
    EXPECT_EQ(ctl::changes(empty, f.render(), all).count, 0) << "an empty text draws nothing";
    EXPECT_TRUE(f.menu->GetDisplayText().empty()) << "every draw rewrites the shown text";
}

TEST(DropDownMenu, TextBackgroundFillsTheTextRectangle)
{
    const IText style = smallText(11);
    MenuFixture f(&style, COLOR_RED);
    const IRECT textRect = f.menu->GetTextRect();
    const lice::Surface s = f.render();
    const int x = MenuFixture::kX + 30;
    // Rows 24 and 22 both lie outside the text rectangle, which spans rows 25 to 34, so they must
    // look alike.
    EXPECT_EQ(s.pixel(x, textRect.T - 1), s.pixel(x, MenuFixture::kY + 2)) << "above: picture and highlight";
    // The highlight also lies over the fill and mixes with the red, hence a lower bound and not an
    // exact value.
    EXPECT_GT(s.pixel(x, textRect.T).r, 200);
    EXPECT_GT(s.pixel(x, textRect.B - 1).r, 200);
    EXPECT_EQ(s.pixel(x, textRect.B), s.pixel(x, MenuFixture::kY + 2)) << "below";
}

TEST(DropDownMenu, AbsentInterfaceDrawsOnlyTheBackground)
{
    MenuFixture f;
    f.menu->text = "Saw Bass 12";
    f.menu->interfacePresent = false;
    const lice::Surface s = f.render();
    EXPECT_FALSE(f.menu->lastDraw);
    const IRECT r = f.menu->GetRECT();
    for (int y = r.T; y < r.B; ++y)
        for (int x = r.L; x < r.R; ++x)
            ASSERT_EQ(s.pixel(x, y), kBackground) << x << ", " << y;
}

TEST(DropDownMenu, TextsAreCutAtTheLimitWithoutSplittingACharacter)
{
    MenuFixture f;
    // Each limit is tried with a text one byte shorter, one that just fits and one a byte too
    // long; only the last is cut.
    for (const int limit : {32, 40, 42})
        for (const int length : {limit - 1, limit, limit + 1}) {
            std::string text;
            for (int i = 0; i < length; ++i)
                text += static_cast<char>('A' + i % 26);
            f.menu->limit = limit;
            f.menu->text = text;
            f.render();
            EXPECT_EQ(f.menu->GetDisplayText(), text.substr(0, static_cast<size_t>(std::min(length, limit))))
                << limit << "/" << length;
        }

    // Byte 32 would split the sixteenth "é".
    std::string accents = "a";
    for (int i = 0; i < 30; ++i)
        accents += "\xC3\xA9";
    ASSERT_EQ(accents.size(), 61u);
    f.menu->limit = 32;
    f.menu->text = accents;
    f.render();
    // Each accent takes two bytes after the single a, so the sixteenth occupies bytes 31 and 32,
    // counted from 0. Keeping bytes 0 to 30 leaves the a and fifteen whole accents.
    EXPECT_EQ(f.menu->GetDisplayText(), accents.substr(0, 31));
}

// A broken text draws, and leaves its style drawing for every other control.
TEST(DropDownMenu, BrokenTextDrawsAndSpoilsNoOtherText)
{
    MenuFixture f;
    const IText style = smallText(11);
    // Shares the menu's style and stands below it, at rows 50 to 63, so its ink shows whether the
    // menu's text has disturbed that style.
    auto* label = new ITextControl(&f.plug, IRECT(20, 50, 120, 64), &style, "Hello");
    f.g.AttachControl(label);
    const auto labelInk = [&](const lice::Surface& s) {
        int ink = 0;
        for (int y = 50; y < 64; ++y)
            for (int x = 20; x < 120; ++x)
                ink += s.pixel(x, y) != kEmpty;
        return ink;
    };
    const lice::Surface empty = f.render();
    const int hello = labelInk(empty);
    ASSERT_GT(hello, 0);

    std::string accents = "a";
    for (int i = 0; i < 30; ++i)
        accents += "\xC3\xA9";
    // The first text has to be cut before a two-byte character; the second ends with a lead byte
    // whose second byte is missing.
    for (const std::string& text : {accents, std::string("Pad\xC3")}) {
        f.menu->text = text;
        const lice::Surface s = f.render();
        EXPECT_GT(ctl::changes(empty, s, f.menu->GetTextRect()).count, 0) << text;
        EXPECT_EQ(labelInk(s), hello) << "after " << text;
    }
}

TEST(DropDownMenu, PopUpSequence)
{
    MenuFixture f;
    HeadlessPlatform& platform = f.g.GetHeadlessPlatform();
    // Value 1, which is B, becomes the current one; the record of changes is then emptied so that
    // only the clicks count.
    f.plug.SetParameterFromGUI(demo::kDrive, 1.0 / kLargestValue);
    f.plug.changes.clear();
    // Hands over the changes since the last call and empties the record. A change to another
    // parameter appears as -1 and fails the comparison.
    const auto written = [&]() {
        std::vector<double> values;
        for (const auto& change : f.plug.changes)
            values.push_back(change.paramIdx == demo::kDrive ? change.normalized : -1.0);
        f.plug.changes.clear();
        return values;
    };
    // Each click leaves the control marked for this tick and the next.
    const auto clickAndCheckFlags = [&]() {
        // Two ticks let the marks of an earlier click run out, so the flags seen afterwards belong
        // to this click.
        f.g.tick();
        f.g.tick();
        ASSERT_FALSE(f.menu->IsDirty());
        ASSERT_FALSE(f.menu->NeedsRedraw());
        f.click();
        EXPECT_TRUE(f.menu->IsDirty());
        EXPECT_TRUE(f.menu->NeedsRedraw());
    };

    // The answer is queued before the click, because the click itself opens the menu and takes it.
    platform.chooseMenuItem({"B"});
    clickAndCheckFlags();
    EXPECT_EQ(f.menu->builds, 1);
    ASSERT_EQ(platform.calls(Kind::Menu).size(), 1u);
    EXPECT_EQ(platform.calls(Kind::Menu).back().rect, f.menu->GetRECT());
    EXPECT_EQ(checkedInLastMenu(platform), std::vector<std::string>{"B"});
    EXPECT_EQ(written(), std::vector<double>{1.0 / 6});

    // Item 2 of the main menu is S1, and its item 2 is the value 2 + 2 = 4.
    platform.chooseMenuIndex({2, 2});
    clickAndCheckFlags();
    EXPECT_EQ(written(), std::vector<double>{4.0 / 6});
    // The tick shows the value before the choice, so it trails one click behind what is written.
    EXPECT_EQ(checkedInLastMenu(platform), std::vector<std::string>{"B"});

    platform.chooseMenuIndex({3, 0});
    clickAndCheckFlags();
    EXPECT_EQ(written(), std::vector<double>{5.0 / 6});
    EXPECT_EQ(checkedInLastMenu(platform), std::vector<std::string>{"S1/S1 2"});

    platform.dismissMenu();
    clickAndCheckFlags();
    EXPECT_EQ(checkedInLastMenu(platform), std::vector<std::string>{"S2/S2 0"}) << "only the current value";
    // The choice before was item 0 of S2; -1 shows that it was reset before this pop-up.
    EXPECT_EQ(f.menu->chosenBeforePopUp, (std::vector<int>{-1, -1, -1}));
    EXPECT_TRUE(written().empty()) << "a dismissed menu changes nothing";

    // A double click has no default value to restore and opens nothing.
    f.g.OnMouseDblClick(MenuFixture::kX + 50, MenuFixture::kY + 10, IMouseMod(true));
    f.g.OnMouseUp(MenuFixture::kX + 50, MenuFixture::kY + 10, IMouseMod(true));
    EXPECT_TRUE(written().empty());
    // One for each of the four single clicks and none for the double click.
    EXPECT_EQ(platform.calls(Kind::Menu).size(), 4u);

    EXPECT_EQ(f.menu->builds, 1) << "the menu is built once";
    EXPECT_EQ(f.menu->mainMenu().NItems(), 4) << "and not extended";
    EXPECT_EQ(platform.pendingAnswers(), 0);
    EXPECT_TRUE(platform.unscripted().empty());
}

TEST(DropDownMenu, ChoicesOutsideTheRecordedMenusChangeNothing)
{
    MenuFixture f;
    f.g.GetHeadlessPlatform().dismissMenu();
    f.click(); // builds the menus
    using Choice = IKxDropDownMenu::Choice;

    IPopupMenu& s1 = f.menu->s1();
    s1.SetChosenItemIdx(2);
    const Choice inS1 = f.menu->locateChoice(&s1);
    EXPECT_EQ(inS1.kind, Choice::kValue);
    EXPECT_EQ(inS1.value, 4);

    IPopupMenu& main = f.menu->mainMenu();
    main.SetChosenItemIdx(1);
    const Choice top = f.menu->locateChoice(&main);
    EXPECT_EQ(top.kind, Choice::kTopLevel);
    EXPECT_EQ(top.index, 1);

    // Its item has the same text as the main menu's first, so the choice must be located by the
    // menu object and not by the text.
    IPopupMenu stranger;
    stranger.AddItem("A");
    stranger.SetChosenItemIdx(0);
    const struct {
        const char* what;
        IPopupMenu* menu;
        int chosen;
    } none[] = {
        {"dismissed", nullptr, 0},
        {"neither main nor recorded", &stranger, 0},
        {"S1 index 7", &s1, 7},
        {"S1 index -1", &s1, -1},
        {"a submenu title", &main, 2},
    };
    for (const auto& c : none) {
        // The null row stands for a dismissed menu and has no index to set.
        if (c.menu)
            c.menu->SetChosenItemIdx(c.chosen);
        EXPECT_EQ(f.menu->locateChoice(c.menu).kind, Choice::kNone) << c.what;
    }
}
