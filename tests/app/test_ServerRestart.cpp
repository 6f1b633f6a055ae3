#include "ServerWindowFixture.h"

namespace {

using namespace std::chrono_literals;

constexpr char kStopped[] = "audio stream stopped: the audio server shut the stream down\n";
constexpr char kTrying[] = "trying to start audio stream";

// The program on a server of the test's own, in its window, with the
// virtual MIDI input; the server is then stopped under it.
class ServerRestart : public ServerWindowTest {
protected:
    void SetUp() override
    {
        ServerWindowTest::SetUp();
        launchOnServer();
        ASSERT_TRUE(findMainWindow()) << app->out();
        // Stopped before the stream has started, the server makes the start
        // fail instead: that is not the loss these tests are about.
        ASSERT_TRUE(server->waitUntilPlaying()) << app->out();
        server->stop();
        ASSERT_TRUE(app->waitForOutput(kStopped, kProgramCeiling)) << app->out();
    }

    // Exit code 0, nothing from the sanitizers, and the stream stopped only
    // once.
    void expectCleanEnd()
    {
        EXPECT_EQ(app->waitForExit(kProgramCeiling), std::optional<int>(0)) << app->out();
        EXPECT_EQ(sanitizerReport(app->err()), "");
        const std::string out = app->out();
        EXPECT_EQ(out.find(kStopped), out.rfind(kStopped)) << out;
    }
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
