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
constexpr char kSilent[] = "audio server does not answer:";
// A call into libjack waits for a paused server as long as it stays paused:
// a program that waited for one would not end, nor show its window, within
// this ceiling. It only catches such a hang.
constexpr auto kCeiling = 20s;
// The program's own waits for a server that does not answer: 1 s for the
// quit, none once a stall is known; the start shows the window after 2 s and
// its own start-up (about 3 s in all here, quits in 0.2 s or 1.1 s). The
// bounds leave room for a busy machine, and none for a wait of several times
// those.
constexpr auto kQuitBound = 5s;
constexpr auto kStartBound = 9s;

// A wait for a step that a signal gives up: well below its 2 s deadline.
constexpr auto kGiveUpBound = 1500ms;
// What an Apply and the start say when they do not end within their wait.
constexpr char kApplyLate[] = "audio server does not answer: the change is made once it answers\n";
constexpr char kStartLate[] = "audio server does not answer: no audio stream until it answers\n";

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The program on a server that stops answering (SIGSTOP, as a frozen driver
// or a debugger would hold it).
class PausedServer : public ServerWindowTest {
protected:
    void launchAndPlay()
    {
        launchOnServer();
        ASSERT_TRUE(findMainWindow()) << app->out();
        ASSERT_TRUE(server->waitUntilPlaying()) << app->out();
    }

    // The server stopped (also before the program starts), and the stall not
    // yet known to the program, whose calls then wait for the server.
    void pauseUnnoticed()
    {
        server->signal(SIGSTOP);
        ASSERT_TRUE(JackTest::waitFor([&] { return server->isStopped(); }, JackTest::kGuardTime));
    }

    // The server stopped until the program says the stream stalled.
    void pauseUntilStalled()
    {
        ASSERT_NO_FATAL_FAILURE(pauseUnnoticed());
        ASSERT_TRUE(app->waitForOutput(kStalled, 30s)) << app->out();
    }

    // Exit code 0 within the bound after the request, while the server is
    // still paused, nothing from the sanitizers, the settings file as it was.
    void expectEndWhilePaused(const std::string& settings, Clock::time_point requested,
                              std::chrono::milliseconds bound = kQuitBound)
    {
        EXPECT_EQ(app->waitForExit(kCeiling), std::optional<int>(0)) << app->out();
        EXPECT_LT(secondsSince(requested), std::chrono::duration<double>(bound).count()) << app->out();
        EXPECT_EQ(sanitizerReport(app->err()), "");
        EXPECT_EQ(readText(settingsPath(home)), settings);
    }

    // SIGTERM a moment into a wait for the paused server: the program ends
    // well before the wait's 2 s deadline, and says which wait it gave up.
    void expectASignalToEndTheWait(const std::string& settings, const char* givenUp)
    {
        std::this_thread::sleep_for(300ms);
        const auto asked = Clock::now();
        app->signal(SIGTERM);
        expectEndWhilePaused(settings, asked, kGiveUpBound);
        EXPECT_NE(app->out().find(givenUp), std::string::npos) << app->out();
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

// Every way to quit ends the program soon while the server stays paused:
// once the stall is known, and just after the pause, when the quit's calls
// wait for the server until their deadline.
TEST_F(PausedServer, EveryWayToQuitEndsTheProgram)
{
    const struct {
        const char* name;
        std::function<bool()> quit;
        bool stallKnown;
    } rows[] = {
        {"SIGTERM", [this] { app->signal(SIGTERM); return true; }, true},
        {"SIGINT", [this] { app->signal(SIGINT); return true; }, true},
        {"SIGHUP", [this] { app->signal(SIGHUP); return true; }, true},
        {"close box", [this] { return requestClose(mainId); }, true},
        {"File -> Quit", [this] { return chooseFileMenuItem(2); }, true},
        {"SIGTERM just after the pause", [this] { app->signal(SIGTERM); return true; }, false},
        {"close box just after the pause", [this] { return requestClose(mainId); }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(launchAndPlay());
        if (row.stallKnown)
            ASSERT_NO_FATAL_FAILURE(pauseUntilStalled());
        else
            ASSERT_NO_FATAL_FAILURE(pauseUnnoticed());
        const std::string settings = readText(settingsPath(home));
        ASSERT_TRUE(row.quit());
        expectEndWhilePaused(settings, Clock::now());
        server->signal(SIGCONT);
    }
}

// Apply, OK and Cancel on a paused server: each says so, changes nothing,
// and the window goes on answering; once the server runs again Apply plays.
// The dialog opened while the server ran, or on the stalled server, where it
// shows the last probe's devices without asking the server.
TEST_F(PausedServer, ThePreferencesSaySoAndWorkOnceResumed)
{
    for (const bool openedWhileRunning : {true, false}) {
        SCOPED_TRACE(openedWhileRunning ? "opened while the server ran" : "opened on the stalled server");
        ASSERT_NO_FATAL_FAILURE(launchAndPlay());
        std::optional<WindowGeometry> prefs;
        if (openedWhileRunning)
            prefs = openPreferences();
        ASSERT_NO_FATAL_FAILURE(pauseUntilStalled());
        if (!openedWhileRunning)
            prefs = openPreferences();
        ASSERT_TRUE(prefs.has_value()) << app->out();
        const std::string settings = readText(settingsPath(home));
        // The second Apply answers only if OK kept the dialog open, since
        // nothing it shows runs: the click would land on the main window.
        const struct {
            int button;
            const char* name;
        } presses[] = {{kApplyButton, "Apply"}, {IDOK, "OK"}, {kApplyButton, "Apply after OK"}};
        for (const auto& pressed : presses) {
            SCOPED_TRACE(pressed.name);
            const std::size_t mark = app->out().size();
            ASSERT_TRUE(press(*prefs, pressed.button));
            ASSERT_TRUE(waitForOutputAfter(mark, kSilent)) << app->out();
            // Refused at once, as the stall is known: the first line about
            // the server is the refusal, not that of a step that waited for it.
            ASSERT_EQ(app->out().find(kSilent, mark), app->out().find(kRefused, mark)) << app->out();
            EXPECT_EQ(app->out().find(kTrying, mark), std::string::npos) << app->out();
        }
        EXPECT_TRUE(waitForWindow("Preferences", 320, 420, 0ms).has_value()) << "OK closed the dialog";
        ASSERT_TRUE(press(*prefs, IDCANCEL));
        ASSERT_TRUE(waitForWindowGone("Preferences", 320, 420));
        EXPECT_EQ(readText(settingsPath(home)), settings);
        ASSERT_NO_FATAL_FAILURE(expectApplyPlaysOnceResumed());
        EXPECT_NE(app->out().find(kAgain), std::string::npos) << app->out();
    }
}

// Started on a paused server, the program shows its window and says the
// server does not answer; it ends while the server stays paused.
TEST_F(PausedServer, AStartShowsTheWindowAndTheProgramEnds)
{
    ASSERT_NO_FATAL_FAILURE(pauseUnnoticed());
    const auto launched = Clock::now();
    launchOnServer();
    ASSERT_TRUE(findMainWindow(kCeiling)) << app->out();
    EXPECT_LT(secondsSince(launched), std::chrono::duration<double>(kStartBound).count()) << app->out();
    EXPECT_TRUE(app->waitForOutput(kStartLate, 30s)) << app->out();
    const std::string settings = readText(settingsPath(home));
    app->signal(SIGTERM);
    expectEndWhilePaused(settings, Clock::now());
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
// start waits for the server, ends the program at once.
TEST_F(PausedServer, ASignalDuringAStepsWaitEndsTheProgramAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(launchAndPlay());
    const auto prefs = openPreferences();
    ASSERT_TRUE(prefs.has_value()) << app->out();
    const std::string settings = readText(settingsPath(home));
    ASSERT_NO_FATAL_FAILURE(pauseUnnoticed());
    ASSERT_TRUE(press(*prefs, kApplyButton));
    expectASignalToEndTheWait(settings, kApplyLate);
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
    expectASignalToEndTheWait(readText(settingsPath(home)), kStartLate);
}

} // namespace
