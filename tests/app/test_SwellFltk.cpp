/*
 * Checks that the SWELL calls for dialogs, menus and message boxes produce the right FLTK widgets
 * on an X display. The display, the resources and the backend are set up once for the suite; a
 * test then creates a window from a resource table, follows its handle to the FLTK widget behind
 * it and compares places, labels and notifications. Dialog procedures write what they receive into
 * globals, which are cleared before they are used again. The modal test steps through nested event
 * loops with zero-delay timeouts, armed before the call that blocks.
 */
#include "FltkHost.h"
#include "WindowSession.h"
#include "ShellFixture.h"
#include "SwellBackend.h"
#include "SwellFltk.h"
#include "app_window.h"

#include "FltkEditorView.h"
#include "IGraphics.h"

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <array>

namespace {

// What a dialog procedure received.
std::vector<std::pair<int, int>> gCommands;

// Keeps the control's id from the low word and the notification code from the high word, so a test
// can compare the whole sequence, including that nothing extra came.
INT_PTR recordingProc(HWND, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_COMMAND)
        gCommands.push_back({LOWORD(wParam), HIWORD(wParam)});
    return msg == WM_INITDIALOG ? 1 : 0;
}

INT_PTR showingProc(HWND hwnd, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        // Centred before it is shown, so the first position on the screen is already the final
        // one.
        CenterWindow(hwnd);
        ShowWindow(hwnd, SW_SHOW);
        return 1;
    }
    return 0;
}

// Neither cast is checked at run time: the handle must be of the matching kind and its widget
// still alive.
Fl_Widget* widgetOf(HWND control) { return static_cast<Fl_Widget*>(control->widget); }
Fl_Window* windowOf(HWND window) { return static_cast<Fl_Window*>(window->widget); }

// The FLTK backend on the test's X server (the test runs under xvfb-run).
class SwellFltk : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The leading :: reaches the namespace, since a plain SwellFltk in here is the fixture
        // class. A failed assertion returns at once, so nothing is installed without a display.
        ASSERT_TRUE(::SwellFltk::openDisplay()) << "run under xvfb-run";
        RegisterAppResources();
        installFltkHost();
        ::SwellFltk::install();
    }
    void SetUp() override { gCommands.clear(); }
    void TearDown() override { Fl::check(); }
};

TEST_F(SwellFltk, PreferencesWidgetsStandAtTheTablesPlaces)
{
    HWND dialog = SWELL_CreateDialog(IDD_DIALOG_PREF, nullptr, recordingProc, 0);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->controls.size(), 35u);
    const auto& table = kPreferencesDialogResource.controls;
    // Row i of the table is compared with control i, so the controls must be created in table
    // order.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const DialogControl& row = table[i];
        Fl_Widget* widget = widgetOf(dialog->controls[i].get());
        ASSERT_NE(widget, nullptr);
        // Combos and check boxes stand 20 high whatever height their row gives; the other kinds
        // take the row's height.
        const bool short20 = row.kind == ControlKind::combo || row.kind == ControlKind::checkBox;
        EXPECT_EQ((std::array{widget->x(), widget->y(), widget->w(), widget->h()}),
                  (std::array{row.x, row.y, row.width, short20 ? 20 : row.height}))
            << row.text << " " << row.id;
        // FLTK counts a widget's place from its enclosing window, so the places above are only
        // comparable if that window is the dialog itself.
        EXPECT_EQ(widget->window(), windowOf(dialog));
        if (row.kind == ControlKind::combo) {
            // Without this flag FLTK stays silent when the item already shown is picked again.
            EXPECT_TRUE(static_cast<Fl_Choice*>(widget)->when() & FL_WHEN_NOT_CHANGED) << row.id;
        }
    }
    // Fixed numbers here, because the loop above would follow a wrong row in the table without
    // complaint.
    const auto mono = GetDlgItem(dialog, kMonoInputCheck);
    EXPECT_EQ((std::array{widgetOf(mono)->x(), widgetOf(mono)->y()}), (std::array{125, 170}));
    DestroyWindow(dialog);
}

TEST_F(SwellFltk, ComboItemsShowAsTypedAndEveryPickNotifies)
{
    HWND dialog = SWELL_CreateDialog(IDD_DIALOG_PREF, nullptr, recordingProc, 0);
    HWND combo = GetDlgItem(dialog, kDriverCombo);
    // Characters that FLTK menus treat specially (submenu paths, shortcuts, dividers, symbols,
    // item separators, escapes), and a repeated text, which adding by label would merge into one
    // item.
    const std::vector<std::string> texts = {"a/b", "x&y", "_lead", "@->", "p|q", "back\\slash", "A", "A"};
    for (const auto& text : texts)
        ComboAdd(combo, text);
    ComboSelect(combo, 6);
    auto* choice = static_cast<Fl_Choice*>(widgetOf(combo));
    // Eight items and the empty one that ends an FLTK menu array.
    ASSERT_EQ(choice->size(), 9);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ComboText(combo, i), texts[static_cast<std::size_t>(i)]);
        std::string escaped;
        // The label doubles & and @ so that FLTK draws them as they are: "x&y" is stored as
        // "x&&y", while ComboText gives back "x&y".
        for (char c : texts[static_cast<std::size_t>(i)]) {
            escaped += c;
            if (c == '&' || c == '@')
                escaped += c;
        }
        EXPECT_STREQ(choice->menu()[i].label(), escaped.c_str());
    }
    EXPECT_EQ(choice->value(), 6);

    // The item already shown, picked again: one notification.
    choice->picked(choice->mvalue());
    // Exactly one entry also shows that filling the combo and selecting by ComboSelect sent no
    // command.
    EXPECT_EQ(gCommands, (std::vector<std::pair<int, int>>{{kDriverCombo, CBN_SELCHANGE}}));
    choice->picked(&choice->menu()[2]);
    EXPECT_EQ(gCommands.size(), 2u);
    EXPECT_EQ(ComboSelection(combo), 2);

    // No selection shows no item.
    ComboSelect(combo, -1);
    EXPECT_EQ(choice->mvalue(), nullptr);
    DestroyWindow(dialog);
}

TEST_F(SwellFltk, TheMenuBarGrowsTheWindowAboveItsClientArea)
{
    HWND window = SWELL_CreateDialog(IDD_DIALOG_MAIN, nullptr, showingProc, 0);
    ASSERT_NE(window, nullptr);
    Fl_Window* made = windowOf(window);
    Fl::check();
    // Centred on a screen of 1400 x 900: (1400 - 1260) / 2 = 70 and (900 - 835) / 2 = 32, rounded
    // down.
    EXPECT_EQ((std::array{made->x(), made->y(), made->w(), made->h()}), (std::array{70, 32, 1260, 835}));

    TestPlug plug(testLog(), 0.0);
    plug.AttachGraphics(new IGraphics(&plug, 1260, 835));
    ASSERT_TRUE(plug.GetGUI()->OpenWindow(window));

    SetMenu(window, SWELL_LoadMenu(IDR_MENU1));
    Fl::check();
    // The bar adds 25 to the height, 835 + 25 = 860, and the window is centred anew: (900 - 860) /
    // 2 = 20.
    EXPECT_EQ((std::array{made->x(), made->y(), made->w(), made->h()}), (std::array{70, 20, 1260, 860}));
    // The client area starts below the bar and keeps its height, 860 - 25 = 835, so the plug-in's
    // view moves down but is not resized.
    EXPECT_EQ(SWELL_GetClientArea(window), (RECT{0, 25, 1260, 860}));
    FltkEditorView* view = fltkViewOf(*plug.GetGUI());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ((std::array{view->x(), view->y(), view->w(), view->h()}), (std::array{0, 25, 1260, 835}));
    // The X server agrees.
    const auto geometry = windowGeometry(std::to_string(fl_xid(made)));
    ASSERT_TRUE(geometry.has_value());
    EXPECT_EQ((std::array{geometry->x, geometry->y, geometry->w, geometry->h}), (std::array{70, 20, 1260, 860}));

    Fl_Menu_Bar* bar = nullptr;
    for (int i = 0; i < made->children(); ++i)
        if (auto* found = dynamic_cast<Fl_Menu_Bar*>(made->child(i)))
            bar = found;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ((std::array{bar->x(), bar->y(), bar->w(), bar->h()}), (std::array{0, 0, 1260, 25}));
    // Titles keep their shortcut mark.
    EXPECT_STREQ(bar->menu()[0].label(), "&File");

    // The window's destruction closes the view first.
    DestroyWindow(window);
    // The plug-in and its graphics outlive the window here, so the graphics must have learned that
    // their window is gone.
    EXPECT_FALSE(plug.GetGUI()->WindowIsOpen());
}

// The WM_CLOSE messages the window behind a message box received, and
// whether a modal loop ran at each.
std::vector<bool> gClosesInModalLoop;
// A global because the timeout that closes this window ignores its argument.
HWND gBehind = nullptr;

// Notes the close and leaves it at that, so the window stands until the test destroys it.
INT_PTR closeRecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CLOSE)
        gClosesInModalLoop.push_back(SWELL_ModalLoopRuns());
    return showingProc(hwnd, msg, wParam, lParam);
}

// A modal loop looks at its end again only once its wait returns: the
// program's tick makes it return, in every loop.
class Ticking {
public:
    Ticking() { Fl::add_timeout(kSeconds, tick); }
    // The tick arms itself again each time, so without this it would run on into later tests.
    ~Ticking() { Fl::remove_timeout(tick); }
    // A copy's destructor would remove the timer that the original still relies on.
    Ticking(const Ticking&) = delete;
    Ticking& operator=(const Ticking&) = delete;

private:
    static constexpr double kSeconds = 0.01;
    static void tick(void*) { Fl::repeat_timeout(kSeconds, tick); }
};

// Once the box is up: the close box of the window behind it, then the box's
// own.
void closeBehindThenTheBox(void*)
{
    Fl::handle(FL_CLOSE, windowOf(gBehind));
    if (Fl_Window* box = Fl::modal())
        box->hide();
}

// Runs as a timeout inside the dialog's own loop. The closing step is armed first because
// MessageBox blocks until the box is gone; only then can EndDialog end the outer loop.
void showBoxOverDialog(void* dialog)
{
    Fl::add_timeout(0.0, closeBehindThenTheBox);
    MessageBox(static_cast<HWND>(dialog), "text", "box", MB_OK);
    EndDialog(static_cast<HWND>(dialog), IDOK);
}

// The box is put off to a timeout, so that it opens once the dialog's loop runs and not in the
// middle of WM_INITDIALOG.
INT_PTR boxShowingProc(HWND hwnd, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG)
        Fl::add_timeout(0.0, showBoxOverDialog, hwnd);
    return msg == WM_INITDIALOG ? 1 : 0;
}

// A message box takes all input, but the close box of the modeless window
// behind it still reaches that window (so the main window can quit); under
// a modal dialog nothing passes, as without the box.
TEST_F(SwellFltk, TheCloseBoxBehindAMessageBoxReachesOnlyAModelessWindow)
{
    const Ticking ticking;
    for (const bool underDialog : {false, true}) {
        SCOPED_TRACE(underDialog ? "under a dialog" : "under the box alone");
        gClosesInModalLoop.clear();
        gBehind = SWELL_CreateDialog(IDD_DIALOG_MAIN, nullptr, closeRecordingProc, 0);
        ASSERT_NE(gBehind, nullptr);
        if (underDialog) {
            // IDOK comes from the EndDialog after the box, so both nested loops have returned in
            // order.
            EXPECT_EQ(SWELL_DialogBox(IDD_DIALOG_PREF, gBehind, boxShowingProc, 0), IDOK);
            EXPECT_TRUE(gClosesInModalLoop.empty());
        } else {
            Fl::add_timeout(0.0, closeBehindThenTheBox);
            MessageBox(gBehind, "text", "box", MB_OK);
            // One close arrived, and it arrived while the box's loop was still running.
            EXPECT_EQ(gClosesInModalLoop, std::vector<bool>{true});
        }
        EXPECT_FALSE(SWELL_ModalLoopRuns());
        DestroyWindow(gBehind);
    }
}

} // namespace
