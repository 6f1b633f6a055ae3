#pragma once

#include "AppLauncher.h"
#include "JackProbe.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

// A JACK server of the test's own (dummy back end), which the test stops
// while the program plays on it and may start again under the same name.
// stop() sends SIGTERM, not SIGKILL: a killed server keeps its slot in JACK's
// registry of servers, which holds eight, for good. The server gets SIGKILL
// when the thread that started it ends, however the test process ends: a
// test that crashes, or is killed, leaves no server behind, also one it had
// paused, which would hold SIGTERM until it ran again. Only then does a slot
// stay taken, in the registry of that run's /dev/shm (scripts/with-jackd.sh).
class PrivateServer {
public:
    // Back-end options may follow the dummy back end's defaults, e.g.
    // {"-C", "0"} for a server without capture ports.
    explicit PrivateServer(const std::string& outputFolder, std::vector<std::string> backEndOptions = {})
        : mName(JackTest::uniqueName("zv-loss")), mOutputFolder(outputFolder), mBackEndOptions(std::move(backEndOptions))
    {
        start();
    }
    ~PrivateServer()
    {
        stop();
        removeLeftovers();
    }

    // Starts it (again); waitUntilUp tells when it takes clients. Through
    // setpriv, which gives it the death signal before it runs jackd: the
    // signal comes when the starting thread ends, so a server started from
    // a thread of the test's own lives only as long as that thread.
    void start()
    {
        mKilled = false;
        std::vector<std::string> args{"--pdeathsig", "KILL", "--", "/usr/bin/jackd", "--no-realtime", "-n", mName,
                                      "-d", "dummy", "-r", "44100", "-p", "512"};
        args.insert(args.end(), mBackEndOptions.begin(), mBackEndOptions.end());
        mServer = std::make_unique<AppLauncher>("/usr/bin/setpriv", std::map<std::string, std::string>{},
                                                mOutputFolder, args);
    }

    // jack_wait tries the starting server from a process of its own, so its
    // failed attempts go to its output file, not the test's; then the back
    // end's ports, which the program's device list needs.
    bool waitUntilUp()
    {
        AppLauncher wait("/usr/bin/jack_wait", {}, mOutputFolder,
                         {"-s", mName, "-n", JackTest::uniqueName("zv-wait"), "-w", "-t", "30"});
        if (wait.waitForExit(std::chrono::seconds(40)) != std::optional<int>(0))
            return false;
        return JackTest::waitForPorts({JackTest::listed("system:playback_2")}, mName);
    }
    // Waits until the program's stream has connected all the back end's
    // ports there are, the last step of its start.
    bool waitUntilPlaying() const { return waitUntilPlaying(mBackEndOptions != kNoCapture); }
    // Without the capture ports, for a stream that plays without input.
    bool waitUntilPlaying(bool withCapture) const
    {
        std::vector<std::string> ports{"system:playback_1", "system:playback_2"};
        if (withCapture)
            ports.insert(ports.end(), {"system:capture_1", "system:capture_2"});
        std::vector<std::string> connections;
        for (const auto& port : ports)
            connections.push_back(JackTest::connected(port));
        return JackTest::waitForPorts(connections, mName);
    }
    void stop()
    {
        if (mServer) {
            mServer->signal(SIGTERM);
            if (!mServer->waitForExit(JackTest::kGuardTime))
                mServer->signal(SIGKILL);
            mServer.reset();
        }
        if (mKilled)
            reclaimRegistryEntry();
    }
    // Ends it at once, also while it is paused: SIGKILL, which a stopped
    // process cannot hold back as it holds SIGTERM until it runs again, so
    // it runs no further cycle. stop() then gives back its registry slot.
    void kill()
    {
        if (!mServer)
            return;
        mServer->signal(SIGKILL);
        mServer->waitForExit(JackTest::kGuardTime);
        mServer.reset();
        mKilled = true;
    }
    // SIGSTOP pauses it as a suspended machine would, SIGCONT resumes it.
    void signal(int number) const
    {
        if (mServer)
            mServer->signal(number);
    }
    const std::string& name() const { return mName; }
    // The server's process, or -1 while none runs.
    pid_t pid() const { return mServer ? mServer->pid() : -1; }
    // Its process is stopped (SIGSTOP has taken effect), from /proc.
    bool isStopped() const
    {
        std::ifstream stat("/proc/" + std::to_string(pid()) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The state letter follows the name in parentheses, which may hold
        // any character.
        const std::size_t close = line.rfind(')');
        return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T';
    }

    static inline const std::vector<std::string> kNoCapture{"-C", "0"};

private:
    // A server that did not end cleanly leaves its semaphores and its socket
    // behind.
    void removeLeftovers() const
    {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ec)) {
            const std::string file = entry.path().filename().string();
            if (file.rfind("jack_sem.0_" + mName + "_", 0) == 0 || file.rfind("jack_" + mName + "_", 0) == 0)
                std::filesystem::remove(entry.path(), ec);
        }
    }
    // JACK gives a starting server the registry entry of a dead one of the
    // same name, and a server ended by SIGTERM frees its entry.
    void reclaimRegistryEntry()
    {
        mKilled = false;
        removeLeftovers();
        start();
        waitUntilUp();
        stop();
    }

    std::string mName;
    std::string mOutputFolder;
    std::vector<std::string> mBackEndOptions;
    std::unique_ptr<AppLauncher> mServer;
    bool mKilled = false;
};

// Resumes the paused server that long from now (from once the condition
// holds, when one is given), unless the thread is stopped first: a server
// kept paused far past the program's answer time, so that only a wait of
// the program's own for it can make a step late while it is. A test that
// stops the thread (assigns it anew) and then finds the server still paused
// knows that what it saw came while the server was paused.
inline std::jthread resumeLater(const PrivateServer& server, std::chrono::milliseconds after,
                                std::function<bool()> pausedYet = {})
{
    return std::jthread([&server, after, pausedYet](std::stop_token stop) {
        using namespace std::chrono_literals;
        while (pausedYet && !pausedYet() && !stop.stop_requested())
            std::this_thread::sleep_for(10ms);
        const auto end = std::chrono::steady_clock::now() + after;
        while (!stop.stop_requested() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(10ms);
        if (!stop.stop_requested())
            server.signal(SIGCONT);
    });
}
