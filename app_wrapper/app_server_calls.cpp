#include "app_server_calls.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

thread_local bool tOnServerThread = false;

// One thread for the program's life, made at the first call. It is never
// joined: at the quit it may still wait on a server that does not answer,
// and the program then ends without it.
class ServerThread {
public:
    bool run(const std::function<void()>& call, std::chrono::milliseconds deadline)
    {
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
        if (mDone.wait_for(lock, deadline, [&] { return mFinished >= ticket; }))
            return true;
        return false;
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
