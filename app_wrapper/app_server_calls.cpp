#include "app_server_calls.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

thread_local bool tOnServerThread = false;
std::atomic<ServerWaitPump> gPump{nullptr};
std::atomic<QuitAsked> gQuitAsked{nullptr};
std::atomic<bool> gWaiting{false};
// How soon a waiting window sees that the call returned.
constexpr std::chrono::milliseconds kPumpSlice{20};
// The most excused time takes off a request's or a call's time: a ceiling
// against a release that never ends.
constexpr std::chrono::seconds kMostExcused{10};
// A call whose own work never ends (no request pending) is given up here;
// the program's own work on a loaded machine ends long before.
constexpr std::chrono::seconds kOwnWorkCeiling{30};

using Clock = std::chrono::steady_clock;

// Excused time that has ended, and the excuses under way since their
// first began; under one lock, so that a reader never sees an ended excuse
// in neither or in both.
std::mutex gExcuseMutex;
std::chrono::nanoseconds gExcusedEnded{0};
Clock::time_point gExcuseSince;
int gExcusesRunning = 0;

// Time since then, less the time excused since then (at most kMostExcused).
Clock::duration unexcusedSince(Clock::time_point since, std::chrono::nanoseconds excusedThen)
{
    const auto excused = std::min<std::chrono::nanoseconds>(ExcusedServerWaitTime() - excusedThen, kMostExcused);
    return Clock::now() - since - std::chrono::duration_cast<Clock::duration>(excused);
}

// One thread for the program's life, made at the first call. It is never
// joined: at the quit it may still wait on a server that does not answer,
// and the program then ends without it.
class ServerThread {
public:
    bool run(const std::function<void()>& call, std::chrono::milliseconds deadline)
    {
        const ServerWaitPump pump = gPump.load();
        const QuitAsked quitAsked = gQuitAsked.load();
        // A quit asked for before the wait (the quit's own step) waits for
        // its deadline.
        const bool quitBefore = quitAsked && quitAsked();
        std::unique_lock lock(mMutex);
        if (mBusy)
            return false;
        if (!mStarted) {
            std::thread(&ServerThread::loop, this).detach();
            mStarted = true;
        }
        mCall = call;
        mBusy = true;
        ++mSubmitted;
        const unsigned long ticket = mSubmitted;
        mWake.notify_all();
        const auto finished = [&] { return mFinished >= ticket; };
        const auto excusedAtStart = ExcusedServerWaitTime();
        const auto start = Clock::now();
        // Decided under the lock with which the server thread ends its
        // requests and its calls: a call that returned, or whose request was
        // answered, is never given up as late.
        const auto givenUp = [&] {
            return deadline.count() <= 0 || requestUnansweredFor(deadline) ||
                   unexcusedSince(start, excusedAtStart) >= kOwnWorkCeiling;
        };
        if (!pump) {
            while (!finished() && !givenUp())
                mDone.wait_for(lock, nextLook(deadline));
            return ended(finished());
        }
        gWaiting.store(true);
        while (!finished() && !givenUp()) {
            const auto slice = nextLook(deadline);
            // Unlocked: the window's tick asks whether a call is pending.
            lock.unlock();
            pump(slice);
            const bool giveUp = !quitBefore && quitAsked && quitAsked();
            lock.lock();
            if (giveUp)
                break;
        }
        gWaiting.store(false);
        return ended(finished());
    }

    // The server thread's request to the audio server begins and ends.
    void beginRequest()
    {
        std::lock_guard lock(mMutex);
        if (mRequests++ == 0) {
            mRequestSince = Clock::now();
            mExcusedAtRequest = ExcusedServerWaitTime();
        }
    }

    void endRequest()
    {
        std::lock_guard lock(mMutex);
        --mRequests;
    }

    bool pending()
    {
        std::lock_guard lock(mMutex);
        return mBusy;
    }

    bool takeLateCallEnded()
    {
        std::lock_guard lock(mMutex);
        if (mBusy || !mLate)
            return false;
        mLate = false;
        return true;
    }

private:
    // Under mMutex.
    bool requestUnansweredFor(std::chrono::milliseconds deadline) const
    {
        return mRequests > 0 && unexcusedSince(mRequestSince, mExcusedAtRequest) >= deadline;
    }

    // How long the wait may go before it looks again: no later than a
    // request under way reaches the deadline. Under mMutex.
    std::chrono::milliseconds nextLook(std::chrono::milliseconds deadline) const
    {
        if (mRequests == 0)
            return kPumpSlice;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - unexcusedSince(mRequestSince, mExcusedAtRequest));
        return std::clamp(left, std::chrono::milliseconds(1), kPumpSlice);
    }

    // A call not finished by the end of its wait is late until it returns.
    bool ended(bool finished)
    {
        if (!finished)
            mLate = true;
        return finished;
    }

    void loop()
    {
        tOnServerThread = true;
        std::unique_lock lock(mMutex);
        for (;;) {
            mWake.wait(lock, [&] { return mFinished < mSubmitted; });
            const std::function<void()> call = std::move(mCall);
            mCall = nullptr;
            lock.unlock();
            if (const ServerCallHook hook = gServerCallHook.load())
                hook();
            call();
            lock.lock();
            ++mFinished;
            mBusy = false;
            mDone.notify_all();
        }
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    std::function<void()> mCall;
    unsigned long mSubmitted = 0;
    unsigned long mFinished = 0;
    bool mStarted = false;
    bool mBusy = false;
    bool mLate = false;
    // The request to the audio server under way on the server thread (how
    // deep), since when, and the excused time then.
    int mRequests = 0;
    Clock::time_point mRequestSince;
    std::chrono::nanoseconds mExcusedAtRequest{0};
};

// Never destroyed: the detached thread may use it to the last.
ServerThread& serverThread()
{
    static auto* thread = new ServerThread();
    return *thread;
}

} // namespace

std::atomic<ServerCallHook> gServerCallHook{nullptr};

bool OnServerThread() { return tOnServerThread; }

AudioServerRequest::AudioServerRequest() : mMarked(tOnServerThread)
{
    if (mMarked)
        serverThread().beginRequest();
}

AudioServerRequest::~AudioServerRequest()
{
    if (mMarked)
        serverThread().endRequest();
}

ServerWaitExcuse::ServerWaitExcuse()
{
    std::lock_guard lock(gExcuseMutex);
    if (gExcusesRunning++ == 0)
        gExcuseSince = Clock::now();
}

ServerWaitExcuse::~ServerWaitExcuse()
{
    std::lock_guard lock(gExcuseMutex);
    if (--gExcusesRunning == 0)
        gExcusedEnded += Clock::now() - gExcuseSince;
}

std::chrono::nanoseconds ExcusedServerWaitTime()
{
    std::lock_guard lock(gExcuseMutex);
    return gExcusedEnded + (gExcusesRunning > 0 ? Clock::now() - gExcuseSince : Clock::duration::zero());
}

bool RunServerCall(const std::function<void()>& call, std::chrono::milliseconds deadline)
{
    if (tOnServerThread) {
        call();
        return true;
    }
    return serverThread().run(call, deadline);
}

bool ServerCallPending() { return serverThread().pending(); }

bool TakeLateCallEnded() { return serverThread().takeLateCallEnded(); }

void SetServerWaitPump(ServerWaitPump pump, QuitAsked quitAsked)
{
    gPump.store(pump);
    gQuitAsked.store(quitAsked);
}

bool WindowWaitsForServer() { return gWaiting.load(); }

bool QuitWasAsked()
{
    const QuitAsked quitAsked = gQuitAsked.load();
    return quitAsked && quitAsked();
}
