#pragma once

// The one way the program starts other programs: no shell, and a child that
// holds nothing of the program (signal mask, ignored signals, descriptors,
// terminal). Every child is reaped by reapChildren. Main thread only.

#include <string>
#include <sys/types.h>
#include <vector>

namespace OsSpawn {

struct Started {
    pid_t pid = -1;
    // errno of the failure when pid is -1.
    int error = 0;
};

// Starts arguments[0], searched on PATH, with the arguments as they stand.
// The child gets an empty signal mask, SIGPIPE, SIGINT and SIGTERM at their
// defaults, its standard streams on /dev/null, a process group of its own,
// and no other descriptor of the program. It is not waited for.
Started spawnDetached(const std::vector<std::string>& arguments);

// Reaps every child of spawnDetached that has ended, without blocking.
// Returns how many are still running.
int reapChildren();

// Splits at runs of spaces and tabs; nothing else is interpreted.
std::vector<std::string> splitAtBlanks(const std::string& text);

} // namespace OsSpawn
