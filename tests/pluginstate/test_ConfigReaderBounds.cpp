// The configuration reader, and the program text files it reads, keep to the
// program reader's bounds: a file over the size bound is refused as a file
// that cannot be read, with nothing changed; a line over the line bound is
// skipped, as the program reader skips it. Big files are made sparse.

#include "PluginFixture.h"
#include "ProgramFile.h"
#include "RegularFile.h"
#include "SynthProgram.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <istream>
#include <streambuf>
#include <string>

using namespace Kraxwerke;

namespace {

constexpr off_t kFileBound = static_cast<off_t>(File::kMaxFileBytes);
constexpr std::size_t kLineBound = File::kMaxLineBytes;

void writeText(const std::string& path, const std::string& text)
{
    writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// The file made `size` bytes long, the added bytes zeros that take no disk.
void growTo(const std::string& path, off_t size)
{
    ASSERT_EQ(::truncate(path.c_str(), size), 0) << path;
}

off_t sizeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

// A record whose every setting differs from what the files below give.
struct ConfigProbe {
    PlugConfig config;
    ConfigProbe()
    {
        config.visibleTab.store(7.0);
        config.scopeZoom = 7.0;
    }
    bool untouched() const { return config.visibleTab.load() == 7.0 && config.scopeZoom == 7.0; }
};

const std::string kSection = "UiConfig.VisibleTab = 2;\nUiConfig.ScopeZoom = 250;\n";

// A text of a given length: a program line, then zeros.
class ZeroStream : public std::streambuf {
public:
    ZeroStream(std::string head, std::size_t size) : mHead(std::move(head)), mSize(size) {}

private:
    std::streamsize xsgetn(char* out, std::streamsize count) override
    {
        const std::size_t n = std::min(static_cast<std::size_t>(count), mSize - mPos);
        const std::size_t fromHead = mPos < mHead.size() ? std::min(n, mHead.size() - mPos) : 0;
        if (fromHead > 0)
            std::memcpy(out, mHead.data() + mPos, fromHead);
        std::memset(out + fromHead, 0, n - fromHead);
        mPos += n;
        return static_cast<std::streamsize>(n);
    }
    int_type underflow() override
    {
        if (mPos >= mSize)
            return traits_type::eof();
        mByte = mPos < mHead.size() ? mHead[mPos] : '\0';
        setg(&mByte, &mByte, &mByte + 1);
        ++mPos;
        return traits_type::to_int_type(mByte);
    }

    std::string mHead;
    std::size_t mSize;
    std::size_t mPos = 0;
    char mByte = 0;
};

// Makes a file grow to a given size while the reader is inside it: at the
// reader's check of the file a line of it names, the one file access a read
// makes in mid-file.
class GrowWhenNamedFileIsChecked {
public:
    GrowWhenNamedFileIsChecked(std::string growing, std::string named, off_t size)
    {
        sGrowing = std::move(growing);
        sNamed = std::move(named);
        sSize = size;
        sGrew = false;
        setFileAccessProbe(&probe);
    }
    ~GrowWhenNamedFileIsChecked() { setFileAccessProbe(nullptr); }
    GrowWhenNamedFileIsChecked(const GrowWhenNamedFileIsChecked&) = delete;
    GrowWhenNamedFileIsChecked& operator=(const GrowWhenNamedFileIsChecked&) = delete;

    static bool grew() { return sGrew; }

private:
    static void probe(const std::string& path)
    {
        if (path == sNamed && !sGrew)
            sGrew = ::truncate(sGrowing.c_str(), sSize) == 0;
    }

    static inline std::string sGrowing;
    static inline std::string sNamed;
    static inline off_t sSize = 0;
    static inline bool sGrew = false;
};

class ConfigReaderBounds : public PluginFolderFixture {};

} // namespace

TEST_F(ConfigReaderBounds, AFileOverTheSizeBoundIsRefused)
{
    const std::string path = dir.file("big.kx");
    writeText(path, kSection);
    // Lines of zeros shorter than the line bound, up to the size bound.
    growTo(path, kFileBound);
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    for (off_t at = kLineBound; at < kFileBound; at += kLineBound)
        ASSERT_EQ(::pwrite(fd, "\n", 1, at), 1);
    ::close(fd);

    ConfigProbe atBound;
    ASSERT_TRUE(atBound.config.loadConfig(path)) << "a file of exactly the bound is read";
    EXPECT_EQ(atBound.config.visibleTab.load(), 2.0);
    EXPECT_EQ(atBound.config.scopeZoom, 250.0);

    growTo(path, kFileBound + 1);
    ConfigProbe over;
    EXPECT_FALSE(over.config.loadConfig(path));
    EXPECT_TRUE(over.untouched());
}

// Checked before reading, the size is only what the file had then: one that
// grows past the bound while it is read is refused all the same, none of the
// settings read before taken.
TEST_F(ConfigReaderBounds, AFileThatGrowsPastTheSizeBoundWhileReadIsRefused)
{
    const std::string named = dir.file("named.kx");
    writeText(named, "Name = named;\n");
    struct Row {
        off_t grownTo;
        bool read;
    };
    for (const Row row : {Row{kFileBound, true}, Row{kFileBound + 1, false}}) {
        SCOPED_TRACE(row.grownTo);
        const std::string path = dir.file("growing.kx");
        writeText(path, kSection + "Config.LastSelectedProgramFile = " + named + ";\n");
        // Longer than the reader's first reads, so the file's end is not
        // reached before it grows.
        growTo(path, off_t{1} << 20);
        const GrowWhenNamedFileIsChecked grow(path, named, row.grownTo);
        ConfigProbe probe;
        EXPECT_EQ(probe.config.loadConfig(path), row.read);
        ASSERT_TRUE(GrowWhenNamedFileIsChecked::grew()) << "the named file was not checked";
        EXPECT_EQ(sizeOf(path), row.grownTo);
        if (row.read) {
            EXPECT_EQ(probe.config.visibleTab.load(), 2.0);
            EXPECT_EQ(probe.config.scopeZoom, 250.0);
        } else {
            EXPECT_TRUE(probe.untouched());
        }
    }
}

TEST_F(ConfigReaderBounds, ALineOverTheLineBoundIsSkipped)
{
    const std::string tab = "UiConfig.VisibleTab = 2;";
    const std::string zoom = "UiConfig.ScopeZoom = 250;";
    const std::string path = dir.file("long.kx");
    writeText(path, std::string(kLineBound - tab.size(), ' ') + tab + "\n" +
                        std::string(kLineBound + 1 - zoom.size(), ' ') + zoom + "\n");
    ConfigProbe probe;
    ASSERT_TRUE(probe.config.loadConfig(path));
    EXPECT_EQ(probe.config.visibleTab.load(), 2.0) << "a line of exactly the bound is read";
    EXPECT_EQ(probe.config.scopeZoom, 7.0) << "a longer line is not";
}

// The program part of a file too big to read is not loaded either: the whole
// file is one that cannot be read.
TEST_F(ConfigReaderBounds, AProgramTextFileOverTheSizeBoundChangesNothing)
{
    const std::string path = dir.file("program.kx");
    plug().SetParameterFromGUI(100, 0.9);
    Access::config(plug()).setVisibleTab(kScopeTab);
    plug().SaveProgAsKX(path);
    ASSERT_TRUE(plug().RestorePreset(0));
    Access::config(plug()).setVisibleTab(kAboutTab);
    growTo(path, kFileBound + 1);

    const Bytes before = stateOf(plug());
    plug().LoadProgFromKX(path);
    EXPECT_EQ(plug().GetLastSelectedProgramFile(), path) << "the path is recorded all the same";
    Bytes after = stateOf(plug());
    std::copy_n(before.begin() + ChunkAt::kProgramFile, 1024, after.begin() + ChunkAt::kProgramFile);
    EXPECT_EQ(after, before) << "first difference at byte " << firstDifference(after, before);
    EXPECT_EQ(Access::config(plug()).visibleTab.load(), 2.0) << "no tab switched";
}

TEST_F(ConfigReaderBounds, ASaveOntoAFileOverTheSizeBoundLeavesIt)
{
    const std::string path = dir.file("big.kx");
    writeText(path, "Name = big;\n");
    growTo(path, kFileBound + 1);
    const PlugConfig config;
    EXPECT_FALSE(config.saveConfig(path));
    EXPECT_EQ(sizeOf(path), kFileBound + 1);
    std::ifstream in(path, std::ios::binary);
    std::string head(12, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, "Name = big;\n");
}

// A text that turns out longer than the bound while it is read (a stream
// here, or a file that grows) is refused as well.
TEST_F(ConfigReaderBounds, TheProgramReaderRefusesAStreamOverTheSizeBound)
{
    const std::string head = "Name = Streamed;\nOscVolume1 = 0.5;\n";
    for (const bool over : {false, true}) {
        ZeroStream zeros(head, File::kMaxFileBytes + (over ? 1 : 0));
        std::istream in(&zeros);
        SynthProgram program;
        std::string curve;
        EXPECT_EQ(program.readProgram(in, curve), !over);
        EXPECT_EQ(program.getSynthProgram().osc1params.volume, over ? 0.3 : 0.5);
    }
}
