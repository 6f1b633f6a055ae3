// Files the user made read-only, written by the settings writer and by a
// program save, named directly or through a symbolic link to a file in
// another folder. The rows as nobody run in a child that takes nobody's
// rights first; the folders are handed to nobody as well, so only the file's
// own mode stands in the way. The rows as root keep root's rights, which open
// any file for writing: only the mode tells a read-only file there.

#include "ShellFixture.h"
#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace {

using namespace std::chrono_literals;

// A refused write takes no time: this only keeps a child that hangs from
// hanging the test.
constexpr auto kHangCeiling = 30s;

// The child's exit codes besides the work's result (0 true, 1 false).
constexpr int kCannotDropRoot = 3;
constexpr int kFolderNotWritable = 4;

struct User {
    uid_t uid;
    gid_t gid;
};

User nobody()
{
    if (const passwd* entry = ::getpwnam("nobody"))
        return {entry->pw_uid, entry->pw_gid};
    return {65534, 65534};
}

struct Row {
    const char* name;
    mode_t mode;
    bool asNobody;
    bool replaced;
};

const Row kRows[] = {
    {.name = "read-only, as nobody", .mode = 0444, .asNobody = true, .replaced = false},
    {.name = "writable, as nobody", .mode = 0644, .asNobody = true, .replaced = true},
    // Root may open any file for writing; the mode alone says it is kept.
    {.name = "read-only, as root", .mode = 0444, .asNobody = false, .replaced = false},
    // Writable by its owner (nobody) only: root still replaces it.
    {.name = "owner-writable, as root", .mode = 0600, .asNobody = false, .replaced = true},
};

bool rowRuns(const Row& row) { return row.asNobody || ::geteuid() == 0; }

// The folder, and all it holds, given to nobody when the test runs as root.
void handToNobody(const std::string& folder)
{
    if (::geteuid() != 0)
        return;
    const User user = nobody();
    ASSERT_EQ(::lchown(folder.c_str(), user.uid, user.gid), 0) << folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        ASSERT_EQ(::lchown(entry.path().c_str(), user.uid, user.gid), 0) << entry.path();
}

struct ChildRun {
    // Empty when the child ran the work and ended by itself.
    std::string problem;
    bool result = false;
    // What the work printed.
    std::string out;
};

ChildRun runInChild(bool asNobody, const std::string& folder, const std::function<bool()>& work)
{
    ChildRun run;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        run.problem = "no pipe";
        return run;
    }
    const User user = nobody();
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        if (asNobody && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
                ::_exit(kCannotDropRoot);
            // A change of user leaves /proc/self to root, and the sanitizers
            // read it when they report.
            ::prctl(PR_SET_DUMPABLE, 1);
        }
        if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
            ::_exit(kFolderNotWritable);
        const bool result = work();
        std::fflush(stdout);
        ::_exit(result ? 0 : 1);
    }
    ::close(fds[1]);
    if (child < 0) {
        ::close(fds[0]);
        run.problem = "no child";
        return run;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + kHangCeiling;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd wait{.fd = fds[0], .events = POLLIN, .revents = 0};
        const int ready = left <= 0ms ? 0 : ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            ::kill(child, SIGKILL);
            run.problem = "the child hangs";
            break;
        }
        char buffer[4096];
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        run.out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        if (run.problem.empty())
            run.problem = "the child did not exit";
    } else if (WEXITSTATUS(status) == kCannotDropRoot)
        run.problem = "cannot take nobody's rights";
    else if (WEXITSTATUS(status) == kFolderNotWritable)
        run.problem = folder + " is not writable for the child";
    else if (WEXITSTATUS(status) > 1)
        run.problem = "exit " + std::to_string(WEXITSTATUS(status));
    run.result = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

mode_t modeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// How the writer is given the file.
enum class Reach { direct, throughLink };

const Reach kReaches[] = {Reach::direct, Reach::throughLink};

const char* reachName(Reach reach) { return reach == Reach::direct ? "direct" : "through a link"; }

// The file at path is moved into the folder `elsewhere` and path made a link
// to it: the link's own mode allows everything, so only a writer that asks
// the target finds the file read-only. The file the writes land in.
std::string reachedThrough(Reach reach, const std::string& path, const std::string& elsewhere)
{
    if (reach == Reach::direct)
        return path;
    std::filesystem::create_directories(elsewhere);
    const std::string target = elsewhere + "/" + std::filesystem::path(path).filename().string();
    std::filesystem::rename(path, target);
    std::filesystem::create_symlink(target, path);
    return target;
}

ZorbVexor& startedPlug()
{
    static const std::unique_ptr<ZorbVexor> plug = [] {
        auto made = ZorbVexorTestAccess::make();
        ZorbVexorTestAccess::start(*made, 44100.0, 32);
        return made;
    }();
    return *plug;
}

} // namespace

// The start-up write, which would complete the file and, without the pinned
// MIDI port, turn it off. A link is written through, and stays a link.
TEST(ReadOnlyTargets, ASettingsFileIsKeptAndTheFailedWriteSaid)
{
    const std::string old = "[audio]\ndriver=0\n[midi]\nindev=Pinned Port\n";
    for (const Reach reach : kReaches) {
        for (const auto& row : kRows) {
            if (!rowRuns(row))
                continue;
            SCOPED_TRACE(std::string(reachName(reach)) + ", " + row.name);
            TempDir home;
            ASSERT_TRUE(home.ok());
            writeSettings(home, old);
            const std::string file = settingsPath(home);
            const std::string folder = std::filesystem::path(file).parent_path().string();
            const std::string elsewhere = home.file("elsewhere");
            const std::string target = reachedThrough(reach, file, elsewhere);
            ASSERT_EQ(::chmod(target.c_str(), row.mode), 0);
            handToNobody(home.path());

            const ChildRun run = runInChild(row.asNobody, folder, [&] {
                ScopedEnvironment env("HOME", home.path().c_str());
                return LoadSettings() == 0;
            });
            ASSERT_EQ(run.problem, "");
            EXPECT_TRUE(run.result);

            const std::string failure = "settings file: cannot write " + file + ": Permission denied\n";
            const std::string now = readText(target);
            if (row.replaced) {
                EXPECT_NE(now, old);
                EXPECT_NE(now.find("indev=Pinned Port\n"), std::string::npos) << now;
                EXPECT_EQ(run.out.find("cannot write"), std::string::npos) << run.out;
            } else {
                EXPECT_EQ(now, old);
                EXPECT_NE(run.out.find(failure), std::string::npos) << run.out;
            }
            EXPECT_EQ(modeOf(target), row.mode);
            EXPECT_EQ(std::filesystem::is_symlink(file), reach == Reach::throughLink);
            EXPECT_EQ(namesIn(folder), std::set<std::string>{"settings.ini"}) << "a file left behind";
            if (reach == Reach::throughLink) {
                EXPECT_EQ(namesIn(elsewhere), std::set<std::string>{"settings.ini"}) << "a file left behind";
            }
        }
    }
}

// A save fails as any save the file system refuses: false, no message.
TEST(ReadOnlyTargets, AProgramFileIsKeptAndTheSaveFails)
{
    struct Writer {
        const char* fileName;
        std::function<bool(const std::string& path)> save;
    };
    const Writer writers[] = {
        {"a.kx", [](const std::string& p) { return startedPlug().SaveProgAsKX(p); }},
        {"a.fxp", [](const std::string& p) { return startedPlug().SaveProgAsFXP(p); }},
    };
    const std::string old = "an old program that must survive\n";
    startedPlug(); // made before the fork, as the program has it when the user saves
    for (const auto& writer : writers) {
        for (const Reach reach : kReaches) {
            for (const auto& row : kRows) {
                if (!rowRuns(row))
                    continue;
                SCOPED_TRACE(std::string(writer.fileName) + ", " + reachName(reach) + ", " + row.name);
                TempDir dir;
                ASSERT_TRUE(dir.ok());
                const std::string folder = dir.file("programs");
                std::filesystem::create_directories(folder);
                const std::string path = folder + "/" + writer.fileName;
                writeFile(path, std::vector<unsigned char>(old.begin(), old.end()));
                const std::string elsewhere = dir.file("elsewhere");
                const std::string target = reachedThrough(reach, path, elsewhere);
                ASSERT_EQ(::chmod(target.c_str(), row.mode), 0);
                handToNobody(dir.path());

                const ChildRun run = runInChild(row.asNobody, folder, [&] { return writer.save(path); });
                ASSERT_EQ(run.problem, "");
                EXPECT_EQ(run.result, row.replaced);
                const std::string now = readText(target);
                if (row.replaced) {
                    EXPECT_NE(now, old);
                    EXPECT_FALSE(now.empty());
                } else {
                    EXPECT_EQ(now, old);
                }
                EXPECT_EQ(modeOf(target), row.mode);
                EXPECT_EQ(std::filesystem::is_symlink(path), reach == Reach::throughLink);
                EXPECT_EQ(namesIn(folder), std::set<std::string>{writer.fileName}) << "a file left behind";
                if (reach == Reach::throughLink) {
                    EXPECT_EQ(namesIn(elsewhere), std::set<std::string>{writer.fileName}) << "a file left behind";
                }
            }
        }
    }
}
