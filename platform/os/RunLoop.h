#pragma once

#include <chrono>

namespace OsRunLoop {

// How often the loop wakes to call its tick function.
inline constexpr std::chrono::milliseconds kTickInterval{100};

// Blocks SIGHUP, SIGINT and SIGTERM for the calling thread and every thread it
// creates later, so they reach the program only through the run loop, and
// ignores SIGPIPE so a peer that goes away cannot end the program through a
// socket write. Call first in main, before any library starts a thread.
void blockTerminationSignals();

// Waits for SIGHUP, SIGINT or SIGTERM in ticks of kTickInterval and calls tick
// between waits. A signal that arrived before the call ends it at once.
// Returns the signal that ended the loop.
int runUntilTerminated(void (*tick)());

// A pending SIGINT or SIGTERM taken without waiting, or 0 when none is
// pending. For loops that wait elsewhere (a window toolkit's).
int pollTerminationSignal();

} // namespace OsRunLoop
