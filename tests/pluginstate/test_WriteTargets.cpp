// Every file writer of the program against targets that could block it or
// lose the old file: a FIFO, a write cut short by a file-size limit, and a
// symbolic link.

#include "FileBackup.h"
#include "PrivateProfile.h"
#include "TempDir.h"
#include "WaveFile.h"
#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Kraxwerke;
using namespace std::chrono_literals;

namespace {

constexpr int kBlock = 32;
constexpr auto kAtOnce = 1s;
// Smaller than what any writer here writes.
constexpr rlim_t kFileSizeLimit = 1024;

ZorbVexor& startedPlug()
{
    static const std::unique_ptr<ZorbVexor> plug = [] {
        auto made = ZorbVexorTestAccess::make();
        ZorbVexorTestAccess::start(*made, 44100.0, kBlock);
        return made;
    }();
    return *plug;
}

struct FileWriter {
    const char* name;
    const char* fileName;
    // False for the operations that return nothing.
    bool reports;
    // False for the backup, which writes a file of a new name.
    bool replacesTarget;
    std::function<bool(const std::string& path)> write;
};

bool writeRender(const std::string& path)
{
    std::vector<double> left(4096, 0.25), right(4096, -0.25);
    WaveFile wave(path, 2);
    wave.setSampleRate(44100.0);
    wave.setData(left.data(), right.data(), static_cast<int>(left.size()));
    return wave.saveData();
}

bool writeSettings(const std::string& path)
{
    const PrivateProfileEntry entries[] = {
        {.section = "audio", .key = "indev", .value = "system"},
        {.section = "audio", .key = "srate", .value = "44100"},
        {.section = "midi", .key = "outdev", .value = "off"},
    };
    return WritePrivateProfileStrings(entries, path.c_str());
}

const std::vector<FileWriter>& writers()
{
    static const std::vector<FileWriter> rows = {
        {"program text", "a.kx", true, true, [](const std::string& p) { return startedPlug().SaveProgAsKX(p); }},
        {"preset", "a.fxp", true, true, [](const std::string& p) { return startedPlug().SaveProgAsFXP(p); }},
        {"curve CSV", "a.csv", false, true,
         [](const std::string& p) {
             startedPlug().ExportDistoCurve(p);
             return true;
         }},
        {"curve WAVE", "a.wav", false, true,
         [](const std::string& p) {
             startedPlug().ExportDistoCurveToWave(p);
             return true;
         }},
        {"curve code", "a.h", false, true,
         [](const std::string& p) {
             startedPlug().ExportDistoCurveToCode(p);
             return true;
         }},
        {"rendered WAVE", "render.wav", true, true, writeRender},
        {"settings", "settings.ini", true, true, writeSettings},
        {"backup", "b.kx", true, false,
         [](const std::string& p) { return !FileBackup::create(p, std::time_t(1700000000)).empty(); }},
    };
    return rows;
}

std::set<std::string> namesIn(const TempDir& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    return names;
}

std::string oldContent()
{
    std::string text;
    while (text.size() < 2 * kFileSizeLimit)
        text += "; an old line that must survive\n";
    return text;
}

bool finished(const std::future<bool>& f) { return !f.valid() || f.wait_for(0s) == std::future_status::ready; }

// A writer that blocks on the FIFO is let go when this ends, so that it
// fails the test instead of hanging it.
class FifoRelease {
public:
    FifoRelease(std::string path, std::function<bool()> writersDone)
        : mPath(std::move(path)), mWritersDone(std::move(writersDone))
    {
        // A writer let go finds no reader once this closes: an error, not
        // a signal.
        std::signal(SIGPIPE, SIG_IGN);
    }
    ~FifoRelease()
    {
        // Reader and writer at once, which wakes an open of either kind.
        while (!mWritersDone()) {
            const int fd = ::open(mPath.c_str(), O_RDWR | O_NONBLOCK);
            std::this_thread::sleep_for(10ms);
            if (fd >= 0)
                ::close(fd);
        }
    }
    FifoRelease(const FifoRelease&) = delete;
    FifoRelease& operator=(const FifoRelease&) = delete;

private:
    std::string mPath;
    std::function<bool()> mWritersDone;
};

// The writer's result in a child process whose files may grow to at most
// kFileSizeLimit bytes; nothing when the child did not end normally.
std::optional<bool> resultUnderSizeLimit(const FileWriter& writer, const std::string& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{.rlim_cur = kFileSizeLimit, .rlim_max = kFileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        ::_exit(writer.write(path) ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

} // namespace

TEST(WriteTargets, AFifoIsRefusedAtOnceAndLeftAsItWas)
{
    startedPlug(); // built before anything is timed
    for (const auto& writer : writers()) {
        TempDir dir;
        ASSERT_TRUE(dir.ok());
        const std::string path = dir.file(writer.fileName);
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        bool result = true;
        {
            std::future<bool> done;
            FifoRelease release(path, [&] { return finished(done); });
            done = std::async(std::launch::async, [&] { return writer.write(path); });
            if (done.wait_for(kAtOnce) != std::future_status::ready) {
                ADD_FAILURE() << writer.name << " blocks on a FIFO";
                continue;
            }
            result = done.get();
        }
        if (writer.reports) {
            EXPECT_FALSE(result) << writer.name;
        }
        struct stat info {};
        ASSERT_EQ(::lstat(path.c_str(), &info), 0) << writer.name;
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << writer.name;
        EXPECT_EQ(namesIn(dir), std::set<std::string>{writer.fileName}) << writer.name << " left a file behind";
    }
}

TEST(WriteTargets, ACurveExportOntoAFifoLetsTheAudioRun)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    ZorbVexor& plug = startedPlug();
    for (const char* name : {"c.csv", "c.wav", "c.h"}) {
        const std::string path = dir.file(name);
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        std::vector<double> left(kBlock), right(kBlock);
        double* out[2] = {left.data(), right.data()};
        std::future<bool> exported, block;
        FifoRelease release(path, [&] { return finished(exported) && finished(block); });
        exported = std::async(std::launch::async, [&] {
            plug.ExportDistoCurve(path);
            plug.ExportDistoCurveToWave(path);
            plug.ExportDistoCurveToCode(path);
            return true;
        });
        block = std::async(std::launch::async, [&] {
            plug.LockMutexAndProcessDoubleReplacing(nullptr, out, kBlock);
            return true;
        });
        EXPECT_EQ(block.wait_for(kAtOnce), std::future_status::ready) << name << ": the block waits for the export";
        EXPECT_EQ(exported.wait_for(kAtOnce), std::future_status::ready) << name;
    }
}

TEST(WriteTargets, AWriteCutShortLeavesTheOldFile)
{
    const std::string old = oldContent();
    for (const auto& writer : writers()) {
        TempDir dir;
        ASSERT_TRUE(dir.ok());
        const std::string path = dir.file(writer.fileName);
        writeFile(path, std::vector<unsigned char>(old.begin(), old.end()));
        const std::optional<bool> result = resultUnderSizeLimit(writer, path);
        ASSERT_TRUE(result.has_value()) << writer.name << ": the child did not finish";
        if (writer.reports) {
            EXPECT_FALSE(*result) << writer.name;
        }
        EXPECT_EQ(readText(path), old) << writer.name;
        EXPECT_EQ(namesIn(dir), std::set<std::string>{writer.fileName}) << writer.name << " left a file behind";
    }
}

TEST(WriteTargets, ALinkIsWrittenThroughAndKept)
{
    const std::string old = oldContent();
    for (const auto& writer : writers()) {
        if (!writer.replacesTarget)
            continue;
        TempDir dir;
        ASSERT_TRUE(dir.ok());
        const std::string real = std::string("real_") + writer.fileName;
        writeFile(dir.file(real), std::vector<unsigned char>(old.begin(), old.end()));
        ASSERT_EQ(::chmod(dir.file(real).c_str(), 0640), 0);
        const std::string link = dir.file(writer.fileName);
        ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);

        EXPECT_TRUE(writer.write(link)) << writer.name;
        struct stat info {};
        ASSERT_EQ(::lstat(link.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << writer.name;
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), real) << writer.name;
        ASSERT_EQ(::stat(dir.file(real).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u) << writer.name;
        const std::string written = readText(dir.file(real));
        EXPECT_NE(written, old) << writer.name;
        EXPECT_FALSE(written.empty()) << writer.name;
        EXPECT_EQ(namesIn(dir), (std::set<std::string>{real, writer.fileName})) << writer.name;
    }
}
