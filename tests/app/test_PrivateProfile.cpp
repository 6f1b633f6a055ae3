#include "PrivateProfile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

void writeText(const std::string& path, const std::string& text)
{
    writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::string readString(const std::string& path, const char* section, const char* key, int size = 100)
{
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
    EXPECT_EQ(readString(path, "audio", "indev", 100), std::string(99, 'n'));
    EXPECT_EQ(readString(path, "audio", "indev", 1), "");
}

TEST(PrivateProfile, ReadsIntegers)
{
    struct Row {
        const char* value;
        int expected;
    };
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

TEST(PrivateProfile, RefusesAMissingFolder)
{
    TempDir dir;
    const std::string path = dir.file("nowhere/a.ini");
    EXPECT_FALSE(WritePrivateProfileString("audio", "driver", "0", path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));
}

} // namespace
