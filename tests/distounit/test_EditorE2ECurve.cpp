// The distortion curve in the running program: drawn with the pointer while
// the audio stream runs on the JACK dummy server, reset from its context
// menu, and the type menu's submenu opened with the keyboard.

#include "AppWindow.h"
#include "SpawnFixture.h"
#include "XScreen.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>

namespace {

using namespace std::chrono_literals;

// The curve editor's area in editor pixels, as the distortion unit places it.
constexpr int kAreaLeft = 878;
constexpr int kAreaTop = 392;
constexpr int kAreaBottom = 520;
// The "shaper mode" text lies over the area from this row.
constexpr int kTextTop = 508;
// The type menu's field.
constexpr int kTypeMenuX = 942;
constexpr int kTypeMenuY = 373;

std::string artefact(const std::string& name)
{
    std::filesystem::create_directories(ZV_GUI_OUTPUT_DIR);
    return std::string(ZV_GUI_OUTPUT_DIR) + "/" + name;
}

// The row of the brightest pixel of an editor column inside the area, above
// the text.
int brightestRow(const lice::Surface& screen, ScreenPoint origin, int column)
{
    int row = -1, level = -1;
    for (int y = kAreaTop; y < kTextTop; ++y) {
        const lice::Color c = screen.pixel(origin.x + kAreaLeft + column, origin.y + y);
        if (c.r + c.g + c.b > level) {
            level = c.r + c.g + c.b;
            row = y;
        }
    }
    return row;
}

// Columns whose brightest row is not the expected one (within one pixel).
std::vector<int> columnsOff(
    const lice::Surface& screen, ScreenPoint origin, int from, int to, const std::function<int(int)>& expectedRow)
{
    std::vector<int> off;
    for (int c = from; c <= to; ++c)
        if (std::abs(brightestRow(screen, origin, c) - expectedRow(c)) > 1)
            off.push_back(c);
    return off;
}

// Until the columns match (the editor redraws on its timer); the screen is
// kept. The columns off on the last look.
std::vector<int> waitForCurve(
    const std::string& name, ScreenPoint origin, int from, int to, const std::function<int(int)>& expectedRow)
{
    std::vector<int> off;
    const xscreen::Sight shown = xscreen::screenWhen(
        [&](const lice::Surface& screen) {
            off = columnsOff(screen, origin, from, to, expectedRow);
            return off.empty();
        },
        lice::Rect{origin.x + kAreaLeft + from, origin.y + kAreaTop, origin.x + kAreaLeft + to + 1, origin.y + kTextTop});
    xscreen::keepScreen(artefact(name));
    return shown.seen ? std::vector<int>{} : off;
}

// The screen rectangle of curve columns [from, to).
lice::Rect columns(ScreenPoint origin, int from, int to)
{
    return {origin.x + kAreaLeft + from, origin.y + kAreaTop, origin.x + kAreaLeft + to, origin.y + kTextTop};
}

// Does what changes the curve's columns [from, to) and waits until the
// window shows a change there: the program has taken the event and drawn it
// (the editor's view reaches the window in one piece per redraw).
bool changesColumns(ScreenPoint origin, int from, int to, const std::function<bool()>& action)
{
    const lice::Rect area = columns(origin, from, to);
    const auto before = xscreen::grab(area);
    if (!before || !action())
        return false;
    return xscreen::screenWhen(
               [&](const lice::Surface& screen) { return xscreen::changedPixels(*before, screen, area) > 0; }, area)
        .seen;
}

// The pixels that differ between two screenshots, right of a column: left,
// top, right and bottom; right is -1 when none differ.
std::array<int, 4> changedBox(const lice::Surface& a, const lice::Surface& b, int fromX)
{
    std::array<int, 4> box { b.width(), b.height(), -1, -1 };
    for (int y = 0; y < b.height(); ++y)
        for (int x = fromX; x < b.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box = { std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y) };
    return box;
}

// The main menu is what the opened menu adds to the closed editor; the
// submenu is what lies right of it. Its three items "40: Gabber Heritage",
// "41: Quorrash/P:ELVAR" and "42: Thrashcore/RAVLOK" are rows of one line
// each: had the "/" split the second into a submenu of its own, that row
// would end in a short text and a far arrow, with a wide empty stretch
// between them. An empty text means it shows as expected.
std::string checkSubmenuItems(const lice::Surface& closed, const lice::Surface& menu, const lice::Surface& after)
{
    const std::array<int, 4> main = changedBox(closed, menu, 0);
    if (main[2] < 0)
        return "no menu appeared";
    const auto [left, top, right, bottom] = changedBox(closed, after, main[2] + 1);
    if (right < 0)
        return "no submenu appeared";
    const int rowHeight = (bottom - top + 1) / 3;
    if (rowHeight < 12 || rowHeight > 30)
        return "the submenu is " + std::to_string(bottom - top + 1) + " pixels high, not three items";
    // Ink: pixels far from the row's background, read at its right end.
    const auto inkSpan = [&](int row, int* widestGap) {
        const int y0 = top + row * rowHeight + 2, y1 = top + (row + 1) * rowHeight - 2;
        const lice::Color bg = after.pixel(right - 3, y0);
        int first = -1, last = -1, gap = 0, run = 0;
        for (int x = left + 2; x < right - 2; ++x) {
            bool ink = false;
            for (int y = y0; y < y1 && !ink; ++y) {
                const lice::Color c = after.pixel(x, y);
                ink = std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 120;
            }
            if (!ink) {
                ++run;
                continue;
            }
            if (first < 0)
                first = x;
            else
                gap = std::max(gap, run);
            last = x;
            run = 0;
        }
        *widestGap = gap;
        return first < 0 ? 0 : last - first + 1;
    };
    int gapQuorrash = 0, gapThrashcore = 0;
    const int quorrash = inkSpan(1, &gapQuorrash);
    const int thrashcore = inkSpan(2, &gapThrashcore);
    if (quorrash < thrashcore * 3 / 4)
        return "the second item's text is " + std::to_string(quorrash) + " pixels wide, the third's "
            + std::to_string(thrashcore);
    if (gapQuorrash > rowHeight)
        return "the second item has a gap of " + std::to_string(gapQuorrash) + " pixels";
    return "";
}

void moveTo(ScreenPoint origin, int x, int y) { movePointer(origin.x + x, origin.y + y); }

using EditorE2ECurve = SpawnTest;

TEST_F(EditorE2ECurve, DrawResetAndTypeMenu)
{
    ASSERT_TRUE(missingWindowTools().empty()) << missingWindowTools();
    ASSERT_TRUE(waitForDisplay()) << "the X server takes no connections";
    const std::string problem = JackTest::serverProblem();
    ASSERT_TRUE(problem.empty()) << problem;

    auto app = launch();
    ASSERT_TRUE(app->started());
    const auto main = waitForWindow("ZorbVexor", kAppWindowWidth, kAppWindowHeight);
    ASSERT_TRUE(main.has_value()) << app->out();
    // The stream runs, so the audio thread takes what is drawn.
    ASSERT_TRUE(app->waitForOutput("outdev = 0:system\n", 30s)) << app->out();
    const ScreenPoint origin = editorOrigin(main->geometry);

    // A stroke at curve value +0.75 from column 20 to column 100, one pixel
    // per motion event. The toolkit merges motion events that queue up while
    // the program is busy, and a merged jump leaves the columns behind it as
    // they were: each move waits until the window shows the one before it
    // taken. The stroke's row is far from the linear curve it starts from,
    // so every move changes what the window shows about it.
    const int row = kAreaTop + 16;
    moveTo(origin, kAreaLeft + 20, row);
    ASSERT_TRUE(changesColumns(origin, 19, 22, [] { return xdotool({"mousedown", "1"}); }))
        << "the press drew nothing";
    for (int c = 21; c <= 100; ++c)
        ASSERT_TRUE(changesColumns(origin, c - 1, c + 2, [&] {
            return xdotool({"mousemove", std::to_string(origin.x + kAreaLeft + c), std::to_string(origin.y + row)});
        })) << "the move to column "
            << c << " drew nothing";
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    movePointer(1399, 899);
    const std::vector<int> drawn = waitForCurve("1_drawn.png", origin, 20, 100, [&](int) { return row; });
    EXPECT_TRUE(drawn.empty()) << drawn.size() << " columns off, the first " << drawn.front();

    // The context menu, "Reset (Restore Linear)" chosen with the keyboard,
    // each key taken before the next: the bright curve becomes the diagonal.
    moveTo(origin, kAreaLeft + 64, kAreaTop + 100);
    ASSERT_TRUE(xscreen::openPopup([] { return xdotool({"click", "3"}); })) << "no context menu";
    xscreen::keepScreen(artefact("2_context_menu.png"));
    ASSERT_TRUE(xscreen::menuKeys({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Return"}));
    ASSERT_TRUE(xscreen::waitForNoPopups());
    movePointer(1399, 899);
    const std::vector<int> reset = waitForCurve("3_reset.png", origin, 64, 64, [&](int) { return kAreaTop + 64; });
    EXPECT_TRUE(reset.empty()) << "column 64 is not on the diagonal";

    // The type menu's "Producer's" submenu, opened with the keyboard; Escape
    // closes the menus and changes nothing.
    const auto closed = xscreen::grab();
    ASSERT_TRUE(closed.has_value());
    xscreen::keep(*closed, artefact("4_type_menu_closed.png"));
    moveTo(origin, kTypeMenuX, kTypeMenuY);
    ASSERT_TRUE(xscreen::openPopup([] { return xdotool({"click", "1"}); })) << "no type menu";
    // Down to the last plain item, where no submenu is open, then to
    // "Producer's" and into its submenu.
    ASSERT_TRUE(xscreen::menuKeys(std::vector<std::string>(12, "Down")));
    const auto menu = xscreen::grab();
    ASSERT_TRUE(menu.has_value());
    xscreen::keep(*menu, artefact("5_type_menu_open.png"));
    std::vector<std::string> keys(7, "Down");
    keys.push_back("Right");
    ASSERT_TRUE(xscreen::menuKeys(keys));
    std::string items;
    const xscreen::Sight submenu = xscreen::screenWhen([&](const lice::Surface& screen) {
        items = checkSubmenuItems(*closed, *menu, screen);
        return items.empty();
    });
    xscreen::keep(submenu.screen, artefact("6_producers_submenu.png"));
    EXPECT_TRUE(items.empty()) << items;
    ASSERT_TRUE(xscreen::closeMenus());
    movePointer(1399, 899);
    const lice::Rect editor{origin.x, origin.y, origin.x + 1260, origin.y + 835};
    const xscreen::Sight after = xscreen::screenWhen(
        [&](const lice::Surface& screen) { return xscreen::changedPixels(*closed, screen, editor) == 0; }, editor);
    xscreen::keepScreen(artefact("7_type_menu_after.png"));
    EXPECT_TRUE(after.seen) << xscreen::changedPixels(*closed, after.screen, editor)
                            << " pixels of the editor changed after Escape";

    expectCleanExit(*app);
}

} // namespace
