// The tests' own JACK server ends with the thread that started it, as it
// ends with a test process that crashes or is killed, also while the test
// has it paused: a stopped process holds SIGTERM until it runs again, so
// only SIGKILL ends it then.

#include "PrivateJackServer.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <optional>
#include <string>
#include <thread>

namespace {

// How a child of this process ended, left for its launcher to reap; empty
// while it runs or is stopped.
std::optional<siginfo_t> endOf(pid_t pid)
{
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != pid)
        return std::nullopt;
    return info;
}

} // namespace

TEST(PrivateJackServer, APausedServerEndsWithTheThreadThatStartedIt)
{
    TempDir output;
    ASSERT_TRUE(output.ok());
    std::unique_ptr<PrivateServer> server;
    bool paused = false;
    std::thread starter([&] {
        server = std::make_unique<PrivateServer>(output.path());
        if (!server->waitUntilUp())
            return;
        server->signal(SIGSTOP);
        paused = JackTest::waitFor([&] { return server->isStopped(); }, JackTest::kGuardTime);
    });
    starter.join();
    ASSERT_TRUE(server);
    // Resumed, a server the death signal did not end takes the stop's SIGTERM.
    if (!paused)
        server->signal(SIGCONT);
    ASSERT_TRUE(paused) << "the server did not come up paused";

    const pid_t pid = server->pid();
    const bool ended = JackTest::waitFor([&] { return endOf(pid).has_value(); }, JackTest::kGuardTime);
    if (!ended)
        server->signal(SIGCONT);
    ASSERT_TRUE(ended) << "the paused server outlived the thread that started it";
    const siginfo_t end = *endOf(pid);
    EXPECT_EQ(end.si_code, CLD_KILLED);
    EXPECT_EQ(end.si_status, SIGKILL);
    // Killed, it holds its registry slot: the kill's own path gives it back.
    server->kill();
}
