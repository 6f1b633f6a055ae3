/*
 * Checks the helpers behind the file prompts: the filter text built from an extension list, the
 * name a save ends up with, and the folder a prompt starts in. The first two are plain functions
 * tested by table. The folder tests run on real directories in a temporary folder, with HOME
 * pointed into it, because the choice depends on which folders exist.
 */
#include "FltkFileFilter.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The order matters: the first extension, kx, is the one added to a saved name that has none from
// the list.
constexpr const char* kProgram = "kx bgp fxp";

// FLTK adds "All Files (*)" to its open prompts, so only the save prompts
// carry one of their own, named to read the same.
TEST(FltkFilter, ExtensionListsGiveChooserFilters)
{
    // One extension gives a bare pattern and several are joined in braces. Repeated spaces add no
    // empty entry, and a list without extensions gives no filter at all, not even the one for all
    // files on a save.
    const struct {
        const char* extensions;
        FilePrompt prompt;
        const char* filter;
    } cases[] = {
        {kProgram, FilePrompt::open, "Program files\t*.{kx,bgp,fxp}"},
        {kProgram, FilePrompt::save, "Program files\t*.{kx,bgp,fxp}\nAll Files \t*"},
        {"csv", FilePrompt::open, "CSV files\t*.csv"},
        {"csv", FilePrompt::save, "CSV files\t*.csv\nAll Files \t*"},
        {"kx  fxp", FilePrompt::save, "Program files\t*.{kx,fxp}\nAll Files \t*"},
        {"", FilePrompt::save, ""},
        {"   ", FilePrompt::open, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileFilter(c.extensions, c.prompt), c.filter)
            << '"' << c.extensions << "\" " << (c.prompt == FilePrompt::save ? "save" : "open");
}

// A save with the first filter chosen ends in a name that filter shows; any
// other choice saves the name as typed.
TEST(FltkFilter, SavedNamesGetTheChosenFiltersExtension)
{
    // Index 0 is the first filter. With it, a name already ending in a listed extension, in either
    // case, is kept; otherwise the first extension is added, so song.txt becomes song.txt.kx. A
    // trailing dot is reused rather than doubled, dots in folder names don't count, and a path
    // ending in a slash has no name to extend.
    const struct {
        const char* path;
        const char* extensions;
        int filterIndex;
        const char* saved;
    } cases[] = {
        {"/home/u/song", kProgram, 0, "/home/u/song.kx"},
        {"/home/u/song.kx", kProgram, 0, "/home/u/song.kx"},
        {"/home/u/song.KX", kProgram, 0, "/home/u/song.KX"},
        {"/home/u/song.fxp", kProgram, 0, "/home/u/song.fxp"},
        {"/home/u/song.txt", kProgram, 0, "/home/u/song.txt.kx"},
        {"/home/u/my.song.v2", kProgram, 0, "/home/u/my.song.v2.kx"},
        {"/home/u/song.", kProgram, 0, "/home/u/song.kx"},
        {"/home/u/song.kx.bak", kProgram, 0, "/home/u/song.kx.bak.kx"},
        {"/home/u/my.folder/song", kProgram, 0, "/home/u/my.folder/song.kx"},
        {"/home/u/my.folder/", kProgram, 0, "/home/u/my.folder/"},
        {"/home/u/song", kProgram, 1, "/home/u/song"},
        {"/home/u/song", kProgram, 2, "/home/u/song"},
        {"/curves/shape", "csv", 0, "/curves/shape.csv"},
        {"/curves/shape.csv", "csv", 0, "/curves/shape.csv"},
        {"/curves/shape", "", 0, "/curves/shape"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(savedPath(c.path, c.extensions, c.filterIndex), c.saved)
            << c.path << " [" << c.extensions << "] filter " << c.filterIndex;
}

// Two folders of the test's own and a home folder of its own.
class FltkPromptFolders : public ::testing::Test {
protected:
    // HOME already names the home folder by now, but the folder itself is first created here.
    void SetUp() override
    {
        ASSERT_TRUE(dir.ok());
        for (const char* name : {"home", "songs", "curves"})
            std::filesystem::create_directory(dir.file(name));
        ASSERT_TRUE(home.ok);
    }

    // The slash is part of the expected value: a folder taken from a file's path keeps it, while
    // the home folder comes back as HOME spells it.
    std::string folder(const char* name) const { return dir.file(name) + "/"; }

    // Must stay declared before home, whose initializer calls dir.file().
    TempDir dir;
    ScopedEnvironment home{"HOME", dir.file("home").c_str()};
    PromptFolders folders;
};

TEST_F(FltkPromptFolders, PromptsOpenWhereTheLastFileOfTheirKindWasElseAtHome)
{
    EXPECT_EQ(folders.startFolder(kProgram, "", ""), dir.file("home")) << "nothing used yet";

    folders.remember(kProgram, folder("songs") + "loaded.kx");
    EXPECT_EQ(folders.startFolder(kProgram, "", ""), folder("songs"));
    // The doubled space checks that the spacing of a list doesn't make it another kind.
    EXPECT_EQ(folders.startFolder("kx  bgp fxp", folder("curves"), ""), folder("songs"))
        << "the last file wins over the folder the caller kept";
    EXPECT_EQ(folders.startFolder("csv", "", ""), dir.file("home")) << "curves have a folder of their own";

    folders.remember("csv", folder("curves") + "shape.csv");
    EXPECT_EQ(folders.startFolder("csv", "", ""), folder("curves"));
    EXPECT_EQ(folders.startFolder(kProgram, "", ""), folder("songs"));

    folders.remember(kProgram, "no folder");
    EXPECT_EQ(folders.startFolder(kProgram, "", ""), folder("songs")) << "a name without a folder changes nothing";
}

TEST_F(FltkPromptFolders, WithoutALastFileTheCallersFolderOrPathDecides)
{
    EXPECT_EQ(folders.startFolder("csv", folder("curves"), ""), folder("curves"));
    EXPECT_EQ(folders.startFolder("csv", "", folder("curves") + "shape.csv"), folder("curves"));
    // With both given and present, the caller's folder wins over the path's.
    EXPECT_EQ(folders.startFolder("csv", folder("songs"), folder("curves") + "shape.csv"), folder("songs"));
    // A bare file name holds no folder, so home is used.
    EXPECT_EQ(folders.startFolder("csv", "", "shape.csv"), dir.file("home"));
}

// A folder gone since, or a file named as one, is passed over: given a
// folder that is not there, the desktop's chooser opens on recent files.
TEST_F(FltkPromptFolders, FoldersThatAreNotThereArePassedOver)
{
    std::ofstream(dir.file("plain")).put('x');
    folders.remember(kProgram, folder("songs") + "a.kx");
    std::filesystem::remove(dir.file("songs"));
    // Every candidate fails here: the remembered folder was removed, the caller's is a regular
    // file and the path's was never created.
    EXPECT_EQ(folders.startFolder(kProgram, dir.file("plain"), folder("gone") + "a.kx"), dir.file("home"));
    EXPECT_EQ(folders.startFolder(kProgram, "", folder("curves") + "b.kx"), folder("curves"));

    // Now home is missing as well, so the last resort must be some other folder. Which one is left
    // open; it just has to exist.
    ScopedEnvironment noHome("HOME", dir.file("gone").c_str());
    const std::string fallback = folders.startFolder(kProgram, "", "");
    EXPECT_TRUE(std::filesystem::is_directory(fallback)) << fallback;
    EXPECT_NE(fallback, dir.file("gone"));
}

} // namespace
