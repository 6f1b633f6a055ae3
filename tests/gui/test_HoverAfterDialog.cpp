#include "MenuWindowRig.h"
#include "XScreen.h"

namespace {

using namespace menu_window;

// The desktop's file dialog, opened by the load button and cancelled: FLTK
// hands the program no event while it is up, the release of the click that
// opened it included. Hovering must work again with the next pointer move.
class HoverAfterDialog : public MenuWindowTest {};

TEST_F(HoverAfterDialog, ADropDownShowsItsTooltipAndHighlightAfterTheFileDialog)
{
    start();
    const IRECT load = bar(-2).GetRECT();
    const IRECT field = programMenu().GetRECT();

    clickAt(load);
    std::vector<FoundWindow> dialogs;
    ASSERT_TRUE(JackTest::waitFor([&] { return !(dialogs = windowsTitled("Open")).empty(); }, kCeiling))
        << "no file dialog";
    // Escape again until it closes: a key sent as it appears may be lost.
    ASSERT_TRUE(xscreen::keyUntil(dialogs.front().id, "Escape", [] { return windowsTitled("Open").empty(); }))
        << "the file dialog did not close";

    // Nothing over the window; then the pointer onto the program menu's field.
    rest();
    ASSERT_TRUE(JackTest::waitFor([] { return overWindows().empty(); }, kCeiling));
    ASSERT_TRUE(pointAt(field));
    const int pointerX = origin.x + field.MW();
    const int pointerY = origin.y + field.MH();

    // Its tooltip: a window of its own just below the pointer.
    const auto tip = waitForOverWindow([&](const OverWindow& w) {
        return w.y > pointerY && w.y < pointerY + 60 && w.x <= pointerX + 20 && w.x + w.w >= pointerX;
    });
    EXPECT_TRUE(tip) << "no tooltip over the program menu after the file dialog";
    // Its highlight: the field as the editor draws it under the pointer.
    g().OnMouseOver(field.MW(), field.MH(), IMouseMod());
    EXPECT_TRUE(windowShows(field, "hovered_after_dialog.png")) << "no highlight on the program menu";

    rest();
    expectCleanExit(*app);
}

} // namespace
