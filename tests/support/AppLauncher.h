#pragma once

#include "TempDir.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// Bounds a wait for a started program: its window, a line it prints, its
// end. It fails a hang only: a sanitizer build started on a machine loaded
// many times over its cores takes tens of seconds to show its window, and a
// start on a server that answers, but slowly, may run into the program's own
// 30 s ceiling on a step before its window shows.
inline constexpr std::chrono::seconds kProgramCeiling{90};

// Runs a program with its own environment (the test's, with some variables
// replaced) and captures its standard output and standard error in files.
// Its standard input is empty, or with Input::Pipe a channel the test writes
// to with send().
class AppLauncher {
public:
    using Clock = std::chrono::steady_clock;
    enum class Input { Empty, Pipe };

    AppLauncher(const std::string& program, const std::map<std::string, std::string>& environment,
                const std::string& outputFolder, std::vector<std::string> args = {}, Input input = Input::Empty)
        : mStdout(outputFolder + "/" + baseName(program) + ".stdout.txt"),
          mStderr(outputFolder + "/" + baseName(program) + ".stderr.txt")
    {
        std::vector<std::string> entries;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (!environment.count(text.substr(0, text.find('='))))
                entries.push_back(text);
        }
        for (const auto& [name, value] : environment)
            entries.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (auto& entry : entries)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // A socket pair rather than a pipe: a send to a program that has
        // ended fails with EPIPE instead of raising SIGPIPE in the test.
        int channel[2] = {-1, -1};
        if (input == Input::Pipe && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) == 0) {
            posix_spawn_file_actions_adddup2(&actions, channel[1], STDIN_FILENO);
            mInput = channel[0];
        } else {
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        }
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, mStdout.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, mStderr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&mPid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (channel[1] >= 0)
            close(channel[1]);
    }

    // Never leaves a process behind, even when a test fails early.
    ~AppLauncher()
    {
        closeInput();
        if (running()) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
    }
    AppLauncher(const AppLauncher&) = delete;
    AppLauncher& operator=(const AppLauncher&) = delete;

    bool started() const { return mPid > 0; }
    pid_t pid() const { return mPid; }
    std::string out() const { return readText(mStdout); }
    std::string err() const { return readText(mStderr); }

    // Writes the text to the program's standard input (Input::Pipe); false
    // when it could not be written whole.
    bool send(const std::string& text)
    {
        size_t done = 0;
        while (mInput >= 0 && done < text.size()) {
            const ssize_t n = ::send(mInput, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return mInput >= 0;
    }

    // The program reads the end of its input.
    void closeInput()
    {
        if (mInput >= 0)
            close(mInput);
        mInput = -1;
    }

    bool running()
    {
        if (mPid <= 0 || mStatus)
            return false;
        int status = 0;
        if (waitpid(mPid, &status, WNOHANG) == mPid) {
            mStatus = status;
            return false;
        }
        return true;
    }

    // Waits until standard output holds the text; false on timeout or when
    // the program ended first.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout)
    {
        const auto end = Clock::now() + timeout;
        while (out().find(text) == std::string::npos) {
            if (Clock::now() > end || !running())
                return out().find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // The processor time all the program's threads have used so far; empty
    // once it has ended.
    std::optional<double> cpuSeconds()
    {
        clockid_t clock{};
        timespec used{};
        if (!running() || clock_getcpuclockid(mPid, &clock) != 0 || clock_gettime(clock, &used) != 0)
            return std::nullopt;
        return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
    }

    void signal(int number)
    {
        if (running())
            kill(mPid, number);
    }

    // The exit code once the program has ended within the timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout)
    {
        const auto end = Clock::now() + timeout;
        while (running()) {
            if (Clock::now() > end)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!mStatus || !WIFEXITED(*mStatus))
            return std::nullopt;
        return WEXITSTATUS(*mStatus);
    }

private:
    static std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

    std::string mStdout;
    std::string mStderr;
    pid_t mPid = -1;
    std::optional<int> mStatus;
    int mInput = -1;
};

// The first line of a sanitizer's report in a program's standard error, or
// empty.
inline std::string sanitizerReport(const std::string& err)
{
    for (const char* marker : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                               "WARNING: ThreadSanitizer", "ERROR: UndefinedBehaviorSanitizer"}) {
        const auto pos = err.find(marker);
        if (pos != std::string::npos)
            return err.substr(pos, err.find('\n', pos) - pos);
    }
    return {};
}
