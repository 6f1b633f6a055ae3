#include "ServerWindowFixture.h"

#include <filesystem>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr char kStalled[] = "audio stream stalled: no audio buffers for 2 s\n";
constexpr char kAgain[] = "audio stream running again: audio buffers flow again\n";
constexpr char kRefused[] = "audio server does not answer: nothing was changed\n";
constexpr char kTrying[] = "trying to start audio stream";
// A call into libjack waits for a paused server as long as it stays paused:
// a program that waited for one would not end, nor show its window, within
// this ceiling. The program's own waits are far shorter.
constexpr auto kCeiling = 20s;

// The program on a server that stops answering (SIGSTOP, as a frozen driver
// or a debugger would hold it).
class PausedServer : public ServerWindowTest {
protected:
    // The program playing, then its server paused until the program says the
    // stream stalled.
    void playThenPause()
    {
        launchOnServer();
        ASSERT_TRUE(findMainWindow()) << app->out();
        ASSERT_TRUE(server->waitUntilPlaying()) << app->out();
        server->signal(SIGSTOP);
        ASSERT_TRUE(app->waitForOutput(kStalled, 30s)) << app->out();
    }

    // Exit code 0 while the server is still paused, nothing from the
    // sanitizers, the settings file as it was.
    void expectEndWhilePaused(const std::string& settings)
    {
        EXPECT_EQ(app->waitForExit(kCeiling), std::optional<int>(0)) << app->out();
        EXPECT_EQ(sanitizerReport(app->err()), "");
        EXPECT_EQ(readText(settingsPath(home)), settings);
    }

    // Once the server runs again, Apply restarts the stream, and a note sent
    // to "To ZorbVexor" sounds.
    void expectApplyPlaysOnceResumed()
    {
        server->signal(SIGCONT);
        const auto prefs = openPreferences();
        ASSERT_TRUE(prefs.has_value()) << app->out();
        const std::size_t mark = app->out().size();
        ASSERT_TRUE(press(*prefs, kApplyButton));
        ASSERT_TRUE(waitForOutputAfter(mark, kTrying)) << app->out();
        ASSERT_TRUE(server->waitUntilPlaying()) << app->out();
        EXPECT_TRUE(JackTest::notesSoundAtOutput(server->name())) << app->out();
        ASSERT_TRUE(press(*prefs, IDCANCEL));
        ASSERT_TRUE(waitForWindowGone("Preferences", 320, 420));
        expectCleanExit(*app);
    }
};

// Every way to quit ends the program while the server stays paused.
TEST_F(PausedServer, EveryWayToQuitEndsTheProgram)
{
    const struct {
        const char* name;
        std::function<bool()> quit;
    } rows[] = {
        {"SIGTERM", [this] { app->signal(SIGTERM); return true; }},
        {"SIGINT", [this] { app->signal(SIGINT); return true; }},
        {"SIGHUP", [this] { app->signal(SIGHUP); return true; }},
        {"close box", [this] { return requestClose(mainId); }},
        {"File -> Quit", [this] { return chooseFileMenuItem(2); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(playThenPause());
        const std::string settings = readText(settingsPath(home));
        ASSERT_TRUE(row.quit());
        expectEndWhilePaused(settings);
        server->signal(SIGCONT);
    }
}

// Apply, OK and Cancel on a paused server: each says so, changes nothing,
// and the window goes on answering; once the server runs again Apply plays.
TEST_F(PausedServer, ThePreferencesSaySoAndWorkOnceResumed)
{
    ASSERT_NO_FATAL_FAILURE(playThenPause());
    const std::string settings = readText(settingsPath(home));
    const auto prefs = openPreferences();
    ASSERT_TRUE(prefs.has_value()) << app->out();
    for (const int button : {static_cast<int>(kApplyButton), static_cast<int>(IDOK)}) {
        const std::size_t mark = app->out().size();
        ASSERT_TRUE(press(*prefs, button));
        EXPECT_TRUE(waitForOutputAfter(mark, kRefused)) << app->out();
        EXPECT_EQ(app->out().find(kTrying, mark), std::string::npos) << app->out();
    }
    // OK kept the dialog open, since nothing it shows runs; Cancel closes it.
    ASSERT_TRUE(press(*prefs, IDCANCEL));
    ASSERT_TRUE(waitForWindowGone("Preferences", 320, 420));
    EXPECT_EQ(readText(settingsPath(home)), settings);
    ASSERT_NO_FATAL_FAILURE(expectApplyPlaysOnceResumed());
    EXPECT_NE(app->out().find(kAgain), std::string::npos) << app->out();
}

// Started on a paused server, the program shows its window and says the
// server does not answer; it ends while the server stays paused.
TEST_F(PausedServer, AStartShowsTheWindowAndTheProgramEnds)
{
    server->signal(SIGSTOP);
    launchOnServer();
    ASSERT_TRUE(findMainWindow(kCeiling)) << app->out();
    EXPECT_TRUE(app->waitForOutput("audio server does not answer: no audio stream until it answers\n", 30s))
        << app->out();
    const std::string settings = readText(settingsPath(home));
    app->signal(SIGTERM);
    expectEndWhilePaused(settings);
}

// Once the server runs again, the start goes on by itself, and Apply plays.
TEST_F(PausedServer, AStartGoesOnOnceResumed)
{
    server->signal(SIGSTOP);
    launchOnServer();
    ASSERT_TRUE(findMainWindow(kCeiling)) << app->out();
    ASSERT_TRUE(app->waitForOutput("audio server does not answer:", 30s)) << app->out();
    server->signal(SIGCONT);
    ASSERT_TRUE(server->waitUntilPlaying()) << app->out();
    ASSERT_NO_FATAL_FAILURE(expectApplyPlaysOnceResumed());
}


// A termination signal while the window waits for a step (Apply on a
// server paused a moment ago, before the stall is known), or while the
// start waits for the server, ends the program at once: well before the
// step's 2 s deadline. The wait it gave up says so.
constexpr auto kQuitBound = 1500ms;
constexpr char kGivenUpApply[] = "audio server does not answer: the change is made once it answers\n";
constexpr char kGivenUpStart[] = "audio server does not answer: no audio stream until it answers\n";

TEST_F(PausedServer, ASignalDuringAStepsWaitEndsTheProgramAtOnce)
{
    launchOnServer();
    ASSERT_TRUE(findMainWindow()) << app->out();
    ASSERT_TRUE(server->waitUntilPlaying()) << app->out();
    const auto prefs = openPreferences();
    ASSERT_TRUE(prefs.has_value()) << app->out();
    const std::string settings = readText(settingsPath(home));
    server->signal(SIGSTOP);
    ASSERT_TRUE(press(*prefs, kApplyButton));
    // Time for the click to reach the dialog; the step then waits.
    std::this_thread::sleep_for(300ms);
    const auto asked = std::chrono::steady_clock::now();
    app->signal(SIGTERM);
    EXPECT_EQ(app->waitForExit(kCeiling), std::optional<int>(0)) << app->out();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, kQuitBound) << app->out();
    EXPECT_NE(app->out().find(kGivenUpApply), std::string::npos) << app->out();
    EXPECT_EQ(sanitizerReport(app->err()), "");
    EXPECT_EQ(readText(settingsPath(home)), settings);
}

TEST_F(PausedServer, ASignalDuringTheStartEndsTheProgramAtOnce)
{
    server->signal(SIGSTOP);
    launchOnServer();
    // The start waits once its thread for the server runs.
    const std::string tasks = "/proc/" + std::to_string(app->pid()) + "/task";
    ASSERT_TRUE(JackTest::waitFor(
        [&] {
            std::error_code ec;
            const auto entries = std::filesystem::directory_iterator(tasks, ec);
            return !ec && std::distance(std::filesystem::begin(entries), std::filesystem::end(entries)) >= 2;
        },
        JackTest::kGuardTime));
    const std::string settings = readText(settingsPath(home));
    std::this_thread::sleep_for(300ms);
    const auto asked = std::chrono::steady_clock::now();
    app->signal(SIGTERM);
    EXPECT_EQ(app->waitForExit(kCeiling), std::optional<int>(0)) << app->out();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, kQuitBound) << app->out();
    EXPECT_NE(app->out().find(kGivenUpStart), std::string::npos) << app->out();
    EXPECT_EQ(sanitizerReport(app->err()), "");
    EXPECT_EQ(readText(settingsPath(home)), settings);
}

} // namespace
