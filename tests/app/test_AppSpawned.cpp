#include "PrivateJackServer.h"
#include "SpawnFixture.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace {

using namespace std::chrono_literals;

using AppNoServer = SpawnTest;

TEST_F(AppNoServer, StaysSilentAndAlive)
{
    writeSettings(home, "[audio]\nindev=zv-absent-in\noutdev=zv-absent-out\n[midi]\nindev=virtual input\n");
    auto app = launch({{"JACK_DEFAULT_SERVER", JackTest::uniqueName("zv-absent-server")},
                       {"JACK_NO_START_SERVER", "1"},
                       {"PULSE_SERVER", "unix:/nonexistent"}});
    ASSERT_TRUE(app->started());
    EXPECT_TRUE(app->waitForOutput("no audio stream:", kProgramCeiling))
        << app->out();
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(app->running());
    expectCleanExit(*app);
    EXPECT_NE(readText(settingsPath(home)).find("[midi]\nindev=virtual input\n"), std::string::npos);
}

// Each line that appears more than once, blank lines and rules aside.
std::vector<std::string> repeatedLines(const std::string& text)
{
    std::map<std::string, int> counts;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find_first_not_of("- ") != std::string::npos)
            ++counts[line];
    std::vector<std::string> repeated;
    for (const auto& [line, count] : counts)
        if (count > 1)
            repeated.push_back(line);
    return repeated;
}

using AppServerLoss = SpawnTest;

// After the loss the program says so once and then nothing until the quit:
// no second report, no retry of the server that could print, no message of
// the audio library over and over. The window is longer than the 2 s
// without buffers after which the program reports a stalled stream, the
// slowest rule that could say it again; no state marks that nothing happens.
TEST_F(AppServerLoss, IsReportedOnceAndTheProgramQuitsCleanly)
{
    constexpr auto kQuietWindow = 3s;
    constexpr char kStopped[] = "audio stream stopped:";
    PrivateServer server(output.path());
    ASSERT_TRUE(server.waitUntilUp());
    writeSettings(home, "[audio]\nindev=system\noutdev=system\n[midi]\nindev=virtual input\n");
    auto app = launch({{"JACK_DEFAULT_SERVER", server.name()}, {"JACK_NO_START_SERVER", "1"}});
    ASSERT_TRUE(app->waitForOutput("trying to start audio stream", kProgramCeiling)) << app->out();
    // Stopped before the stream has started, the server makes the start fail
    // instead: that is not the loss this test is about.
    ASSERT_TRUE(server.waitUntilPlaying()) << app->out();
    server.stop();
    ASSERT_TRUE(app->waitForOutput(kStopped, kProgramCeiling)) << app->out();
    std::this_thread::sleep_for(kQuietWindow);
    ASSERT_TRUE(app->running()) << app->out();

    // A termination signal ends it as with the server alive: the stream's
    // summary, exit code 0, no sanitizer report.
    app->signal(SIGTERM);
    EXPECT_EQ(app->waitForExit(kProgramCeiling), std::optional<int>(0)) << app->out();
    const std::string out = app->out();
    const std::string err = app->err();
    const auto stopped = out.find(kStopped);
    ASSERT_NE(stopped, std::string::npos) << out;
    const std::string afterReport = out.substr(out.find('\n', stopped) + 1);
    EXPECT_EQ(afterReport.rfind("audio: ", 0), 0u) << "after the report:\n" << afterReport;
    EXPECT_EQ(std::count(afterReport.begin(), afterReport.end(), '\n'), 1) << "after the report:\n" << afterReport;
    EXPECT_EQ(repeatedLines(err), std::vector<std::string>{}) << err;
    // Nor did the library handle the loss itself, which it says on standard
    // error: it closed the stream from a thread of its own, racing the
    // program's use of it.
    EXPECT_EQ(err.find("RtApiJack"), std::string::npos) << err;
    EXPECT_EQ(sanitizerReport(err), "");
}

constexpr char kStalled[] = "audio stream stalled: no audio buffers for 2 s\n";
constexpr char kStopped[] = "audio stream stopped: the audio server shut the stream down\n";

// The program playing on a server of the test's own, which the test then
// pauses until the program says the stream stalled.
class StreamStall : public SpawnTest {
protected:
    void playThenStall()
    {
        server = std::make_unique<PrivateServer>(output.path());
        ASSERT_TRUE(server->waitUntilUp());
        writeSettings(home, "[audio]\nindev=system\noutdev=system\n");
        app = launch({{"JACK_DEFAULT_SERVER", server->name()}, {"JACK_NO_START_SERVER", "1"}});
        ASSERT_TRUE(app->waitForOutput("trying to start audio stream", kProgramCeiling)) << app->out();
        ASSERT_TRUE(server->waitUntilPlaying()) << app->out();
        server->signal(SIGSTOP);
        ASSERT_TRUE(app->waitForOutput(kStalled, kProgramCeiling)) << app->out();
    }
    void TearDown() override
    {
        if (server)
            server->signal(SIGCONT);
        SpawnTest::TearDown();
    }

    // Each line at most once in what the program printed.
    void expectOnce(std::initializer_list<const char*> lines) const
    {
        const std::string out = app->out();
        for (const char* line : lines)
            EXPECT_EQ(out.find(line), out.rfind(line)) << line << " more than once in:\n" << out;
    }

    std::unique_ptr<PrivateServer> server;
    std::unique_ptr<AppLauncher> app;
};

// A paused server is a stall, said once, and said again to be over when
// buffers come again; a loss after it is said as a loss.
TEST_F(StreamStall, IsSaidAsAStallThenALossAfterIt)
{
    constexpr char kAgain[] = "audio stream running again: audio buffers flow again\n";
    ASSERT_NO_FATAL_FAILURE(playThenStall());
    server->signal(SIGCONT);
    ASSERT_TRUE(app->waitForOutput(kAgain, kProgramCeiling)) << app->out();
    server->stop();
    ASSERT_TRUE(app->waitForOutput(kStopped, kProgramCeiling)) << app->out();
    expectCleanExit(*app);

    const std::string out = app->out();
    const auto stalledAt = out.find(kStalled);
    const auto againAt = out.find(kAgain);
    EXPECT_LT(stalledAt, againAt);
    EXPECT_LT(againAt, out.find(kStopped));
    expectOnce({kStalled, kAgain, kStopped});
}

// A server paused and then ended before it runs again: the loss comes
// while the stall is still said, with no buffer between them, and is said
// as a loss all the same.
TEST_F(StreamStall, ALossWhileStalledIsSaidAsALoss)
{
    ASSERT_NO_FATAL_FAILURE(playThenStall());
    server->kill();
    ASSERT_TRUE(app->waitForOutput(kStopped, kProgramCeiling)) << app->out();
    EXPECT_TRUE(app->running()) << app->out();
    expectCleanExit(*app);

    const std::string out = app->out();
    EXPECT_LT(out.find(kStalled), out.find(kStopped));
    EXPECT_EQ(out.find("audio stream running again"), std::string::npos) << out;
    expectOnce({kStalled, kStopped});
}

using OutputOnly = SpawnTest;

// A server without capture ports, as an output-only device: the program says
// which input it could not open and plays without it.
TEST_F(OutputOnly, PlaysWithoutAnInput)
{
    PrivateServer server(output.path(), PrivateServer::kNoCapture);
    ASSERT_TRUE(server.waitUntilUp());
    writeSettings(home, "[midi]\nindev=virtual input\n");
    auto app = launch({{"JACK_DEFAULT_SERVER", server.name()}, {"JACK_NO_START_SERVER", "1"}});
    ASSERT_TRUE(server.waitUntilPlaying()) << app->out();
    EXPECT_TRUE(JackTest::notesSoundAtOutput(server.name())) << app->out();
    expectCleanExit(*app);
    EXPECT_NE(app->out().find("no audio input: \"Built-in Input\": the system has no input device; playing without input\n"),
              std::string::npos)
        << app->out();
}

// An input device named in the settings that has no input channels: a
// client with only input ports, which the audio library lists as a device
// that only plays. The server has capture ports, which the program must not
// take in its place.
TEST_F(OutputOnly, PlaysWithoutANamedInputThatHasNoInputChannels)
{
    PrivateServer server(output.path());
    ASSERT_TRUE(server.waitUntilUp());
    const auto playsOnly = JackTest::HeldClient::inputs("zv-plays-only", server.name());
    ASSERT_TRUE(playsOnly.ok());
    writeSettings(home, "[audio]\nindev=" + playsOnly.name() + "\noutdev=system\n[midi]\nindev=virtual input\n");
    auto app = launch({{"JACK_DEFAULT_SERVER", server.name()}, {"JACK_NO_START_SERVER", "1"}});
    ASSERT_TRUE(server.waitUntilPlaying(false)) << app->out();
    EXPECT_TRUE(JackTest::notesSoundAtOutput(server.name())) << app->out();
    EXPECT_TRUE(JackTest::waitForPorts({JackTest::connectedExactly("system:capture_1", 0),
                                        JackTest::connectedExactly("system:capture_2", 0)},
                                       server.name()));
    expectCleanExit(*app);
    EXPECT_NE(app->out().find("no audio input: audio device \"" + playsOnly.name() +
                              "\" has no input channels; playing without input\n"),
              std::string::npos)
        << app->out();
}

} // namespace
