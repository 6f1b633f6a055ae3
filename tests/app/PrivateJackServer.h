#pragma once

#include "AppLauncher.h"
#include "JackFixtures.h"
#include "ScopedEnvironment.h"

#include <csignal>
#include <filesystem>
#include <memory>

// A JACK server of the test's own (dummy back end), which the test stops
// while the program plays on it and may start again under the same name.
// SIGTERM, not SIGKILL: a killed server keeps its slot in JACK's registry of
// servers, which holds eight, for good.
class PrivateServer {
public:
    explicit PrivateServer(const std::string& outputFolder)
        : mName(JackTest::uniqueName("zv-loss")), mOutputFolder(outputFolder)
    {
        start();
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

    // Starts it (again); waitUntilUp tells when it takes clients.
    void start()
    {
        mServer = std::make_unique<AppLauncher>(
            "/usr/bin/jackd", std::map<std::string, std::string>{}, mOutputFolder,
            std::vector<std::string>{"--no-realtime", "-n", mName, "-d", "dummy", "-r", "44100", "-p", "512"});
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
        ScopedEnvironment server("JACK_DEFAULT_SERVER", mName.c_str());
        const JackTest::Client client;
        return JackTest::waitFor(
            [&] { return client.portExists("system:capture_2") && client.portExists("system:playback_2"); },
            JackTest::kGuardTime);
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
        return client.ok() && JackTest::waitFor(allConnected, JackTest::kGuardTime);
    }
    void stop()
    {
        if (!mServer)
            return;
        mServer->signal(SIGTERM);
        if (!mServer->waitForExit(JackTest::kGuardTime))
            mServer->signal(SIGKILL);
        mServer.reset();
    }
    // SIGSTOP pauses it as a suspended machine would, SIGCONT resumes it.
    void signal(int number) const
    {
        if (mServer)
            mServer->signal(number);
    }
    const std::string& name() const { return mName; }

private:
    std::string mName;
    std::string mOutputFolder;
    std::unique_ptr<AppLauncher> mServer;
};
