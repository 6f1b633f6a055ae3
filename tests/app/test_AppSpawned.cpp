#include "SpawnFixture.h"

#include <filesystem>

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
        : mName(JackTest::uniqueName("zv-loss")),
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

    bool waitUntilUp()
    {
        ScopedEnvironment server("JACK_DEFAULT_SERVER", mName.c_str());
        return JackTest::waitFor([] { return JackTest::Client().ok(); }, 10s);
    }
    // True once a stream feeds the server's playback: the program connects
    // its ports only when its stream starts.
    bool isPlaying() const
    {
        ScopedEnvironment server("JACK_DEFAULT_SERVER", mName.c_str());
        const JackTest::Client client;
        jack_port_t* playback = client.ok() ? jack_port_by_name(client.get(), "system:playback_1") : nullptr;
        return playback && jack_port_connected(playback) > 0;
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
    AppLauncher mServer;
};

using AppServerLoss = SpawnTest;

TEST_F(AppServerLoss, IsReportedAndTheProgramQuitsCleanly)
{
    PrivateServer server(output.path());
    ASSERT_TRUE(server.waitUntilUp());
    writeSettings(home, "[audio]\nindev=system\noutdev=system\n[midi]\nindev=virtual input\n");
    auto app = launch({{"JACK_DEFAULT_SERVER", server.name()}, {"JACK_NO_START_SERVER", "1"}});
    ASSERT_TRUE(app->waitForOutput("trying to start audio stream", 60s)) << app->out();
    // Stopped before the stream has started, the server makes the start fail
    // instead: that is not the loss this test is about.
    ASSERT_TRUE(JackTest::waitFor([&] { return server.isPlaying(); }, 30s)) << app->out();
    std::this_thread::sleep_for(500ms);
    server.stop();
    EXPECT_TRUE(app->waitForOutput("audio stream stopped:", 10s)) << app->out();
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(app->running());
    expectCleanExit(*app);
}

} // namespace
