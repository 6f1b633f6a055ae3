// A child for the spawn tests: writes what it inherited to the file named by
// ZV_CHILD_REPORT, one fact per line.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* path = std::getenv("ZV_CHILD_REPORT");
    // Exit codes 2 and 3 tell a missing variable from a report that cannot be opened, and both
    // leave no new report behind.
    if (!path)
        return 2;
    // Descriptors first, before the report's own file is opened.
    char fds[512] = "";
    int length = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        // Listing the folder takes a descriptor of its own, which shows up in the listing. It is
        // skipped, so a child that inherited only 0, 1 and 2 reports "fds 0 1 2".
        const int own = dirfd(dir);
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own)
                continue;
            length += std::snprintf(fds + length, sizeof fds - static_cast<std::size_t>(length), " %s",
                                    entry->d_name);
        }
        closedir(dir);
    }
    std::FILE* report = std::fopen(path, "w");
    if (!report)
        return 3;
    for (int i = 0; i < argc; ++i)
        std::fprintf(report, "arg %s\n", argv[i]);
    sigset_t blocked;
    // With a null new set the call changes nothing and only reads the current mask.
    sigprocmask(SIG_BLOCK, nullptr, &blocked);
    std::fprintf(report, "blocked");
    for (int signal = 1; signal < NSIG; ++signal)
        if (sigismember(&blocked, signal) == 1)
            std::fprintf(report, " %d", signal);
    std::fprintf(report, "\nignored");
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        // A signal whose action cannot be read is left out of the list.
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
            std::fprintf(report, " %d", signal);
    }
    std::fprintf(report, "\nfds%s\n", fds);
    // 1 when the child leads its process group, 0 when it still shares another's.
    std::fprintf(report, "own group %d\n", getpgrp() == getpid() ? 1 : 0);
    std::fclose(report);
    return 0;
}
