// Time-stamped backups made before a file is overwritten.

#include "FileBackup.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// The stamps are local time: pinned to UTC, and put back afterwards.
class FileBackupTest : public testing::Test {
protected:
    // The old zone is saved before anything can fail, as GoogleTest runs TearDown() even after a
    // failed SetUp(). tzset() makes the C library take up the changed variable.
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ"))
            mOldTz = tz;
        setenv("TZ", "UTC", 1);
        tzset();
        ASSERT_TRUE(dir.ok());
    }
    // A variable that was not set is removed again, since an empty TZ is a setting of its own.
    void TearDown() override
    {
        if (mOldTz)
            setenv("TZ", mOldTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // 21:45:07 on 31 January 2024, plus some seconds.
    static std::time_t at(int seconds = 0)
    {
        std::tm t{};
        // tm_year counts from 1900 and tm_mon from 0, so January is 0.
        t.tm_year = 2024 - 1900;
        t.tm_mon = 0;
        t.tm_mday = 31;
        t.tm_hour = 21;
        t.tm_min = 45;
        t.tm_sec = 7;
        // timegm() reads the fields as UTC whatever TZ says. The offset may be negative.
        return timegm(&t) + seconds;
    }

    // Calling it again with the same name replaces the content, which is how a test changes a file
    // between two backups.
    std::string make(const std::string& name, const std::string& text)
    {
        const std::string path = dir.file(name);
        writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
        return path;
    }

    std::size_t fileCount() const
    {
        std::size_t n = 0;
        // Walks subfolders too, but counts regular files only; a folder adds nothing.
        for (auto it = std::filesystem::recursive_directory_iterator(dir.path());
             it != std::filesystem::recursive_directory_iterator(); ++it)
            n += it->is_regular_file() ? 1 : 0;
        return n;
    }

    TempDir dir;

private:
    // Empty when TZ was not set, which is different from holding an empty string.
    std::optional<std::string> mOldTz;
};

} // namespace

TEST_F(FileBackupTest, TimeStamp)
{
    EXPECT_EQ(FileBackup::timeStamp(at()), "20240131_214507");
    // Going back 21:45:07 and 30 days gives midnight on 1 January, which shows the zero padding.
    EXPECT_EQ(FileBackup::timeStamp(at(-21 * 3600 - 45 * 60 - 7 - 30 * 86400)), "20240101_000000");
}

TEST_F(FileBackupTest, CopiesBesideTheFileUnderAStampedName)
{
    const std::string kick = make("Kick.kx", "first");
    const std::string backup = FileBackup::create(kick, at());
    EXPECT_EQ(backup, dir.file("Kick_20240131_214507.kx"));
    EXPECT_EQ(readText(backup), "first");

    make("Kick.kx", "second");
    const std::string again = FileBackup::create(kick, at());
    // The backup without a suffix counts as the first copy, so numbering begins at 2. A new
    // second, as in the later call below, starts without a suffix again.
    EXPECT_EQ(again, dir.file("Kick_20240131_214507_2.kx")) << "the same second never replaces";
    EXPECT_EQ(readText(backup), "first");
    EXPECT_EQ(readText(again), "second");

    const std::string later = FileBackup::create(kick, at(1));
    EXPECT_EQ(later, dir.file("Kick_20240131_214508.kx"));
}

TEST_F(FileBackupTest, ExtensionsAndNames)
{
    const std::string a1 = FileBackup::create(make("A.fxp1", "one"), at());
    // Both ".fxp1" and ".fxp2" become ".fxp", so two different files compete for one name in the
    // same second, and the later one gets the suffix.
    const std::string a2 = FileBackup::create(make("A.fxp2", "two"), at());
    EXPECT_EQ(a1, dir.file("A_20240131_214507.fxp"));
    EXPECT_EQ(a2, dir.file("A_20240131_214507_2.fxp"));
    EXPECT_EQ(readText(a1), "one");
    EXPECT_EQ(readText(a2), "two");

    EXPECT_EQ(FileBackup::create(make("Set.fxpbak", "set"), at()), dir.file("Set_20240131_214507.fxp"));

    // create() did not make this file, yet its name counts as taken.
    const std::string unrelated = make("B_20240131_214507.kx", "keep me");
    EXPECT_EQ(FileBackup::create(make("B.kx", "b"), at()), dir.file("B_20240131_214507_2.kx"));
    EXPECT_EQ(readText(unrelated), "keep me");
}

TEST_F(FileBackupTest, NoBackup)
{
    ASSERT_EQ(::mkdir(dir.file("songs.v1").c_str(), 0700), 0);
    // The only dot in the relative path belongs to the folder. Taking it for the start of an
    // extension would split the folder's name.
    const std::string noDot = make("songs.v1/Kick", "k");
    ASSERT_EQ(::mkdir(dir.file("dir.d").c_str(), 0700), 0);
    const std::size_t before = fileCount();
    // In turn: a name without an extension, a missing file, a folder and an empty path. Each gives
    // an empty string.
    for (const std::string& path : {noDot, dir.file("missing.kx"), dir.file("dir.d"), std::string()})
        EXPECT_EQ(FileBackup::create(path, at()), "") << path;
    EXPECT_EQ(fileCount(), before) << "nothing created, no partial backup";

    // Every name of the second taken: no backup, nothing replaced.
    const std::string full = make("Full.kx", "full");
    // Copy 1 is the name without a suffix, the others run from _2 up to the limit, so no name is
    // left to try.
    for (int copy = 1; copy <= FileBackup::kMaxSameNameCopies; ++copy)
        make("Full_20240131_214507" + (copy == 1 ? std::string() : '_' + std::to_string(copy)) + ".kx", "old");
    EXPECT_EQ(FileBackup::create(full, at()), "");
    EXPECT_EQ(readText(dir.file("Full_20240131_214507_99.kx")), "old");
}

TEST_F(FileBackupTest, AFailedCopyLeavesNothing)
{
    const std::string kick = make("Kick.kx", std::string(4096, 'k'));
    // A file-size limit makes the copy's writes fail part way.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit drops, so the old one can be put back without privileges. 100 bytes are
    // far fewer than the 4096 to copy.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string backup = FileBackup::create(kick, at());
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and handler are back before the checks, so that test output written to a file is not
    // cut off.
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(backup, "");
    // The part written before the failure must be gone, and the source below must be whole.
    EXPECT_FALSE(std::filesystem::exists(dir.file("Kick_20240131_214507.kx")));
    EXPECT_EQ(readText(kick), std::string(4096, 'k'));
}
