// File work of the plug-in held back at the disk: every file a load or a save
// opens waits until the test lets it go, and meanwhile the audio thread must
// go on processing blocks. A save held back still writes the one state it
// started from, whatever changes while it waits.

#include "PluginFixture.h"
#include "RegularFile.h"
#include "TempDir.h"
#include "WaveFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using namespace Kraxwerke;
using namespace std::chrono_literals;

namespace {

// Only against a hang; every wait below ends on a state.
constexpr auto kCeiling = 30s;
constexpr int kBlock = 32;

// Holds every file access under one folder until the test lets it go.
class FileHold {
public:
    explicit FileHold(std::string folder) : mFolder(std::move(folder) + "/")
    {
        sActive.store(this);
        setFileAccessProbe(&probe);
    }
    ~FileHold()
    {
        setFileAccessProbe(nullptr);
        sActive.store(nullptr);
    }
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    // Runs the work on a thread of its own. For each file it touches under
    // the folder, whileHeld runs while that file waits; then it is let go.
    // The number of files held.
    int run(const std::function<void()>& work, const std::function<void(const std::string&)>& whileHeld)
    {
        bool done = false;
        std::thread worker([&] {
            work();
            std::lock_guard<std::mutex> lock(mMutex);
            done = true;
            mChanged.notify_all();
        });
        int holds = 0;
        for (;;) {
            std::unique_lock<std::mutex> lock(mMutex);
            if (!mChanged.wait_for(lock, kCeiling, [&] { return mHeld.has_value() || done; })) {
                ADD_FAILURE() << "the work neither finished nor opened a file";
                break;
            }
            if (!mHeld)
                break;
            const std::string path = *mHeld;
            lock.unlock();
            ++holds;
            whileHeld(path);
            lock.lock();
            mHeld.reset();
            mChanged.notify_all();
        }
        worker.join();
        return holds;
    }

private:
    static void probe(const std::string& path)
    {
        if (FileHold* hold = sActive.load())
            hold->wait(path);
    }

    void wait(const std::string& path)
    {
        if (path.compare(0, mFolder.size(), mFolder) != 0)
            return;
        std::unique_lock<std::mutex> lock(mMutex);
        mHeld = path;
        mChanged.notify_all();
        // Longer than the test waits for anything: only the test lets go.
        mChanged.wait_for(lock, 2 * kCeiling, [&] { return !mHeld.has_value(); });
    }

    inline static std::atomic<FileHold*> sActive{nullptr};
    const std::string mFolder;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::optional<std::string> mHeld;
};

// Blocks on a thread of their own, as the audio device runs them.
class AudioThread {
public:
    explicit AudioThread(ZorbVexor& plug)
        : mThread([this, &plug] {
            std::vector<double> left(kBlock), right(kBlock);
            double* out[2] = {left.data(), right.data()};
            while (!mStop.load()) {
                plug.LockMutexAndProcessDoubleReplacing(nullptr, out, kBlock);
                mBlocks.fetch_add(1);
            }
        })
    {
    }
    ~AudioThread()
    {
        mStop.store(true);
        mThread.join();
    }
    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;

    // True once two more blocks are done: one may have been under way.
    bool advances() const
    {
        const long from = mBlocks.load();
        const auto deadline = std::chrono::steady_clock::now() + kCeiling;
        while (mBlocks.load() < from + 2) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

private:
    std::atomic<bool> mStop{false};
    std::atomic<long> mBlocks{0};
    std::thread mThread;
};

class FileIoOutsideLock : public PluginFixture {
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        ASSERT_TRUE(dir.ok());
        Access::start(plug(), 44100.0, kBlock);
    }
    void TearDown() override { plug().OnActivate(false); }

    // Runs the work with its files held; each hold must leave the audio
    // running. After the first one, change() runs.
    void expectAudioRunsWhileHeld(const char* what, const std::function<void()>& work,
                                  const std::function<void()>& change = [] {})
    {
        AudioThread audio(plug());
        FileHold hold(dir.path());
        bool first = true;
        const int holds = hold.run(work, [&](const std::string& path) {
            const bool runs = audio.advances();
            EXPECT_TRUE(runs) << what << ": the audio waits while " << path << " is held";
            // Only a lock that is free can be taken here.
            if (runs && std::exchange(first, false))
                change();
        });
        EXPECT_GT(holds, 0) << what << " opened no file";
    }

    TempDir dir;
};

// No factory curve: x³ over -1..1.
std::vector<double> cubic()
{
    std::vector<double> points(512);
    for (int i = 0; i < 512; ++i)
        points[static_cast<std::size_t>(i)] = std::pow(-1.0 + 2.0 * i / 511.0, 3);
    return points;
}

// Another state than the current one, in a parameter and in the
// configuration. (A load makes the current slot hold what it loaded.)
void changeState(ZorbVexor& plug)
{
    plug.SetParameterFromGUI(100, plug.GetParam(100)->GetNormalized() < 0.5 ? 0.9 : 0.1);
    std::lock_guard<std::recursive_mutex> lock(plug.GetMutex());
    char(&text)[PlugConfig::kTextSize] = Access::config(plug).reserved1;
    PlugConfig::setText(text, std::string(text) == "changed" ? "changed again" : "changed");
}

} // namespace

TEST_F(FileIoOutsideLock, LoadsReadBeforeTheyLock)
{
    // The files, written while nothing is held: a program whose
    // configuration names a program file that exists, a preset file, and
    // curves.
    const Bytes baseline = stateOf(plug());
    changeState(plug());
    const std::string kx = dir.file("load.kx");
    const std::string fxp = dir.file("load.fxp");
    plug().SaveProgAsKX(dir.file("named.kx"));
    plug().SaveProgAsKX(kx);
    ASSERT_TRUE(plug().SaveProgAsFXP(fxp));
    const Bytes saved = stateOf(plug());
    const double savedValue = getDouble(saved, ChunkAt::param(100));
    ASSERT_NE(getDouble(baseline, ChunkAt::param(100)), savedValue);

    const std::string csv = dir.file("curve.csv");
    const std::string wav = dir.file("curve.wav");
    const std::vector<double> curve = cubic();
    ASSERT_TRUE(Distortion::writeCsv({.name = "cubic", .values = curve}, csv));
    WaveFile wave(wav);
    wave.setData(curve.data(), static_cast<int>(curve.size()));
    ASSERT_TRUE(wave.saveData());

    ASSERT_EQ(restore(plug(), baseline), ChunkAt::kSize);
    expectAudioRunsWhileHeld("a program text load", [&] { plug().LoadProgFromKX(kx); });
    // Within the six significant digits of the text.
    EXPECT_NEAR(getDouble(stateOf(plug()), ChunkAt::param(100)), savedValue, 1e-5);
    EXPECT_EQ(plug().GetLastSelectedProgramFile(), dir.file("named.kx")) << "the path the file names was checked";

    ASSERT_EQ(restore(plug(), baseline), ChunkAt::kSize);
    bool loaded = false;
    expectAudioRunsWhileHeld("a preset file load", [&] { loaded = plug().LoadProgFromFXP(fxp); });
    EXPECT_TRUE(loaded);
    EXPECT_EQ(getDouble(stateOf(plug()), ChunkAt::param(100)), savedValue);
    EXPECT_STREQ(Access::config(plug()).reserved1, reinterpret_cast<const char*>(saved.data() + ChunkAt::kReserved1));

    const Distortion& display = Access::distoFxUnit(plug()).getDisplayChain().getDistortion();
    const Distortion& audio = Access::distoFxUnit(plug()).getAudioChain().getDistortion();
    for (const auto& [what, import, path] : {std::tuple{"a CSV curve import", &ZorbVexor::ImportDistoCurve, csv},
                                             std::tuple{"a WAVE curve import", &ZorbVexor::ImportDistoCurveFromWAVE, wav}}) {
        ASSERT_EQ(restore(plug(), baseline), ChunkAt::kSize);
        ASSERT_GT(std::fabs(display.getLutValue(100) - curve[100]), 0.01) << "the curve differs before the import";
        expectAudioRunsWhileHeld(what, [&, import = import, path = path] { (plug().*import)(path); });
        for (const int i : {0, 100, 511}) {
            EXPECT_NEAR(display.getLutValue(i), curve[static_cast<std::size_t>(i)], 1e-6) << what << " point " << i;
            EXPECT_EQ(audio.getLutValue(i), display.getLutValue(i)) << what << " point " << i;
        }
    }
}

TEST_F(FileIoOutsideLock, SavesWriteTheStateTheyStartedFrom)
{
    const Bytes before = stateOf(plug());

    const std::string fxp = dir.file("save.fxp");
    expectAudioRunsWhileHeld("a preset file save", [&] { EXPECT_TRUE(plug().SaveProgAsFXP(fxp)); },
                             [&] { changeState(plug()); });
    ASSERT_NE(stateOf(plug()), before) << "the state changed while the save waited";
    const Bytes file = readFile(fxp);
    ASSERT_GE(file.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), file.end() - static_cast<long>(before.size())))
        << "the preset file holds another state than the one it started from";

    ASSERT_EQ(restore(plug(), before), ChunkAt::kSize);
    const std::string kx = dir.file("save.kx");
    expectAudioRunsWhileHeld("a program text save", [&] { EXPECT_TRUE(plug().SaveProgAsKX(kx)); },
                             [&] { changeState(plug()); });
    ASSERT_NE(stateOf(plug()), before) << "the state changed while the save waited";
    // The same save from the state it started from, nothing held.
    ASSERT_EQ(restore(plug(), before), ChunkAt::kSize);
    const std::string reference = dir.file("reference.kx");
    ASSERT_TRUE(plug().SaveProgAsKX(reference));
    EXPECT_EQ(readText(kx), readText(reference)) << "the program file holds another state than the one it started from";
}

TEST_F(FileIoOutsideLock, CurveExports)
{
    const struct {
        const char* what;
        void (ZorbVexor::*exporter)(const std::string&);
        const char* name;
    } exports[] = {
        {"a CSV curve export", &ZorbVexor::ExportDistoCurve, "out.csv"},
        {"a WAVE curve export", &ZorbVexor::ExportDistoCurveToWave, "out.wav"},
        {"a source code curve export", &ZorbVexor::ExportDistoCurveToCode, "out.h"},
    };
    for (const auto& e : exports) {
        const std::string path = dir.file(e.name);
        expectAudioRunsWhileHeld(e.what, [&] { (plug().*e.exporter)(path); });
        EXPECT_GT(readFile(path).size(), 0u) << e.what;
    }
}
