#include "MenuWindowRig.h"
#include "WorkingFolder.h"
#include "XScreen.h"

#include <csignal>
#include <fstream>
#include <string>

namespace {

using namespace menu_window;

// The desktop's file dialog runs GTK's loop, where the program's own timers
// stand still; FLTK's own chooser, used where the desktop's cannot be,
// runs FLTK's loop but ends only on its buttons.
enum class Chooser { desktop, fltk };

// What the user did in the dialog before the signal.
enum class Step {
    // The load button's dialog, as it opened.
    open,
    // A name typed into the save button's dialog, not confirmed.
    typed,
    // The name of a file that exists, confirmed: the dialog asks, with a
    // loop of its own, whether to replace it.
    replacing,
    // The name of a file that exists without its extension, confirmed: the
    // program adds it and asks, with a loop of its own, whether to replace
    // the file.
    extending,
    // The name confirmed, then SIGTERM: the file is written, which shows
    // that the other save rows would have written it.
    confirmed,
};

// The main window's close box, as a window manager presses it, in place of
// a signal.
constexpr int kCloseBox = 0;

struct DialogCase {
    Chooser chooser;
    Step step;
    // A termination signal, or kCloseBox.
    int signal;
    const char* name;
};

// Whether the process has GTK 2 mapped, which FLTK loads at run time for the
// desktop's dialog and only for it.
bool runsGtk2(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/libgtk-x11-2.0.so") != std::string::npos)
            return true;
    return false;
}

// A termination signal, or the main window's close box, while the load or
// save button's file dialog is open ends the dialog as cancelled and the
// program as without one: exit code 0, nothing for the sanitizers, and a
// name typed into the save dialog is neither written nor replaced.
class SignalDuringDialog : public MenuWindowTest, public ::testing::WithParamInterface<DialogCase> {
protected:
    // FLTK reads in its own settings whether to use the desktop's dialog.
    void useFltkChooser()
    {
        std::filesystem::create_directories(home.file(".fltk/fltk.org"));
        const std::string text = "; FLTK preferences file format 1.0\n; vendor: fltk.org\n; application: fltk\n\n"
                                 "[.]\n\n[./options]\n\nFNFCUsesGTK:0\n";
        writeFile(home.file(".fltk/fltk.org/fltk.prefs"), std::vector<unsigned char>(text.begin(), text.end()));
    }
};

TEST_P(SignalDuringDialog, TheDialogIsCancelledAndTheProgramEnds)
{
    const DialogCase& c = GetParam();
    const bool desktop = c.chooser == Chooser::desktop;
    const bool save = c.step != Step::open;
    // Both open in the program's home folder; FLTK's completes paths as
    // they are typed, so it gets the name alone.
    const std::string name = std::string(c.name) + ".kx";
    const std::string target = desktop ? output.file(name) : home.file(name);
    const std::vector<unsigned char> before{'k', 'e', 'p', 't'};
    const bool asked = c.step == Step::replacing || c.step == Step::extending;
    if (asked)
        writeFile(target, before);
    if (!desktop)
        useFltkChooser();

    start();
    const std::string title = save ? "Save" : "Open";
    clickAt(bar(save ? -1 : -2).GetRECT());
    std::vector<FoundWindow> dialogs;
    ASSERT_TRUE(JackTest::waitFor([&] { return !(dialogs = windowsTitled(title)).empty(); }, kCeiling))
        << "no file dialog";
    // Without GTK 2 FLTK falls back to its own dialog, and the desktop rows
    // would test that one twice.
    if (desktop) {
        ASSERT_TRUE(runsGtk2(app->pid()))
            << "the desktop's dialog is not GTK's: libgtk-x11-2.0 is not loaded (scripts/setup-debian.sh "
               "installs libgtk2.0-0)";
    } else {
        ASSERT_FALSE(runsGtk2(app->pid())) << "FLTK's own dialog was wanted, and GTK's opened";
    }
    const WindowGeometry& dialog = dialogs.front().geometry;
    // Keys go to the window under the pointer; both dialogs start with the
    // focus on the name field. Typed before the dialog is drawn, the first
    // keys of the name may be lost.
    ASSERT_TRUE(xscreen::drawn(dialogs.front().id)) << "the file dialog was not drawn";
    ASSERT_TRUE(movePointer(dialog.x + dialog.w / 2, dialog.y + dialog.h / 2));
    if (save) {
        std::string typed = desktop ? target : name;
        if (c.step == Step::extending)
            typed.resize(typed.size() - std::string(".kx").size());
        ASSERT_TRUE(xdotool({"type", "--delay", "20", typed}));
    }
    if (c.step == Step::extending) {
        // FLTK's dialog completes the name from the files it lists.
        ASSERT_TRUE(xdotool({"key", "Delete"}));
    }
    const std::set<unsigned long> shown = shownWindows();
    if (asked || c.step == Step::confirmed) {
        ASSERT_TRUE(xdotool({"key", "Return"}));
    }
    if (asked) {
        ASSERT_TRUE(JackTest::waitFor(
            [&] {
                const auto now = shownWindows();
                return std::any_of(now.begin(), now.end(), [&](unsigned long id) { return !shown.count(id); });
            },
            kCeiling))
            << "no question whether to replace the file";
    }
    if (c.step == Step::confirmed) {
        ASSERT_TRUE(JackTest::waitFor([&] { return windowsTitled(title).empty(); }, kCeiling))
            << "the file dialog did not close";
    }

    // The dialog over the window as the user sees it when the program is
    // told to end.
    EXPECT_TRUE(xscreen::keepScreen(artefact(std::string(c.name) + ".png")));
    if (c.signal == kCloseBox) {
        ASSERT_TRUE(requestClose(mainId));
    } else {
        app->signal(c.signal);
    }
    EXPECT_EQ(app->waitForExit(kCeiling), std::optional<int>(0)) << app->out();
    const std::string report = sanitizerReport(app->err());
    EXPECT_TRUE(report.empty()) << report;
    if (c.step == Step::typed) {
        EXPECT_FALSE(std::filesystem::exists(target)) << target;
    }
    if (asked) {
        EXPECT_EQ(readFile(target), before) << target;
    }
    if (c.step == Step::confirmed) {
        EXPECT_TRUE(std::filesystem::exists(target)) << target;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FileDialogs, SignalDuringDialog,
    ::testing::Values(DialogCase{Chooser::desktop, Step::open, SIGTERM, "LoadSIGTERM"},
                      DialogCase{Chooser::desktop, Step::open, SIGINT, "LoadSIGINT"},
                      DialogCase{Chooser::desktop, Step::open, SIGHUP, "LoadSIGHUP"},
                      DialogCase{Chooser::desktop, Step::typed, SIGTERM, "SaveTypedSIGTERM"},
                      DialogCase{Chooser::desktop, Step::replacing, SIGTERM, "SaveReplacingSIGTERM"},
                      DialogCase{Chooser::desktop, Step::confirmed, SIGTERM, "SaveConfirmed"},
                      DialogCase{Chooser::fltk, Step::open, SIGTERM, "FltkLoadSIGTERM"},
                      DialogCase{Chooser::fltk, Step::typed, SIGINT, "FltkSaveTypedSIGINT"},
                      DialogCase{Chooser::fltk, Step::replacing, SIGHUP, "FltkSaveReplacingSIGHUP"},
                      DialogCase{Chooser::fltk, Step::confirmed, SIGTERM, "FltkSaveConfirmed"},
                      DialogCase{Chooser::desktop, Step::open, kCloseBox, "LoadCloseBox"},
                      DialogCase{Chooser::desktop, Step::typed, kCloseBox, "SaveTypedCloseBox"},
                      DialogCase{Chooser::desktop, Step::replacing, kCloseBox, "SaveReplacingCloseBox"},
                      DialogCase{Chooser::desktop, Step::extending, kCloseBox, "SaveExtendingCloseBox"},
                      DialogCase{Chooser::fltk, Step::open, kCloseBox, "FltkLoadCloseBox"},
                      DialogCase{Chooser::fltk, Step::typed, kCloseBox, "FltkSaveTypedCloseBox"},
                      DialogCase{Chooser::fltk, Step::replacing, kCloseBox, "FltkSaveReplacingCloseBox"},
                      DialogCase{Chooser::fltk, Step::extending, kCloseBox, "FltkSaveExtendingCloseBox"},
                      DialogCase{Chooser::desktop, Step::extending, SIGTERM, "SaveExtendingSIGTERM"}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

} // namespace
