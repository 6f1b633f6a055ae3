// The configuration section of program text files: writer, reader and the
// two line parsers.

#include "CommaLocale.h"
#include "PlugConfig.h"
#include "PlugConfigLines.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

using namespace Kraxwerke;

namespace {

// What saveConfig writes for a record with default settings. The name, the version and the
// reserved texts are not part of it, and an empty path leaves nothing between the space and the
// semicolon.
const char* const kDefaultSection = "[ZorbVexor_Config]\n"
                                    "Config.LastSelectedProgramFile = ;\n"
                                    "Config.LastSelectedDistoCurveFile = ;\n"
                                    "UiConfig.VisibleTab = 0;\n"
                                    "UiConfig.ScopeDrawMode = 1;\n"
                                    "UiConfig.ScopeDrawInput = 1;\n"
                                    "UiConfig.ScopeDrawOutput = 1;\n"
                                    "UiConfig.ScopeZoom = 100;\n";

void writeText(const std::string& path, const std::string& text)
{
    writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

} // namespace

TEST(PlugConfig, SaveAppendsTheSectionInAnyLocale)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const PlugConfig config(1, 9, 0, 5985);
    const std::string path = dir.file("prog.kx");
    // The file has content already, which must survive: the section goes after it.
    writeText(path, "x\n");
    ASSERT_TRUE(config.saveConfig(path));
    EXPECT_EQ(readText(path), std::string("x\n") + kDefaultSection);

    CommaLocale comma;
    ASSERT_TRUE(comma.ok) << CommaLocale::kNotInEffect;
    PlugConfig halves;
    // Under the locale set above, ordinary number formatting would write this as 0,5, which the
    // reader would not take as a half.
    halves.scopeZoom = 0.5;
    const std::string fresh = dir.file("fresh.kx");
    ASSERT_TRUE(halves.saveConfig(fresh)) << "a missing file is created";
    const std::string text = readText(fresh);
    EXPECT_NE(text.find("UiConfig.ScopeZoom = 0.5;\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(','), std::string::npos) << text;

    // A missing file is created, but a missing directory is not.
    EXPECT_FALSE(config.saveConfig(dir.file("missing/prog.kx")));
}

TEST(PlugConfig, LineParsers)
{
    // The text starts two characters after the first equals sign and stops before the last
    // character, whatever that is. So "= 2;" gives "2", "= 2" gives nothing, and a trailing
    // carriage return is dropped in place of the semicolon, leaving "2;". The number is then read
    // from the front of the text, past blanks and up to the first character that does not fit:
    // "2;" is still 2, and "0x10" stops at the x and gives 0. Words, nan, inf and overflow give 0.
    const struct {
        const char* line;
        const char* text;
        double number;
    } rows[] = {
        {"UiConfig.VisibleTab = 2;", "2", 2.0},
        {"UiConfig.VisibleTab = 2", "", 0.0},
        {"xUiConfig.VisibleTab = 1;y", "1;", 1.0},
        {"UiConfig.ScopeZoom = 1000;", "1000", 1000.0},
        {"UiConfig.VisibleTab = ;", "", 0.0},
        {"UiConfig.VisibleTab;x = ", "", 0.0},
        {"UiConfig.VisibleTab = 2;\r", "2;", 2.0},
        {"UiConfig.VisibleTab =  \t-2.5e1 rest;", " \t-2.5e1 rest", -25.0},
        {"UiConfig.VisibleTab = abc;", "abc", 0.0},
        {"UiConfig.VisibleTab = 0x10;", "0x10", 0.0},
        {"UiConfig.VisibleTab = nan;", "nan", 0.0},
        {"UiConfig.VisibleTab = inf;", "inf", 0.0},
        {"UiConfig.VisibleTab = 1e999;", "1e999", 0.0},
        {"a = b = c;", "b = c", 0.0},
        {";", "", 0.0},
        {"", "", 0.0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(configLine2String(row.line), row.text) << row.line;
        EXPECT_EQ(configLine2Double(row.line), row.number) << row.line;
    }
}

// Each line is loaded alone into a record whose fields hold 7 first.
TEST(PlugConfig, LoadTakesEveryKeyAsTheParsersGiveIt)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    // Far longer than a usual line buffer, with the key at the end, so a reader that cuts or
    // splits lines would miss it.
    const std::string longLine = std::string(100000, 'a') + "UiConfig.ScopeZoom = 42;";
    // The rows carry no section header, and the keys count wherever they stand in a line. A line
    // with two keys sets both fields, each from the first equals sign, hence 2 and 2. A value that
    // cannot be read stores 0 and does not leave the field alone. Loading stores a zoom of 1000 as
    // it is, without the limit of setScopeZoom.
    const struct {
        std::string line;
        double tab;
        double zoom;
    } rows[] = {
        {"UiConfig.VisibleTab = 2;", 2, 7},
        {"UiConfig.VisibleTab = 2", 0, 7},
        {"xUiConfig.VisibleTab = 1;y", 1, 7},
        {"UiConfig.ScopeZoom = 1000;", 7, 1000},
        {"UiConfig.VisibleTab = ;", 0, 7},
        {"UiConfig.VisibleTab;x = ", 0, 7},
        {"UiConfig.VisibleTab = 2;\r", 2, 7},
        {"UiConfig.VisibleTab = nan;", 0, 7},
        {"UiConfig.VisibleTab = inf;", 0, 7},
        {"UiConfig.VisibleTab = 1e999;", 0, 7},
        {"UiConfig.VisibleTab = 2; UiConfig.ScopeZoom = 3;", 2, 2},
        {longLine, 7, 42},
    };
    const std::string path = dir.file("config.kx");
    for (const auto& row : rows) {
        // No line feed after the last line: it is read all the same.
        writeText(path, "Name = x;\n" + row.line);
        PlugConfig config;
        // Neither a default nor a value in the rows, so a field that was left alone can be told
        // from one that was reset.
        config.visibleTab.store(7.0);
        config.scopeZoom = 7.0;
        ASSERT_TRUE(config.loadConfig(path));
        EXPECT_EQ(config.visibleTab.load(), row.tab) << row.line.substr(0, 60);
        EXPECT_EQ(config.scopeZoom, row.zoom) << row.line.substr(0, 60);
    }

    PlugConfig saved(1, 9, 0, 5985);
    // The five values differ from the defaults, so a key that is not saved or not loaded back
    // shows up.
    saved.setVisibleTab(kAboutTab);
    saved.scopeDrawMode = 2;
    saved.scopeDrawInput = 0;
    saved.scopeDrawOutput = 0;
    saved.scopeZoom = 250;
    const std::string roundTrip = dir.file("round.kx");
    ASSERT_TRUE(saved.saveConfig(roundTrip));
    PlugConfig loaded;
    ASSERT_TRUE(loaded.loadConfig(roundTrip));
    EXPECT_EQ(loaded.visibleTab.load(), 2.0);
    EXPECT_EQ(loaded.scopeDrawMode, 2.0);
    EXPECT_EQ(loaded.scopeDrawInput, 0.0);
    EXPECT_EQ(loaded.scopeDrawOutput, 0.0);
    EXPECT_EQ(loaded.scopeZoom, 250.0);
}

TEST(PlugConfig, SetScopeZoomIsLimited)
{
    // The setter holds the zoom to 10 to 500, both ends included.
    const struct {
        double in, stored;
    } rows[] = {{1000, 500}, {3, 10}, {250, 250}, {10, 10}, {500, 500}};
    for (const auto& row : rows) {
        PlugConfig config;
        config.setScopeZoom(row.in);
        EXPECT_EQ(config.scopeZoom, row.stored) << row.in;
    }
}

TEST(PlugConfig, InitRestoresTheDefaults)
{
    PlugConfig config(1, 9, 0, 5985);
    PlugConfig::setText(config.lastSelectedProgramFile, "/x");
    PlugConfig::setText(config.name, "other");
    config.setVisibleTab(kScopeTab);
    config.scopeZoom = 300;
    config.scopeDrawMode = 0;
    config.init();
    EXPECT_STREQ(config.name, "Zorb::Vexor");
    EXPECT_STREQ(config.lastSelectedProgramFile, "");
    // The version passed to the constructor is cleared as well, so a caller that needs it after
    // init has to set it again.
    EXPECT_EQ(config.version[0], 0.0);
    EXPECT_EQ(config.version[3], 0.0);
    EXPECT_EQ(config.visibleTab.load(), 0.0);
    EXPECT_EQ(config.scopeZoom, 100.0);
    EXPECT_EQ(config.scopeDrawMode, 1.0);
}

TEST(PlugConfig, PathLinesNeedAReadableRegularFile)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string existing = dir.file("Kick.kx");
    writeText(existing, "data");
    const std::string fifo = dir.file("pipe.kx");
    // Opening a pipe for reading blocks until there is a writer, so a loader that opened the path
    // without checking its type would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // With a trailing carriage return the parser keeps the semicolon, and the path then names a
    // file that does not exist. The directory and the pipe do exist but are not regular files.
    const struct {
        std::string line;
        bool taken;
    } rows[] = {
        {"Config.LastSelectedProgramFile = " + existing + ";", true},
        {"Config.LastSelectedProgramFile = " + existing + ";\r", false},
        {"Config.LastSelectedProgramFile = " + dir.file("missing.kx") + ";", false},
        {"Config.LastSelectedProgramFile = " + dir.path() + ";", false},
        {"Config.LastSelectedProgramFile = " + fifo + ";", false},
        {"Config.LastSelectedProgramFile = ;", false},
    };
    const std::string path = dir.file("config.kx");
    for (const auto& row : rows) {
        writeText(path, row.line + "\n");
        PlugConfig config;
        PlugConfig::setText(config.lastSelectedProgramFile, "before");
        PlugConfig::setText(config.lastSelectedDistoCurveFile, "curve");
        // A rejected path is no load error: the call succeeds and the field keeps its earlier
        // text. An empty path in a file therefore does not clear a path already held.
        ASSERT_TRUE(config.loadConfig(path));
        EXPECT_STREQ(config.lastSelectedProgramFile, row.taken ? existing.c_str() : "before") << row.line;
        EXPECT_STREQ(config.lastSelectedDistoCurveFile, "curve") << row.line;
    }
    writeText(path, "Config.LastSelectedDistoCurveFile = " + existing + ";\n");
    PlugConfig config;
    ASSERT_TRUE(config.loadConfig(path));
    EXPECT_STREQ(config.lastSelectedDistoCurveFile, existing.c_str());
    // The curve's key must not set the program's path, which still has its default.
    EXPECT_STREQ(config.lastSelectedProgramFile, "");
}

TEST(PlugConfig, FilesWithoutTheSectionOrUnopenable)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string plain = dir.file("plain.kx");
    writeText(plain, "[ZorbVexor_Program]\nName = Kick;\nOscVolume1 = 0.5;\n");
    PlugConfig config(1, 9, 0, 5985);
    config.setVisibleTab(kScopeTab);
    // A file without any of the keys loads successfully and changes nothing, so the tab and the
    // zoom keep the values they had.
    ASSERT_TRUE(config.loadConfig(plain));
    EXPECT_EQ(config.visibleTab.load(), 1.0);
    EXPECT_EQ(config.scopeZoom, 100.0);
    EXPECT_FALSE(config.loadConfig(dir.file("missing.kx")));
    // A directory is refused like a missing file, and the check below shows that the failed calls
    // left the tab as it was.
    EXPECT_FALSE(config.loadConfig(dir.path()));
    EXPECT_EQ(config.visibleTab.load(), 1.0);
}
