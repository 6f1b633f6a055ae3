#include "MenuWindowRig.h"

#include <csignal>

namespace {

using namespace menu_window;

// Which menu is open when the signal comes.
enum class OpenMenu { program, menuBar, preferencesList };

struct SignalCase {
    OpenMenu menu;
    int signal;
    const char* name;
};

// A termination signal while a menu is open ends the program as without
// one: exit code 0, nothing for the sanitizers. A menu runs a loop of its
// own inside FLTK, which ends only on an event: the editor's program menu
// (every pop-up of the editor goes through the same code) with each of the
// three signals, the window's menu bar, and the list of a drop-down in the
// preferences dialog, inside the dialog's own loop.
class SignalDuringPopup : public MenuWindowTest, public ::testing::WithParamInterface<SignalCase> {
protected:
    static std::set<unsigned long> overWindowIds()
    {
        std::set<unsigned long> ids;
        for (const OverWindow& w : overWindows())
            ids.insert(w.id);
        return ids;
    }

    // A click on the menu bar's first title: its menu drops down below the bar.
    bool openFileMenu()
    {
        const std::set<unsigned long> before = overWindowIds();
        if (!movePointer(main.x + 20, main.y + kMenuBarHeight / 2) || !xdotool({"click", "1"}))
            return false;
        return waitForOverWindow([&](const OverWindow& w) {
                   return !before.count(w.id) && w.y >= main.y + kMenuBarHeight - 2 && w.h > kMenuBarHeight;
               })
            .has_value();
    }

    // File -> Preferences..., then a click on the driver's drop-down, which
    // always lists the one driver.
    void openPreferencesList()
    {
        ASSERT_TRUE(openFileMenu()) << "the File menu did not open";
        ASSERT_TRUE(xdotool({"key", "--delay", "100", "Down", "Return"}));
        const auto prefs = waitForWindow("Preferences", 320, 420, kCeiling);
        ASSERT_TRUE(prefs.has_value()) << "no preferences dialog";
        const std::set<unsigned long> before = overWindowIds();
        ASSERT_TRUE(movePointer(prefs->geometry.x + 95, prefs->geometry.y + 60));
        ASSERT_TRUE(xdotool({"click", "1"}));
        ASSERT_TRUE(waitForOverWindow([&](const OverWindow& w) { return !before.count(w.id); }))
            << "the driver's list did not open";
    }
};

TEST_P(SignalDuringPopup, TheMenuClosesAndTheProgramEnds)
{
    start();
    switch (GetParam().menu) {
    case OpenMenu::program:
        clickAt(programMenu().GetRECT());
        ASSERT_TRUE(waitForProgramMenu()) << "the program menu did not open";
        break;
    case OpenMenu::menuBar: ASSERT_TRUE(openFileMenu()) << "the File menu did not open"; break;
    case OpenMenu::preferencesList: ASSERT_NO_FATAL_FAILURE(openPreferencesList()); break;
    }
    app->signal(GetParam().signal);
    EXPECT_EQ(app->waitForExit(kCeiling), std::optional<int>(0)) << app->out();
    const std::string report = sanitizerReport(app->err());
    EXPECT_TRUE(report.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(Menus, SignalDuringPopup,
                         ::testing::Values(SignalCase{OpenMenu::program, SIGTERM, "ProgramMenuSIGTERM"},
                                           SignalCase{OpenMenu::program, SIGINT, "ProgramMenuSIGINT"},
                                           SignalCase{OpenMenu::program, SIGHUP, "ProgramMenuSIGHUP"},
                                           SignalCase{OpenMenu::menuBar, SIGINT, "MenuBarSIGINT"},
                                           SignalCase{OpenMenu::preferencesList, SIGTERM, "PreferencesListSIGTERM"}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

} // namespace
