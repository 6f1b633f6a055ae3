#include "WindowSpawnFixture.h"
#include "AppWindow.h"
#include "EndWatcher.h"
#include "XScreen.h"

#include <set>

namespace {

using namespace std::chrono_literals;

// The program with its window on the test's X server and no audio server at
// all, driven as a user drives it.
class AppWindowNoServer : public WindowSpawnTest {
protected:

    std::unique_ptr<AppLauncher> start()
    {
        return launch({{"JACK_DEFAULT_SERVER", JackTest::uniqueName("zv-absent-server")},
                       {"JACK_NO_START_SERVER", "1"},
                       {"PULSE_SERVER", "unix:/nonexistent"}});
    }

    // A click on the menu bar's title, then keys, each taken before the
    // next.
    static bool menu(const WindowGeometry& main, int titleX, const std::vector<std::string>& keys)
    {
        return xscreen::openPopup([&] { return movePointer(main.x + titleX, main.y + 12) && xdotool({"click", "1"}); }) &&
               xscreen::menuKeys(keys);
    }

    std::string settings() const { return readText(settingsPath(home)); }
};

// Until a window of the title other than the one given shows: the About
// box beside the main window.
std::optional<FoundWindow> otherWindowTitled(const std::string& title, const std::string& notThis)
{
    std::optional<FoundWindow> other;
    JackTest::waitFor(
        [&] {
            for (const auto& window : windowsTitled(title))
                if (window.id != notThis)
                    other = window;
            return other.has_value();
        },
        xscreen::kCeiling);
    return other;
}

// The visible windows with a name, the screen's own included.
std::set<std::string> visibleWindows()
{
    std::string text;
    xdotool({"search", "--onlyvisible", "--name", ".*"}, &text);
    std::set<std::string> ids;
    std::istringstream lines(text);
    for (std::string id; std::getline(lines, id);)
        ids.insert(id);
    return ids;
}

TEST_F(AppWindowNoServer, MenusDialogsAndQuitting)
{
    const auto before = visibleWindows();
    auto app = start();
    const auto main = waitForWindow("ZorbVexor", kAppWindowWidth, kAppWindowHeight);
    ASSERT_TRUE(main.has_value()) << app->out();
    EXPECT_EQ((std::array{main->geometry.x, main->geometry.y}), (std::array{70, 20}));
    ASSERT_TRUE(app->waitForOutput("no audio stream", kProgramCeiling)) << app->out();
    const std::string file = settings();
    // No error box: the main window is the program's only window.
    auto added = visibleWindows();
    for (const auto& id : before)
        added.erase(id);
    EXPECT_EQ(added, std::set<std::string>{main->id});

    // Escape belongs to the editor's text entry: it does not quit. The
    // program takes the keys in order, so once the menu of the next one is
    // open, it has taken the Escape.
    const ScreenPoint editor = editorOrigin(main->geometry);
    movePointer(editor.x + 600, editor.y + 400);
    xdotool({"key", "Escape"});

    // Help -> About: a second, smaller window of the same title, centred on
    // the main one; Return closes it.
    ASSERT_TRUE(xscreen::openPopup([] { return xdotool({"key", "alt+h"}); })) << "no Help menu";
    EXPECT_TRUE(app->running());
    ASSERT_TRUE(xscreen::menuKeys({"Down", "Return"}));
    const std::optional<FoundWindow> about = otherWindowTitled("ZorbVexor", main->id);
    ASSERT_TRUE(about.has_value());
    const WindowGeometry& box = about->geometry;
    EXPECT_LT(box.w * box.h, kAppWindowWidth * kAppWindowHeight);
    EXPECT_NEAR(box.x + box.w / 2.0, main->geometry.x + kAppWindowWidth / 2.0, 1.0);
    EXPECT_NEAR(box.y + box.h / 2.0, main->geometry.y + kAppWindowHeight / 2.0, 1.0);
    // Each key to a new window again until it is taken: one sent as the
    // window appears may be lost.
    EXPECT_TRUE(xscreen::keyUntil(about->id, "Return", [&] { return windowsTitled("ZorbVexor").size() == 1; }));

    // File -> Preferences..., Escape: the dialog closes, nothing is written.
    ASSERT_TRUE(menu(main->geometry, 20, {"Down", "Return"}));
    auto prefs = waitForWindow("Preferences", 320, 420);
    ASSERT_TRUE(prefs.has_value());
    EXPECT_EQ((std::array{prefs->geometry.x, prefs->geometry.y}), (std::array{540, 240}));
    EXPECT_TRUE(xscreen::keyUntil(prefs->id, "Escape", [] { return windowsTitled("Preferences").empty(); }));
    EXPECT_EQ(settings(), file);

    // Again, and a termination signal while the dialog is open.
    ASSERT_TRUE(menu(main->geometry, 20, {"Down", "Return"}));
    ASSERT_TRUE(waitForWindow("Preferences", 320, 420).has_value());
    app->signal(SIGTERM);
    EXPECT_EQ(app->waitForExit(kProgramCeiling), std::optional<int>(0));
    EXPECT_EQ(settings(), file);
    const std::string report = sanitizerReport(app->err());
    EXPECT_TRUE(report.empty()) << report;
}

TEST_F(AppWindowNoServer, TheCloseBoxQuits)
{
    auto app = start();
    const auto main = waitForWindow("ZorbVexor", kAppWindowWidth, kAppWindowHeight);
    ASSERT_TRUE(main.has_value()) << app->out();
    EndWatcher watcher;
    watcher.window("window", main->id);
    watcher.processEnded("process", app->pid());
    watcher.start();
    ASSERT_TRUE(requestClose(main->id));
    // The watcher sees the process end before it is reaped here: it reads
    // the process's state meanwhile.
    EXPECT_TRUE(JackTest::waitFor([&] { return watcher.endOf("process").has_value(); }, xscreen::kCeiling));
    watcher.stop();
    EXPECT_EQ(app->waitForExit(kProgramCeiling), std::optional<int>(0));
    // The watcher looks at "process" before "window" (the order of their
    // names): a window gone before the process is never stamped after it.
    const auto window = watcher.endOf("window");
    const auto process = watcher.endOf("process");
    ASSERT_TRUE(window && process);
    EXPECT_LE(*window, *process);
    const std::string report = sanitizerReport(app->err());
    EXPECT_TRUE(report.empty()) << report;
}

// While a message box is up (the About box here), the main window's close
// box still quits: the box goes and the program ends as it does otherwise.
TEST_F(AppWindowNoServer, TheCloseBoxQuitsWhileAMessageBoxIsUp)
{
    auto app = start();
    const auto main = waitForWindow("ZorbVexor", kAppWindowWidth, kAppWindowHeight);
    ASSERT_TRUE(main.has_value()) << app->out();
    ASSERT_TRUE(app->waitForOutput("no audio stream", kProgramCeiling)) << app->out();
    ASSERT_TRUE(xscreen::openPopup([] { return xdotool({"key", "alt+h"}); })) << "no Help menu";
    ASSERT_TRUE(xscreen::menuKeys({"Down", "Return"}));
    const std::optional<FoundWindow> about = otherWindowTitled("ZorbVexor", main->id);
    ASSERT_TRUE(about.has_value());
    ASSERT_TRUE(xscreen::drawn(about->id));
    ASSERT_TRUE(requestClose(main->id));
    EXPECT_EQ(app->waitForExit(kProgramCeiling), std::optional<int>(0)) << app->out();
    const std::string report = sanitizerReport(app->err());
    EXPECT_TRUE(report.empty()) << report;
}

} // namespace
