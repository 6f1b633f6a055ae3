/*
 * Takes termination signals synchronously with sigtimedwait instead of through handlers, so the
 * reaction to them runs as ordinary code. This needs them blocked beforehand; otherwise their
 * default action could end the process between waits.
 */
#include "RunLoop.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <pthread.h>

namespace OsRunLoop {

namespace {

sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    // A closed terminal (SIGHUP) ends the program as Ctrl+C does.
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

} // namespace

void blockTerminationSignals()
{
    const sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

int runUntilTerminated(void (*tick)())
{
    const sigset_t set = terminationSignals();
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(kTickInterval).count();
    // timespec wants the nanosecond part below one second: 100 ms becomes 0 s and 100000000 ns.
    const timespec timeout{static_cast<time_t>(nanoseconds / 1000000000),
                           static_cast<long>(nanoseconds % 1000000000)};
    for (;;) {
        const int signal = sigtimedwait(&set, nullptr, &timeout);
        if (signal > 0)
            return signal;
        // EAGAIN is a timeout and EINTR an unrelated signal's handler; both go on to the tick.
        // Another error ends the loop with 0.
        if (signal < 0 && errno != EAGAIN && errno != EINTR)
            return 0;
        if (tick)
            tick();
    }
}

int pollTerminationSignal()
{
    const sigset_t set = terminationSignals();
    const timespec noWait{0, 0};
    const int signal = sigtimedwait(&set, nullptr, &noWait);
    return signal > 0 ? signal : 0;
}

} // namespace OsRunLoop
