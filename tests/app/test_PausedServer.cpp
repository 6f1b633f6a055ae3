#include "ServerWindowFixture.h"
#include "app_server_calls.h"

#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr char kStalled[] = "audio stream stalled: no audio buffers for 2 s\n";
constexpr char kAgain[] = "audio stream running again: audio buffers flow again\n";
constexpr char kRefused[] = "audio server does not answer: nothing was changed\n";
constexpr char kTrying[] = "trying to start audio stream";
constexpr char kSilent[] = "audio server does not answer:";
// What an Apply and the start say when they do not end within their wait.
constexpr char kApplyLate[] = "audio server does not answer: the change is made once it answers\n";
constexpr char kStartLate[] = "audio server does not answer: no audio stream until it answers\n";

// The program's own waits for a server that does not answer: the answer
// time (2 s) for the start and a step of the window, 1 s for the quit, none
// once a stall is known; and 30 s for a step's own work. The test keeps the
// server paused this long after the quit, or after the start's step began
// to wait, and then resumes it: a program that waited for the server, or
// for that ceiling, would end or show its window only once the server runs
// again, which the test then sees. The program's own work on a loaded
// machine ends well within them.
constexpr auto kResumeAfterQuit = 5 * kServerAnswerTime;
constexpr std::chrono::milliseconds kResumeAfterStart{25000};

// A signal gives up a step's wait well before its 2 s deadline. No state
// of the program tells a wait given up at once from one that ran to its
// deadline, so this one bound is a time: from the signal to the line that
// says which wait was given up, which takes a few wake-ups of the program's
// main thread and no work of its own.
constexpr auto kGiveUpBound = 1500ms;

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
        ASSERT_TRUE(app->waitForOutput(kStalled, kProgramCeiling)) << app->out();
    }

    // A step of the start or of the window waits for the paused server.
    void expectAStepWaits()
    {
        ASSERT_TRUE(waitUntilAStepWaitsForTheServer(kStalled))
            << "no step waits for the paused server (the stall was known first, or the program ended)\n"
            << app->out();
    }

    // Stops the resumer, then finds the server still paused: what came
    // before came while the server was paused.
    static bool pausedUntilNow(std::jthread& resumer, const PrivateServer& paused)
    {
        resumer = std::jthread();
        return paused.isStopped();
    }

    // Exit code 0 while the server is still paused (it is resumed only
    // kResumeAfterQuit after the request), nothing from the sanitizers, the
    // settings file as it was.
    void expectEndWhilePaused(const std::string& settings)
    {
        std::jthread resumer = resumeLater(*server, kResumeAfterQuit);
        EXPECT_EQ(app->waitForExit(kProgramCeiling), std::optional<int>(0)) << app->out();
        EXPECT_TRUE(pausedUntilNow(resumer, *server)) << "the program ended only once the server ran again\n"
                                                      << app->out();
        EXPECT_EQ(sanitizerReport(app->err()), "");
        EXPECT_EQ(readText(settingsPath(home)), settings);
    }

    // SIGTERM while a step waits for the paused server: the program gives
    // the wait up at once, says which wait it gave up, and ends.
    void expectASignalToEndTheWait(const char* givenUp)
    {
        ASSERT_NO_FATAL_FAILURE(expectAStepWaits());
        const std::string settings = readText(settingsPath(home));
        const auto asked = Clock::now();
        app->signal(SIGTERM);
        EXPECT_TRUE(app->waitForOutput(givenUp, kProgramCeiling)) << app->out();
        EXPECT_LT(secondsSince(asked), std::chrono::duration<double>(kGiveUpBound).count()) << app->out();
        expectEndWhilePaused(settings);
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
        expectEndWhilePaused(settings);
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
        EXPECT_TRUE(waitForWindow("Preferences", 320, 420).has_value()) << "OK closed the dialog";
        ASSERT_TRUE(press(*prefs, IDCANCEL));
        ASSERT_TRUE(waitForWindowGone("Preferences", 320, 420));
        EXPECT_EQ(readText(settingsPath(home)), settings);
        ASSERT_NO_FATAL_FAILURE(expectApplyPlaysOnceResumed());
        EXPECT_NE(app->out().find(kAgain), std::string::npos) << app->out();
    }
}

// Started on a paused server, the program shows its window and says the
// server does not answer, while the server stays paused; it ends while the
// server stays paused.
TEST_F(PausedServer, AStartShowsTheWindowAndTheProgramEnds)
{
    ASSERT_NO_FATAL_FAILURE(pauseUnnoticed());
    launchOnServer();
    ASSERT_NO_FATAL_FAILURE(expectAStepWaits());
    std::jthread resumer = resumeLater(*server, kResumeAfterStart);
    ASSERT_TRUE(findMainWindow()) << app->out();
    ASSERT_TRUE(pausedUntilNow(resumer, *server)) << "the window came only once the server ran again\n"
                                                  << app->out();
    EXPECT_TRUE(app->waitForOutput(kStartLate, kProgramCeiling)) << app->out();
    const std::string settings = readText(settingsPath(home));
    app->signal(SIGTERM);
    expectEndWhilePaused(settings);
}

// Once the server runs again, the start goes on by itself, and Apply plays.
TEST_F(PausedServer, AStartGoesOnOnceResumed)
{
    ASSERT_NO_FATAL_FAILURE(pauseUnnoticed());
    launchOnServer();
    ASSERT_TRUE(findMainWindow()) << app->out();
    ASSERT_TRUE(app->waitForOutput(kStartLate, kProgramCeiling)) << app->out();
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
    // Only the click is left once the server pauses: the program must take
    // it before it notices the stall, 2 s after the last buffer.
    ASSERT_TRUE(pointAtButton(*prefs, kApplyButton));
    ASSERT_NO_FATAL_FAILURE(pauseUnnoticed());
    ASSERT_TRUE(xdotool({"click", "1"}));
    expectASignalToEndTheWait(kApplyLate);
}

TEST_F(PausedServer, ASignalDuringTheStartEndsTheProgramAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(pauseUnnoticed());
    launchOnServer();
    expectASignalToEndTheWait(kStartLate);
}

} // namespace
