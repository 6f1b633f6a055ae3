#include "SpawnFixture.h"

#include <algorithm>
#include <filesystem>
#include <map>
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
    EXPECT_TRUE(app->waitForOutput("no audio stream:", 30s))
        << app->out();
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(app->running());
    expectCleanExit(*app);
    EXPECT_NE(readText(settingsPath(home)).find("[midi]\nindev=virtual input\n"), std::string::npos);
}

// A second server of the test's own, stopped while the program plays on it.
// SIGTERM, not SIGKILL: a killed server keeps its slot in JACK's registry of
// servers, which holds eight, for good.
class PrivateServer {
public:
    explicit PrivateServer(const std::string& outputFolder)
        : mName(JackTest::uniqueName("zv-loss")), mOutputFolder(outputFolder),
          mServer("/usr/bin/jackd", {}, outputFolder,
                  {"--no-realtime", "-n", mName, "-d", "dummy", "-r", "44100", "-p", "512"})
    {
    }
    ~PrivateServer()
    {
        stop();
        // A server that did not end cleanly leaves its semaphores and its
        // socket behind.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ec)) {
            const std::string file = entry.path().filename().string();
            if (file.rfind("jack_sem.0_" + mName + "_", 0) == 0 || file.rfind("jack_" + mName + "_", 0) == 0)
                std::filesystem::remove(entry.path(), ec);
        }
    }

    // jack_wait tries the starting server from a process of its own, so its
    // failed attempts go to its output file, not the test's; then the back
    // end's ports, which the program's device list needs.
    bool waitUntilUp()
    {
        AppLauncher wait("/usr/bin/jack_wait", {}, mOutputFolder,
                         {"-s", mName, "-n", JackTest::uniqueName("zv-wait"), "-w", "-t", "30"});
        if (wait.waitForExit(40s) != std::optional<int>(0))
            return false;
        ScopedEnvironment server("JACK_DEFAULT_SERVER", mName.c_str());
        const JackTest::Client client;
        return JackTest::waitFor(
            [&] { return client.portExists("system:capture_2") && client.portExists("system:playback_2"); }, 30s);
    }
    // Waits until the program's stream has connected all the back end's
    // ports, the last step of its start. One client watches the whole wait:
    // a client opened and closed every few milliseconds once deadlocked
    // inside libjack on a busy machine.
    bool waitUntilPlaying() const
    {
        ScopedEnvironment server("JACK_DEFAULT_SERVER", mName.c_str());
        const JackTest::Client client;
        const auto allConnected = [&] {
            for (const char* name :
                 {"system:capture_1", "system:capture_2", "system:playback_1", "system:playback_2"}) {
                jack_port_t* port = jack_port_by_name(client.get(), name);
                if (!port || jack_port_connected(port) == 0)
                    return false;
            }
            return true;
        };
        return client.ok() && JackTest::waitFor(allConnected, 30s);
    }
    void stop()
    {
        mServer.signal(SIGTERM);
        if (!mServer.waitForExit(30s))
            mServer.signal(SIGKILL);
    }
    const std::string& name() const { return mName; }

private:
    std::string mName;
    std::string mOutputFolder;
    AppLauncher mServer;
};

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
    ASSERT_TRUE(app->waitForOutput("trying to start audio stream", 60s)) << app->out();
    // Stopped before the stream has started, the server makes the start fail
    // instead: that is not the loss this test is about.
    ASSERT_TRUE(server.waitUntilPlaying()) << app->out();
    server.stop();
    ASSERT_TRUE(app->waitForOutput(kStopped, 30s)) << app->out();
    std::this_thread::sleep_for(kQuietWindow);
    ASSERT_TRUE(app->running()) << app->out();

    // A termination signal ends it as with the server alive: the stream's
    // summary, exit code 0, no sanitizer report.
    app->signal(SIGTERM);
    EXPECT_EQ(app->waitForExit(30s), std::optional<int>(0)) << app->out();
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

} // namespace
