/*
 * Starts programs through posix_spawnp and remembers their pids in one process-wide list, which
 * reapChildren later polls and shortens. The list has no lock, so both functions belong on one
 * thread. A child that has ended stays a zombie until reapChildren is called.
 */
#include "Spawn.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program; the child gets the environment unchanged.
extern char** environ;

namespace OsSpawn {

namespace {

std::vector<pid_t>& children()
{
    static std::vector<pid_t> pids;
    return pids;
}

// posix_spawn's attribute objects, released however the start ends.
struct SpawnSetup {
    SpawnSetup()
    {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
};

} // namespace

Started spawnDetached(const std::vector<std::string>& arguments)
{
    // Reported as an error value, like a failed spawn, without touching the list.
    if (arguments.empty() || arguments.front().empty())
        return {-1, ENOENT};
    SpawnSetup setup;
    sigset_t none;
    sigemptyset(&none);
    // The program blocks the termination signals and ignores SIGPIPE; both
    // would survive exec.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGTERM})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    // Group 0 means a new group numbered as the child's pid, so Ctrl+C in the program's terminal
    // does not reach the child.
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    // The attributes set above take effect only for the flags named here.
    posix_spawnattr_setflags(&setup.attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    // File actions run in the order added, so the standard streams are already in place when
    // everything from 3 up is closed.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);

    std::vector<char*> argv;
    // The pointers borrow from arguments, which outlives the call; the cast only satisfies the
    // signature.
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns the error number itself, so errno is not consulted.
    const int error = posix_spawnp(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
    if (error != 0)
        return {-1, error};
    children().push_back(pid);
    return {pid, 0};
}

int reapChildren()
{
    auto& pids = children();
    pids.erase(std::remove_if(pids.begin(), pids.end(),
                              [](pid_t pid) {
                                  int status = 0;
                                  const pid_t result = waitpid(pid, &status, WNOHANG);
                                  // A result of 0 means still running and keeps the pid. ECHILD
                                  // means there is nothing left to wait for, so the pid is dropped
                                  // too instead of being polled for ever.
                                  return result == pid || (result < 0 && errno == ECHILD);
                              }),
               pids.end());
    return static_cast<int>(pids.size());
}

std::vector<std::string> splitAtBlanks(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t pos = 0;
    while ((pos = text.find_first_not_of(" \t", pos)) != std::string::npos) {
        const std::size_t end = text.find_first_of(" \t", pos);
        words.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        // After the last word pos is npos, from which the next search finds nothing, ending the
        // loop.
        pos = end;
    }
    return words;
}

} // namespace OsSpawn
