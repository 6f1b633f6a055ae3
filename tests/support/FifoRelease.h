#pragma once

// For tests of code that must refuse a FIFO at once: work that still waits
// on the FIFO when the test gives up is let go, so that it fails the test
// instead of hanging it.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

template <class T>
bool finished(const std::future<T>& f)
{
    using namespace std::chrono_literals;
    return !f.valid() || f.wait_for(0s) == std::future_status::ready;
}

// Until the work is done, this opens the FIFO from the other side when it
// ends, which wakes a blocked open of either kind.
class FifoRelease {
public:
    FifoRelease(std::string path, std::function<bool()> workDone)
        : mPath(std::move(path)), mWorkDone(std::move(workDone))
    {
        // A writer let go finds no reader once this closes: an error, not
        // a signal.
        std::signal(SIGPIPE, SIG_IGN);
    }
    ~FifoRelease()
    {
        using namespace std::chrono_literals;
        // Reader and writer at once, which wakes an open of either kind.
        while (!mWorkDone()) {
            const int fd = ::open(mPath.c_str(), O_RDWR | O_NONBLOCK);
            std::this_thread::sleep_for(10ms);
            if (fd >= 0)
                ::close(fd);
        }
    }
    FifoRelease(const FifoRelease&) = delete;
    FifoRelease& operator=(const FifoRelease&) = delete;

private:
    std::string mPath;
    std::function<bool()> mWorkDone;
};

// The work's result, run on a thread of its own; nothing when it was not
// done within the ceiling (it is let go from the FIFO at path before this
// returns).
template <class Work>
std::optional<std::invoke_result_t<Work>> resultWithin(const std::string& fifo, std::chrono::milliseconds ceiling,
                                                       Work work)
{
    using Result = std::invoke_result_t<Work>;
    std::future<Result> done;
    FifoRelease release(fifo, [&] { return finished(done); });
    done = std::async(std::launch::async, std::move(work));
    if (done.wait_for(ceiling) != std::future_status::ready)
        return std::nullopt;
    return done.get();
}
