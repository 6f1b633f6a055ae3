/*
 * Checks the settings file functions by writing a small file into a temporary folder, calling them
 * on it, and comparing the returned value or the file's whole text. The read tests run tables of
 * file contents through one helper that also checks the returned length and the terminator. The
 * write tests compare complete texts, so a change to a line that should have stayed shows as well.
 * The last test forks two writers on one file, releases them together through a pipe, and then
 * parses what they left line by line.
 */
#include "PrivateProfile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

namespace {

void writeText(const std::string& path, const std::string& text)
{
    writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// Reads one value with "DEFAULT" as the fallback, so a key that was not found differs from one
// found empty. The returned length must equal the length of the text in the buffer, also when the
// value was cut. The size must be at least 1, as the text needs its terminator.
std::string readString(const std::string& path, const char* section, const char* key, int size = 100)
{
    // Filled with 'x' rather than zeros: a terminator found in the buffer was then put there by
    // the call.
    std::vector<char> buffer(static_cast<std::size_t>(size), 'x');
    const int length = GetPrivateProfileString(section, key, "DEFAULT", buffer.data(), size, path.c_str());
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer.data())));
    return buffer.data();
}

struct ReadRow {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    const char* expected;
};

// Where names repeat, the first one counts, and that holds for sections before keys: a key that
// stands only in the second [audio] is not found, because the search ends with the first. An empty
// value counts as found and gives "", not the default.
const ReadRow kReadRows[] = {
    {"blanks, case and CR", "[audio]\n  IndEv = system \r\n", "audio", "indev", "system"},
    {"section case and blanks", "[ Audio ]\nindev=a\n", "AUDIO", "INDEV", "a"},
    {"comment ignored", "[audio]\n;indev=x\nindev=y\n", "audio", "indev", "y"},
    {"comment only", "[audio]\n;indev=x\n", "audio", "indev", "DEFAULT"},
    {"line without =", "[audio]\nindev\n", "audio", "indev", "DEFAULT"},
    {"first of two sections", "[audio]\nindev=first\n[audio]\nindev=second\n", "audio", "indev", "first"},
    {"key only in the second", "[audio]\nsr=1\n[audio]\nindev=second\n", "audio", "indev", "DEFAULT"},
    {"first of two keys", "[audio]\nindev=a\nindev=b\n", "audio", "indev", "a"},
    {"split at the first =", "[midi]\nindev=a=b\n", "midi", "indev", "a=b"},
    {"other section", "[midi]\nindev=m\n[audio]\nindev=a\n", "audio", "indev", "a"},
    {"key before any section", "indev=z\n[audio]\n", "audio", "indev", "DEFAULT"},
    {"missing section", "[midi]\nindev=m\n", "audio", "indev", "DEFAULT"},
    {"empty value", "[audio]\nindev=\n", "audio", "indev", ""},
};

TEST(PrivateProfile, ReadsStrings)
{
    TempDir dir;
    const std::string path = dir.file("a.ini");
    for (const auto& row : kReadRows) {
        writeText(path, row.file);
        EXPECT_EQ(readString(path, row.section, row.key), row.expected) << row.name;
    }
    EXPECT_EQ(readString(dir.file("missing.ini"), "audio", "indev"), "DEFAULT");
}

TEST(PrivateProfile, CutsLongValuesAndAlwaysTerminates)
{
    TempDir dir;
    const std::string path = dir.file("a.ini");
    writeText(path, "[audio]\nindev=" + std::string(150, 'n') + "\n");
    // The size counts the terminator: 150 characters read into 100 bytes leave 99 and a length of
    // 99, not 150.
    EXPECT_EQ(readString(path, "audio", "indev", 100), std::string(99, 'n'));
    // One byte has room for the terminator alone, so the result is empty with length 0.
    EXPECT_EQ(readString(path, "audio", "indev", 1), "");
}

TEST(PrivateProfile, ReadsIntegers)
{
    struct Row {
        const char* value;
        int expected;
    };
    // Numbers outside the range of int stop at its limits instead of wrapping, and text after the
    // digits is ignored. A key that is present without a number gives 0, not the default of 5.
    const Row rows[] = {
        {"-1", -1},       {"abc", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"  42 Hz", 42},  {"+7", 7},  {"", 0},
    };
    TempDir dir;
    const std::string path = dir.file("a.ini");
    for (const auto& row : rows) {
        writeText(path, std::string("[audio]\nin1=") + row.value + "\n");
        EXPECT_EQ(GetPrivateProfileInt("audio", "in1", 5, path.c_str()), row.expected) << row.value;
    }
    // The default is for a missing key or file only; no row above expects 5, so the two cases
    // cannot be confused.
    EXPECT_EQ(GetPrivateProfileInt("audio", "in2", 5, path.c_str()), 5);
    EXPECT_EQ(GetPrivateProfileInt("audio", "in1", 5, dir.file("missing.ini").c_str()), 5);
}

TEST(PrivateProfile, WritesKeepingOtherLines)
{
    struct Row {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* after;
    };
    // A replaced line takes the caller's spelling and loses its blanks, "Indev = old " becoming
    // "indev=new", while the comment above keeps its carriage return. A new key goes right after
    // the section's last key, before the blank line that parts it from the next section.
    const Row rows[] = {
        {"replace in place", "; note\r\n[audio]\nIndev = old \nsr=1\n[midi]\nindev=m\n", "audio", "indev",
         "; note\r\n[audio]\nindev=new\nsr=1\n[midi]\nindev=m\n"},
        {"insert after the section's last key", "[audio]\nsr=1\n\n[midi]\nindev=m\n", "audio", "indev",
         "[audio]\nsr=1\nindev=new\n\n[midi]\nindev=m\n"},
        {"insert into an empty section", "[audio]\n[midi]\n", "audio", "indev", "[audio]\nindev=new\n[midi]\n"},
        {"append a section", "[midi]\nindev=m\n", "audio", "indev", "[midi]\nindev=m\n[audio]\nindev=new\n"},
        {"first of two sections", "[audio]\nsr=1\n[audio]\nindev=x\n", "audio", "indev",
         "[audio]\nsr=1\nindev=new\n[audio]\nindev=x\n"},
    };
    TempDir dir;
    const std::string path = dir.file("a.ini");
    for (const auto& row : rows) {
        writeText(path, row.before);
        EXPECT_TRUE(WritePrivateProfileString(row.section, row.key, "new", path.c_str())) << row.name;
        EXPECT_EQ(readText(path), row.after) << row.name;
    }

    const std::string fresh = dir.file("fresh.ini");
    EXPECT_TRUE(WritePrivateProfileString("audio", "driver", "0", fresh.c_str()));
    EXPECT_EQ(readText(fresh), "[audio]\ndriver=0\n");
    EXPECT_FALSE(std::filesystem::exists(fresh + ".tmp"));
}

// A write creates a missing file but not a missing folder: it returns false and leaves nothing
// behind.
TEST(PrivateProfile, RefusesAMissingFolder)
{
    TempDir dir;
    const std::string path = dir.file("nowhere/a.ini");
    EXPECT_FALSE(WritePrivateProfileString("audio", "driver", "0", path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));
}

// The keys of a settings file as a program writes them all at once.
constexpr PrivateProfileEntry kAllKeys[] = {
    {.section = "audio", .key = "indev", .value = "system"}, {.section = "audio", .key = "outdev", .value = "system"},
    {.section = "audio", .key = "srate", .value = "44100"},   {.section = "audio", .key = "iovs", .value = "512"},
    {.section = "midi", .key = "outdev", .value = "off"},     {.section = "midi", .key = "inchan", .value = "0"},
};

// One call with many entries must give the same bytes as one call per entry in the same order. The
// [midi] indev key is not among the entries, so both ways have to keep it.
TEST(PrivateProfile, SetsManyKeysInOneWrite)
{
    TempDir dir;
    const std::string once = dir.file("once.ini"), each = dir.file("each.ini");
    const std::string before = "; mine\n[midi]\nindev=virtual input\n";
    writeText(once, before);
    writeText(each, before);
    ASSERT_TRUE(WritePrivateProfileStrings(kAllKeys, once.c_str()));
    for (const auto& entry : kAllKeys)
        ASSERT_TRUE(WritePrivateProfileString(entry.section, entry.key, entry.value, each.c_str()));
    EXPECT_EQ(readText(once), readText(each));
    EXPECT_EQ(readString(once, "midi", "indev"), "virtual input");
}

// Two programs that start together with one settings file each write it
// many times; whichever write lands last, the file stays whole.
TEST(PrivateProfile, TwoProcessesWritingAtOnceLeaveAWholeFile)
{
    constexpr int kWrites = 200;
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    writeText(path, "[midi]\nindev=virtual input\n");
    // The pipe is a starting gate: each child blocks reading one byte until the parent has forked
    // both, so their writes overlap.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        // The child leaves through _exit on each path; returning would run the rest of the test a
        // second time in the child.
        if (children[c] == 0) {
            ::close(start[1]);
            char go = 0;
            if (::read(start[0], &go, 1) != 1)
                ::_exit(2);
            // Each process its own values, so a torn line would show.
            const std::string value = "process" + std::to_string(c);
            // A copy, since the shared table is constant and each process needs its own values.
            std::vector<PrivateProfileEntry> entries(std::begin(kAllKeys), std::end(kAllKeys));
            for (auto& entry : entries)
                entry.value = value.c_str();
            for (int i = 0; i < kWrites; ++i)
                if (!WritePrivateProfileStrings(entries, path.c_str()))
                    ::_exit(1);
            ::_exit(0);
        }
        ASSERT_GT(children[c], 0);
    }
    ::close(start[0]);
    // Two bytes, one for each child.
    EXPECT_EQ(::write(start[1], "gg", 2), 2);
    ::close(start[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }

    // Every line whole, every key once, the user's own key kept.
    std::map<std::string, int> seen;
    std::string section;
    const std::string text = readText(path);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        // A file cut off in the middle of a line would lack the final newline.
        ASSERT_NE(end, std::string::npos) << "a last line without its end:\n" << text;
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.front() == '[') {
            section = line;
            continue;
        }
        const std::size_t eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << line;
        const std::string value = line.substr(eq + 1);
        EXPECT_TRUE(value == "process0" || value == "process1" || line == "indev=virtual input") << line;
        // The section is part of the counted name, so indev under [audio] and under [midi] stay
        // two keys.
        ++seen[section + line.substr(0, eq)];
    }
    // Six written keys and the user's own make seven; a lost key lowers the number and a garbled
    // name raises it.
    EXPECT_EQ(seen.size(), std::size(kAllKeys) + 1) << text;
    for (const auto& [key, count] : seen)
        EXPECT_EQ(count, 1) << key;
    EXPECT_EQ(readString(path, "midi", "indev"), "virtual input");
    // Counting the folder's entries finds a leftover under whatever name; only settings.ini may
    // remain.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1)
        << "a temporary file was left";
}

} // namespace
