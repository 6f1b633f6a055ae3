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
        if (!pump)
            return mDone.wait_for(lock, deadline, finished);
        const auto end = std::chrono::steady_clock::now() + deadline;
        gWaiting.store(true);
        while (!finished()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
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
        return finished();
    }

    bool pending()
    {
        std::lock_guard lock(mMutex);
        return mBusy;
    }

private:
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
};

// Never destroyed: the detached thread may use it to the last.
ServerThread& serverThread()
{
    static auto* thread = new ServerThread();
    return *thread;
}

} // namespace

bool OnServerThread() { return tOnServerThread; }

bool RunServerCall(const std::function<void()>& call, std::chrono::milliseconds deadline)
{
    if (tOnServerThread) {
        call();
        return true;
    }
    return serverThread().run(call, deadline);
}

bool ServerCallPending() { return serverThread().pending(); }

void SetServerWaitPump(ServerWaitPump pump, QuitAsked quitAsked)
{
    gPump.store(pump);
    gQuitAsked.store(quitAsked);
}

bool WindowWaitsForServer() { return gWaiting.load(); }
