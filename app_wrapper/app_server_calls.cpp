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
// The most a call's deadline grows by excused time: a ceiling against a
// release that never ends.
constexpr std::chrono::seconds kMostExcused{10};

using Clock = std::chrono::steady_clock;

// Excused time that has ended, and the excuses under way since their
// first began; under one lock, so that a reader never sees an ended excuse
// in neither or in both.
std::mutex gExcuseMutex;
std::chrono::nanoseconds gExcusedEnded{0};
Clock::time_point gExcuseSince;
int gExcusesRunning = 0;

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
        // Excused time since the call began moves the deadline on.
        const auto end = [&] {
            return start + deadline +
                   std::min<std::chrono::nanoseconds>(ExcusedServerWaitTime() - excusedAtStart, kMostExcused);
        };
        const auto timeLeft = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(end() - Clock::now()); };
        if (!pump) {
            while (!finished()) {
                const auto left = timeLeft();
                if (left.count() <= 0)
                    break;
                mDone.wait_for(lock, std::min(left, kPumpSlice));
            }
            return ended(finished());
        }
        gWaiting.store(true);
        while (!finished()) {
            const auto left = timeLeft();
            if (left.count() <= 0)
                break;
            // Unlocked: the window's tick asks whether a call is pending.
            lock.unlock();
            pump(std::min(left, kPumpSlice));
            const bool giveUp = !quitBefore && quitAsked && quitAsked();
            lock.lock();
            if (giveUp)
                break;
        }
        gWaiting.store(false);
        return ended(finished());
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
};

// Never destroyed: the detached thread may use it to the last.
ServerThread& serverThread()
{
    static auto* thread = new ServerThread();
    return *thread;
}

} // namespace

bool OnServerThread() { return tOnServerThread; }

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
