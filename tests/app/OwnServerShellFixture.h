#pragma once

#include "PrivateJackServer.h"
#include "ShellFixture.h"
#include "StdoutCapture.h"
#include "app_server_calls.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <list>
#include <memory>
#include <stop_token>
#include <thread>

// The shell in the test's process on a JACK server of the test's own, which
// the test may stop, pause or kill under it. No other audio system may step
// in while it is gone.
class OwnServerShellTest : public ShellTest {
protected:
    void TearDown() override
    {
        letTheServerCallEnd();
        ShellTest::TearDown();
    }

    // A step the case left late ends before the program quits: the next
    // case's program runs in this process, and the step would go on beside
    // it, on objects that case replaced. A paused server answers again (and
    // takes no SIGTERM until it does).
    void letTheServerCallEnd()
    {
        if (server)
            server->signal(SIGCONT);
        EXPECT_TRUE(JackTest::waitFor([] { return !ServerCallPending(); }, JackTest::kGuardTime))
            << "a step of the case still waits for the server";
    }

    // The server, for the clients made from here on.
    void startOwnServer()
    {
        server = std::make_unique<PrivateServer>(logs.path());
        ASSERT_TRUE(server->waitUntilUp());
        environment.emplace_back("JACK_DEFAULT_SERVER", server->name().c_str());
        environment.emplace_back("JACK_NO_START_SERVER", "1");
        environment.emplace_back("PULSE_SERVER", "unix:/nonexistent");
    }

    // Message 1 with the settings, then the launch step: Init alone, or
    // message 2, which also makes the main window.
    void launchOnOwnServer(const std::string& settings, const std::function<void()>& launchStep)
    {
        if (!server) {
            ASSERT_NO_FATAL_FAILURE(startOwnServer());
        }
        writeSettings(home, settings);
        ASSERT_EQ(load(), 0);
        {
            StdoutCapture quiet;
            launchStep();
        }
        ASSERT_TRUE(server->waitUntilPlaying());
    }

    // The server resumed that long from now (see ::resumeLater).
    std::jthread resumeLater(std::chrono::milliseconds after, std::function<bool()> pausedYet = {})
    {
        return ::resumeLater(*server, after, std::move(pausedYet));
    }

    TempDir logs;
    std::unique_ptr<PrivateServer> server;
    std::list<ScopedEnvironment> environment;
};

// How many times the line appears in the text.
inline std::size_t occurrences(const std::string& text, const std::string& line)
{
    std::size_t count = 0;
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}
