#include "AppWindow.h"
#include "PrivateJackServer.h"
#include "SpawnFixture.h"
#include "XScreen.h"
#include "app_resource.h"

namespace {

using namespace std::chrono_literals;

constexpr char kStopped[] = "audio stream stopped: the audio server shut the stream down\n";
constexpr char kTrying[] = "trying to start audio stream";

// The program on a server of the test's own, in its window, with the
// virtual MIDI input; the server is then stopped under it.
class ServerRestart : public SpawnTest {
protected:
    void SetUp() override
    {
        SpawnTest::SetUp();
        ASSERT_TRUE(missingWindowTools().empty()) << missingWindowTools();
        ASSERT_TRUE(waitForDisplay()) << "the X server takes no connections";
        server = std::make_unique<PrivateServer>(output.path());
        ASSERT_TRUE(server->waitUntilUp());
        writeSettings(home, "[audio]\nindev=system\noutdev=system\n[midi]\nindev=virtual input\n");
        // Without a JACK server no other audio system may step in.
        app = launch({{"JACK_DEFAULT_SERVER", server->name()},
                      {"JACK_NO_START_SERVER", "1"},
                      {"PULSE_SERVER", "unix:/nonexistent"}});
        const auto found = waitForWindow("ZorbVexor", kAppWindowWidth, kAppWindowHeight);
        ASSERT_TRUE(found.has_value()) << app->out();
        main = found->geometry;
        // Stopped before the stream has started, the server makes the start
        // fail instead: that is not the loss these tests are about.
        ASSERT_TRUE(server->waitUntilPlaying()) << app->out();
        server->stop();
        ASSERT_TRUE(app->waitForOutput(kStopped, 30s)) << app->out();
    }

    // Standard output holds the text after the mark.
    bool waitForOutputAfter(std::size_t mark, const std::string& text)
    {
        return JackTest::waitFor(
            [&] { return app->out().find(text, mark) != std::string::npos || !app->running(); }, JackTest::kGuardTime) &&
               app->out().find(text, mark) != std::string::npos;
    }

    bool clickAt(const WindowGeometry& window, int x, int y)
    {
        return movePointer(window.x + x, window.y + y) && xdotool({"click", "1"});
    }

    // File -> the item, by keys from the menu's first item.
    bool chooseFileMenuItem(int downs)
    {
        std::vector<std::string> keys(static_cast<std::size_t>(downs), "Down");
        keys.push_back("Return");
        return xscreen::openPopup([&] { return clickAt(main, 20, 12); }) && xscreen::menuKeys(keys) &&
               xscreen::waitForNoPopups();
    }

    std::optional<WindowGeometry> openPreferences()
    {
        if (!chooseFileMenuItem(1))
            return std::nullopt;
        const auto prefs = waitForWindow("Preferences", 320, 420);
        return prefs ? std::optional<WindowGeometry>(prefs->geometry) : std::nullopt;
    }

    // Presses a button of the preferences by its place in the dialog's table.
    bool press(const WindowGeometry& prefs, int id)
    {
        for (const auto& control : kPreferencesDialogResource.controls)
            if (control.id == id)
                return clickAt(prefs, control.x + control.width / 2, control.y + control.height / 2);
        return false;
    }

    // Exit code 0, nothing from the sanitizers, and the stream stopped only
    // once.
    void expectCleanEnd()
    {
        EXPECT_EQ(app->waitForExit(30s), std::optional<int>(0)) << app->out();
        EXPECT_EQ(sanitizerReport(app->err()), "");
        const std::string out = app->out();
        EXPECT_EQ(out.find(kStopped), out.rfind(kStopped)) << out;
    }

    std::unique_ptr<PrivateServer> server;
    std::unique_ptr<AppLauncher> app;
    WindowGeometry main{};
};

TEST_F(ServerRestart, ApplyOnTheRestartedServerPlaysTheVirtualInput)
{
    server->start();
    ASSERT_TRUE(server->waitUntilUp());
    const auto prefs = openPreferences();
    ASSERT_TRUE(prefs.has_value()) << app->out();
    const std::size_t mark = app->out().size();
    ASSERT_TRUE(press(*prefs, kApplyButton));
    ASSERT_TRUE(server->waitUntilPlaying()) << app->out();
    EXPECT_TRUE(JackTest::notesSoundAtOutput(server->name())) << app->out();
    EXPECT_NE(app->out().find("MIDI input: \"To ZorbVexor\" (virtual port)", mark), std::string::npos) << app->out();
    app->signal(SIGTERM);
    expectCleanEnd();
}

TEST_F(ServerRestart, CancelAfterTheLossThenSignal)
{
    const auto prefs = openPreferences();
    ASSERT_TRUE(prefs.has_value()) << app->out();
    ASSERT_TRUE(press(*prefs, IDCANCEL));
    ASSERT_TRUE(waitForWindowGone("Preferences", 320, 420));
    app->signal(SIGTERM);
    expectCleanEnd();
}

TEST_F(ServerRestart, OkOnTheRestartedServerThenQuit)
{
    server->start();
    ASSERT_TRUE(server->waitUntilUp());
    const auto prefs = openPreferences();
    ASSERT_TRUE(prefs.has_value()) << app->out();
    ASSERT_TRUE(press(*prefs, IDOK));
    ASSERT_TRUE(waitForWindowGone("Preferences", 320, 420));
    ASSERT_TRUE(server->waitUntilPlaying()) << app->out();
    // The stream and the MIDI ports on the new server end as at any quit.
    ASSERT_TRUE(chooseFileMenuItem(2));
    expectCleanEnd();
}

TEST_F(ServerRestart, ApplyWithoutAServerSaysSoAndChangesNothing)
{
    const std::string settings = readText(settingsPath(home));
    const auto prefs = openPreferences();
    ASSERT_TRUE(prefs.has_value()) << app->out();
    const std::size_t mark = app->out().size();
    ASSERT_TRUE(press(*prefs, kApplyButton));
    EXPECT_TRUE(waitForOutputAfter(mark, "no audio stream: ")) << app->out();
    EXPECT_EQ(app->out().find(kTrying, mark), std::string::npos) << app->out();
    ASSERT_TRUE(press(*prefs, IDCANCEL));
    ASSERT_TRUE(waitForWindowGone("Preferences", 320, 420));
    EXPECT_EQ(readText(settingsPath(home)), settings);
    app->signal(SIGTERM);
    expectCleanEnd();
}

} // namespace
