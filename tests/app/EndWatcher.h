#pragma once

#include "JackProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Stamps the moment each watched thing ends: a window leaves the screen, a
// JACK port goes or loses its connections, a process ends. The watching is
// zv_jack_probe's, which looks every 5 ms at all the watches in the order
// of their names: its JACK client sees the program's clients close, and so
// must never close in the test's process (JackProbe.h). Its stamps are the
// steady clock's, which is the same in every process.
class EndWatcher {
public:
    using Clock = std::chrono::steady_clock;

    EndWatcher() = default;
    ~EndWatcher() { stop(); }
    EndWatcher(const EndWatcher&) = delete;
    EndWatcher& operator=(const EndWatcher&) = delete;

    void window(const std::string& name, const std::string& windowId) { add("window", name, windowId); }
    void portGone(const std::string& name, const std::string& port) { add("port-gone", name, port); }
    void portDisconnected(const std::string& name, const std::string& port) { add("port-unconnected", name, port); }
    void processEnded(const std::string& name, pid_t pid) { add("process", name, std::to_string(pid)); }

    // Returns once the probe has looked at every watch.
    void start()
    {
        std::vector<std::string> args{"watch"};
        args.insert(args.end(), mWatches.begin(), mWatches.end());
        mProbe = std::make_unique<AppLauncher>(ZV_JACK_PROBE_PATH, std::map<std::string, std::string>{},
                                               mFolder.path(), args);
        if (!mProbe->waitForOutput("ready\n", JackTest::kGuardTime))
            ADD_FAILURE() << "end watcher did not start: " << mProbe->err();
    }
    void stop()
    {
        if (!mProbe)
            return;
        readStamps();
        if (!mProbe->running())
            ADD_FAILURE() << "end watcher ended early: " << mProbe->err();
        mProbe->signal(SIGKILL);
        mProbe->waitForExit(JackTest::kGuardTime);
        mProbe.reset();
    }

    // When it ended; empty when it has not.
    std::optional<Clock::time_point> endOf(const std::string& name)
    {
        readStamps();
        const auto found = mEnds.find(name);
        return found == mEnds.end() ? std::nullopt : std::optional<Clock::time_point>(found->second);
    }

private:
    void add(const std::string& kind, const std::string& name, const std::string& target)
    {
        mWatches.insert(mWatches.end(), {kind, name, target});
    }

    // Lines "<nanoseconds> <name>", and "ready"; a line is written whole.
    void readStamps()
    {
        if (!mProbe)
            return;
        std::istringstream lines(mProbe->out());
        for (std::string line; std::getline(lines, line);) {
            const std::size_t space = line.find(' ');
            if (space == std::string::npos || lines.eof())
                continue;
            const Clock::duration since{std::chrono::nanoseconds(std::stoll(line.substr(0, space)))};
            mEnds.emplace(line.substr(space + 1), Clock::time_point(since));
        }
    }

    TempDir mFolder;
    std::vector<std::string> mWatches;
    std::unique_ptr<AppLauncher> mProbe;
    std::map<std::string, Clock::time_point> mEnds;
};
