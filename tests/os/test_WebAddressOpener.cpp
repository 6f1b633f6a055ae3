#include "RunLoop.h"
#include "ScopedEnvironment.h"
#include "StdoutCapture.h"
#include "TempDir.h"
#include "WebAddress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Restores the signal mask, the SIGPIPE disposition and descriptor 50.
class ProcessStateGuard
{
public:
    ProcessStateGuard()
    {
        pthread_sigmask(SIG_SETMASK, nullptr, &mMask);
        sigaction(SIGPIPE, nullptr, &mPipe);
    }
    ~ProcessStateGuard()
    {
        pthread_sigmask(SIG_SETMASK, &mMask, nullptr);
        sigaction(SIGPIPE, &mPipe, nullptr);
        if (mOpened >= 0)
            close(mOpened);
    }
    ProcessStateGuard(const ProcessStateGuard&) = delete;
    ProcessStateGuard& operator=(const ProcessStateGuard&) = delete;

    // A descriptor at `number` without close-on-exec.
    bool openInheritable(int number)
    {
        const int fd = open("/dev/null", O_RDONLY); // no O_CLOEXEC
        if (fd < 0)
            return false;
        mOpened = dup2(fd, number);
        close(fd);
        return mOpened == number;
    }

private:
    sigset_t mMask;
    struct sigaction mPipe {
    };
    int mOpened = -1;
};

// Signal numbers of a /proc status mask line ("SigBlk:\t0000000000010002").
std::vector<int> maskSignals(const std::string& status, const std::string& key)
{
    std::istringstream lines(status);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + ":", 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(key.size() + 1), nullptr, 16);
            std::vector<int> signals;
            for (int s = 1; s <= 64; ++s)
                if (mask & (1ULL << (s - 1)))
                    signals.push_back(s);
            return signals;
        }
    return {-1};
}

bool holds(const std::vector<int>& signals, int s)
{
    return std::find(signals.begin(), signals.end(), s) != signals.end();
}

// Children of this process that have ended but were not reaped.
int zombieChildren()
{
    int zombies = 0;
    const std::string self = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        if (!std::getline(stat, text))
            continue;
        // pid (comm) state ppid ...: comm may hold spaces, so read after the last ")".
        std::istringstream rest(text.substr(text.rfind(')') + 1));
        std::string state, ppid;
        rest >> state >> ppid;
        zombies += ppid == self && state == "Z";
    }
    return zombies;
}

// A folder holding a fake xdg-open that records its argument count, its
// arguments (NUL-terminated), its signal masks and whether descriptor 50
// is open, and prints a line on standard output.
class WebAddressOpener : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.ok());
        const std::string script = dir.file("xdg-open");
        std::ofstream(script) << "#!/bin/sh\n"
                              << "cd '" << dir.path() << "'\n"
                              // Read by the shell itself before it forks:
                              // around a fork it blocks every signal for a
                              // moment, which a child reading its status
                              // could see.
                              << "while IFS= read -r line; do case \"$line\" in SigBlk:*|SigIgn:*)"
                              << " printf '%s\\n' \"$line\";; esac; done < /proc/$$/status > status.tmp\n"
                              << "printf '%s\\n' \"$#\" > count.tmp\n"
                              << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > args.tmp\n"
                              << "if [ -e /proc/$$/fd/50 ]; then echo open; else echo closed; fi > fd50.tmp\n"
                              << "echo 'the browser speaks'\n"
                              << "for f in count args status fd50; do mv $f.tmp $f.txt; done\n";
        ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    }

    // The fake first, then the system's tools it uses.
    std::string fakePath() const { return dir.path() + ":/usr/bin:/bin"; }

    // Waits until every child has ended and been reaped, as the redraw
    // timer's calls would.
    static void reapAll()
    {
        // A ceiling against a hang only.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (OsWeb::reapOpeners() > 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(OsWeb::reapOpeners(), 0);
    }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
};

} // namespace

TEST_F(WebAddressOpener, AddressReachesTheBrowserAsOneArgumentAndTheChildHoldsNothingOfOurs)
{
    ProcessStateGuard guard;
    OsRunLoop::blockTerminationSignals();
    ASSERT_TRUE(guard.openInheritable(50));
    ScopedEnvironment path("PATH", fakePath().c_str());
    const std::string address = "https://a.example/x?a=1&b=2;echo $(touch F) `id` 'q' \"d\"";

    StdoutCapture output;
    ASSERT_TRUE(OsWeb::openWebAddress(address));
    reapAll();
    EXPECT_EQ(output.text(), "");

    EXPECT_EQ(readText(dir.file("count.txt")), "1\n");
    EXPECT_EQ(readText(dir.file("args.txt")), address + std::string(1, '\0'));
    EXPECT_FALSE(std::filesystem::exists(dir.file("F")));
    EXPECT_FALSE(std::filesystem::exists("F"));
    const std::string status = readText(dir.file("status.txt"));
    for (const char* key : {"SigBlk", "SigIgn"}) {
        const std::vector<int> signals = maskSignals(status, key);
        ASSERT_FALSE(holds(signals, -1)) << key << " missing in\n" << status;
        for (int s : {SIGINT, SIGTERM, SIGPIPE})
            EXPECT_FALSE(holds(signals, s)) << key << " holds " << s;
    }
    EXPECT_EQ(readText(dir.file("fd50.txt")), "closed\n");
    EXPECT_EQ(zombieChildren(), 0);
}

TEST_F(WebAddressOpener, OtherAddressesStartNothing)
{
    ScopedEnvironment path("PATH", fakePath().c_str());
    for (const char* address : {"file:///etc/passwd", "javascript:x", "-h", "", "https://a.example/\nx",
                                "https://a.example/\tx", "HTTPS://a.example/", " https://a.example/"}) {
        EXPECT_FALSE(OsWeb::openWebAddress(address)) << address;
    }
    reapAll();
    EXPECT_EQ(entries(), std::vector<std::string>{"xdg-open"});
}

TEST_F(WebAddressOpener, NoBrowserOnThePathGivesFalse)
{
    TempDir empty;
    ScopedEnvironment path("PATH", empty.path().c_str());
    EXPECT_FALSE(OsWeb::openWebAddress("https://a.example/"));
    EXPECT_EQ(OsWeb::reapOpeners(), 0);
}
