// Every file writer of the program against targets that could block it or
// lose the old file: a FIFO, a write cut short by a file-size limit, and a
// symbolic link. Every file reader against what is no regular file.

#include "DistortionFixture.h"
#include "FifoRelease.h"
#include "FileBackup.h"
#include "MidiFileReader.h"
#include "PlugConfig.h"
#include "Png.h"
#include "PrivateProfile.h"
#include "SynthProgram.h"
#include "TempDir.h"
#include "WaveFile.h"
#include "WaveformProvider.h"
#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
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
    // One plug-in for all tests of this file, built on the first call and kept until the program
    // ends.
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
    // Gives the writer's own result. Where `reports` is false it is a constant true and says
    // nothing about success.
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
    // Together these come to far less than kFileSizeLimit. The limit is met only because the old
    // lines are written back with them, so this row depends on oldContent being longer than the
    // limit.
    const PrivateProfileEntry entries[] = {
        {.section = "audio", .key = "indev", .value = "system"},
        {.section = "audio", .key = "srate", .value = "44100"},
        {.section = "midi", .key = "outdev", .value = "off"},
    };
    return WritePrivateProfileStrings(entries, path.c_str());
}

const std::vector<FileWriter>& writers()
{
    // A row added here goes through the FIFO, size-limit and link tests alike, the last only if
    // `replacesTarget` is set. For the backup, an empty result of create counts as failure.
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
    // One line has 32 characters, so the loop ends after 64 lines with 2048 bytes, twice the
    // limit.
    while (text.size() < 2 * kFileSizeLimit)
        text += "; an old line that must survive\n";
    return text;
}

// The writer's result in a child process whose files may grow to at most
// kFileSizeLimit bytes; nothing when the child did not end normally.
std::optional<bool> resultUnderSizeLimit(const FileWriter& writer, const std::string& path)
{
    // The limit holds for a whole process, and an ordinary process cannot raise its hard limit
    // again once it is lowered. It is therefore set in a child, and the test process keeps its
    // own.
    const pid_t child = ::fork();
    if (child == 0) {
        // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with
        // EFBIG, so the writer's own error handling is what runs.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{.rlim_cur = kFileSizeLimit, .rlim_max = kFileSizeLimit};
        // The child leaves through _exit because it holds copies of the parent's static objects
        // and unwritten stdio buffers, which exit would destroy and flush a second time. Status 3
        // stands apart from the writer's 0 and 1.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        ::_exit(writer.write(path) ? 0 : 1);
    }
    int status = 0;
    // A failed fork is tested first, since waitpid with -1 would wait for any child. A status
    // above 1, such as the 3 from a failed setrlimit, counts as no result and not as a refused
    // write.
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
        // Opening a FIFO for writing normally waits until a reader opens it, so a writer that
        // simply opens the path would hang. No value within the time means that it blocked.
        const std::optional<bool> result = resultWithin(path, kAtOnce, [&] { return writer.write(path); });
        if (!result) {
            ADD_FAILURE() << writer.name << " blocks on a FIFO";
            continue;
        }
        if (writer.reports) {
            EXPECT_FALSE(*result) << writer.name;
        }
        // Tells a refusal from a replacement: a writer that renames a finished temporary file onto
        // the path would not block, but it would leave a regular file here.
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
        // Futures from std::async wait for their task in their destructor. `release` is declared
        // after them and so is destroyed first, while the futures its condition reads still exist;
        // the buffers, declared before, outlive the rendering task.
        std::future<bool> exported, block;
        FifoRelease release(path, [&] { return finished(exported) && finished(block); });
        exported = std::async(std::launch::async, [&] {
            plug.ExportDistoCurve(path);
            plug.ExportDistoCurveToWave(path);
            plug.ExportDistoCurveToCode(path);
            return true;
        });
        // If an export held the lock that rendering needs while it opens the file, this task would
        // be stuck together with it.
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
        // Holds only if the writer leaves the old file alone until the new content is complete;
        // one that truncates the target first would leave at most 1024 bytes.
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
        // 0640 is unlike the modes a newly created file commonly gets, 0644 or 0600, so a real
        // file that was replaced without its mode shows.
        ASSERT_EQ(::chmod(dir.file(real).c_str(), 0640), 0);
        const std::string link = dir.file(writer.fileName);
        // The link holds the bare name, which is resolved against the link's own folder and not
        // the working directory; a writer that follows the link itself has to do the same.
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

// ------------------------------------------------------------------ readers

namespace {

// A refusal takes no time and a blocked open takes forever: this only keeps
// a reader that blocks from hanging the test.
constexpr auto kHangCeiling = 30s;

struct FileReader {
    const char* name;
    const char* fileName;
    // True when the reader took something from the file.
    std::function<bool(const std::string& path)> read;
};

bool readUserWaveform(const std::string& path)
{
    static WaveformProvider provider; // constructed only: the loaders need no table sets
    std::vector<double> table(Waveforms::kTableLength, 7.0);
    return provider.LoadWaveform(path.c_str(), table.data(), static_cast<int>(table.size()));
}

bool readSetting(const std::string& path)
{
    // The text given as default comes back when nothing could be read, so any other answer counts
    // as read.
    char value[64] = "";
    GetPrivateProfileString("audio", "indev", "(none)", value, sizeof value, path.c_str());
    return std::string(value) != "(none)";
}

const std::vector<FileReader>& readers()
{
    static const std::vector<FileReader> rows = {
        {"program text", "a.kx",
         [](const std::string& p) {
             SynthProgram program;
             std::string curve;
             return program.loadProgram(p, curve);
         }},
        {"preset", "a.fxp", [](const std::string& p) { return startedPlug().LoadProgFromFXP(p); }},
        {"plug-in section", "a.kx", [](const std::string& p) { return PlugConfig().loadConfig(p); }},
        {"curve CSV", "a.csv", [](const std::string& p) { return makeDistortion()->importLutData(p); }},
        {"curve WAVE", "a.wav", [](const std::string& p) { return makeDistortion()->importLutDataFromWAVE(p); }},
        {"user waveform", "user01.raw", readUserWaveform},
        {"user waveform WAVE", "user01.wav", readUserWaveform},
        {"settings", "settings.ini", readSetting},
        {"file to back up", "b.kx",
         [](const std::string& p) { return !FileBackup::create(p, std::time_t(1700000000)).empty(); }},
        {"MIDI file", "a.mid", [](const std::string& p) { return Smf::readMidiFile(p, 44100.0).ok; }},
        {"editor image", "a.png", [](const std::string& p) { return lice::loadPng(p).has_value(); }},
    };
    return rows;
}

// What stands at the reader's path instead of a regular file.
struct NoRegularFile {
    const char* name;
    std::function<bool(const std::string& path)> make;
};

// Each gets past a plain open in its own way: the FIFO makes it wait, a folder opens for reading
// and fails only at the read, and /dev/null opens and reads as empty.
const NoRegularFile kNoRegularFiles[] = {
    {"a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
    {"a folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; }},
    {"a link to a device", [](const std::string& p) { return ::symlink("/dev/null", p.c_str()) == 0; }},
};

} // namespace

// A reader that read the folder or the device instead would come back with
// nothing as well (a failed or an empty read): what tells the refusal is
// the reason the file opener gives for it, EINVAL, not EISDIR or none.
TEST(ReadTargets, WhatIsNoRegularFileIsRefusedAtOnceAsAMissingFileIs)
{
    startedPlug(); // built before anything is timed
    for (const auto& reader : readers()) {
        TempDir dir;
        ASSERT_TRUE(dir.ok());
        // The answer for a missing file is measured and not assumed to be false; the three kinds
        // below are held against it.
        const bool missing = reader.read(dir.file(reader.fileName));
        for (const auto& kind : kNoRegularFiles) {
            SCOPED_TRACE(std::string(reader.name) + ", " + kind.name);
            // The kind goes in front, so that three paths fit in one folder and the name keeps the
            // ending that a reader may look at.
            const std::string path = dir.file(std::string(kind.name) + "_" + reader.fileName);
            ASSERT_TRUE(kind.make(path));
            const auto result = resultWithin(path, kHangCeiling, [&] {
                // errno belongs to the thread, so it is cleared and picked up inside the callable,
                // on whatever thread that runs. Clearing it first keeps an EINVAL left by an
                // earlier call from passing for this one.
                errno = 0;
                const bool read = reader.read(path);
                return std::pair{read, errno};
            });
            ASSERT_TRUE(result.has_value()) << "blocks";
            EXPECT_EQ(result->first, missing);
            EXPECT_EQ(result->second, EINVAL) << "not refused: " << std::strerror(result->second);
        }
    }
}
