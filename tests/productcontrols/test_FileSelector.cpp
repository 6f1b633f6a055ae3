// The program file selectors: load and save, backups, the remembered folder.

#include "ParameterTags.h"
#include "ProductControlsFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

using namespace pc;

namespace {

constexpr int kTag = Kraxwerke::Synth::kOscVolume1;
constexpr int kLoadX = 800, kSaveX = 860, kY = 40;

// A sorted set, so two listings compare equal whatever order the directory returns its entries in.
std::set<std::string> namesIn(const std::string& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// A pixel that is opaque in both frames and differs between them.
std::optional<std::pair<int, int>> distinguishingPixel(const IBitmap& b)
{
    for (int y = 0; y < b.FrameHeight(); ++y)
        for (int x = 0; x < b.W; ++x) {
            const lice::Color one = b.mPicture.surface()->pixel(x, y);
            // The second frame lies directly below the first in the same picture, hence the offset
            // of one frame height.
            const lice::Color two = b.mPicture.surface()->pixel(x, b.FrameHeight() + y);
            // Only opaque pixels will do: they reach the screen unblended, so the screen can be
            // compared with the picture directly.
            if (one.a == 255 && two.a == 255 && (one.r != two.r || one.g != two.g || one.b != two.b))
                return std::make_pair(x, y);
        }
    return std::nullopt;
}

} // namespace

class KxFileSelector : public PlugSuite {
protected:
    // The base class is set up first because loading and attaching need its editor. The selectors
    // get pointers to the pictures, which are members so that they last as long as the test
    // object.
    void SetUp() override
    {
        PlugSuite::SetUp();
        ASSERT_TRUE(dir.ok());
        loadPicture = load("buttons/load_on_off_48x40.png", 2);
        savePicture = load("buttons/save_on_off_48x40.png", 2);
        loader = attach(new IKxFileSelector(&plug(), IRECT(kLoadX, kY, &loadPicture), -1, &loadPicture, kFileOpen));
        saver = attach(new IKxFileSelector(&plug(), IRECT(kSaveX, kY, &savePicture), -1, &savePicture, kFileSave));
    }
    void save(const std::string& path)
    {
        // The answer must be scripted first, since the click opens the prompt and takes it at
        // once.
        platform().chooseFile(path);
        click(g(), kSaveX + 5, kY + 5);
    }
    void loadFrom(const std::string& path)
    {
        platform().chooseFile(path);
        click(g(), kLoadX + 5, kY + 5);
    }

    TempDir dir;
    IBitmap loadPicture, savePicture;
    IKxFileSelector* loader = nullptr;
    IKxFileSelector* saver = nullptr;
};

TEST_F(KxFileSelector, SavesAndLoadsBothForms)
{
    plug().SetParameterFromGUI(kTag, 0.3);
    // Names ending in ".fxp" or ".fxp.kx" give the preset form, the others text. The ending is
    // matched by case, so "B.FXP" is written as text.
    const struct {
        const char* name;
        bool preset;
    } rows[] = {{"a.fxp", true}, {"b.fxp.kx", true}, {"B.FXP", false}, {"c.kx", false}};
    for (const auto& row : rows) {
        const std::string path = dir.file(row.name);
        save(path);
        const std::string bytes = readText(path);
        if (row.preset) {
            EXPECT_EQ(bytes.size(), 10620u) << row.name;
            // "CcnK" is the mark that opens a VST preset file.
            EXPECT_EQ(bytes.substr(0, 4), "CcnK") << row.name;
        } else {
            EXPECT_NE(bytes.find(" = "), std::string::npos) << row.name;
            EXPECT_NE(bytes.substr(0, 4), "CcnK") << row.name;
        }
    }
    for (const auto& row : rows) {
        // Moves the parameter away before each load, so that 0.3 can only have come from the file.
        plug().SetParameterFromGUI(kTag, 0.7);
        loadFrom(dir.file(row.name));
        EXPECT_NEAR(param(kTag), 0.3, 1e-9) << row.name;
    }
    EXPECT_TRUE(platform().unscripted().empty());
}

TEST_F(KxFileSelector, SavingOverAFileBacksItUpFirst)
{
    for (const char* name : {"a.kx", "a.fxp"}) {
        const std::string path = dir.file(name);
        save(path);
        const std::string first = readText(path);
        const std::set<std::string> before = namesIn(dir.path());
        // Changes the program between the two saves, so the new file differs from the first and
        // the backup can be told from it.
        plug().SetParameterFromGUI(kTag, 0.1);
        save(path);
        const std::set<std::string> after = namesIn(dir.path());
        // Compared with the count before, because in the second round the folder already holds
        // "a.kx" and its backup.
        ASSERT_EQ(after.size(), before.size() + 1) << name;
        for (const std::string& n : after)
            if (!before.count(n)) {
                // For "a.kx" the backup must start with "a_" and end in ".kx"; what stands between
                // is left open.
                const std::string stem = std::filesystem::path(name).stem().string() + "_";
                const std::string extension = std::filesystem::path(name).extension().string();
                EXPECT_EQ(n.substr(0, stem.size()), stem) << n;
                EXPECT_EQ(n.substr(n.size() - extension.size()), extension) << n;
                EXPECT_EQ(readText(dir.file(n)), first) << n;
            }
    }
}

TEST_F(KxFileSelector, ThePromptStartsInTheLastFolder)
{
    // The file does not exist, yet its folder is remembered: the third prompt below starts there.
    loadFrom(dir.file("missing.kx"));
    save(dir.file("p.kx"));
    loadFrom(dir.file("p.kx"));
    const auto prompts = platform().calls(HeadlessPlatform::CallKind::File);
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].action, kFileOpen);
    EXPECT_EQ(prompts[0].folder, "");
    EXPECT_EQ(prompts[0].extensions, "kx bgp fxp");
    EXPECT_EQ(prompts[1].action, kFileSave);
    // Still empty although the loader has a folder by now, because each selector remembers its
    // own.
    EXPECT_EQ(prompts[1].folder, "");
    EXPECT_EQ(prompts[2].folder, dir.path() + "/");
    EXPECT_EQ(loader->rememberedFolder(), dir.path() + "/");

    // Each folder is handed to the next prompt.
    const struct {
        const char* path;
        const char* folder;
    } rows[] = {{"dir\\sub\\p.kx", "dir\\sub\\"}, {"/a/b/p.kx", "/a/b/"}, {"p.kx", ""}};
    // The folder keeps its closing separator, either slash or backslash. A bare "p.kx" has none
    // and must replace the folder of the row before with an empty one.
    for (const auto& row : rows) {
        EXPECT_EQ(IKxFileSelector::folderOf(row.path), row.folder);
        platform().clearLog();
        loadFrom(row.path);
        // The second prompt only has to open so that its starting folder is logged; it is
        // cancelled to leave nothing else changed.
        platform().cancelFile();
        click(g(), kLoadX + 5, kY + 5);
        const auto next = platform().calls(HeadlessPlatform::CallKind::File);
        ASSERT_EQ(next.size(), 2u);
        EXPECT_EQ(next[1].folder, row.folder) << row.path;
    }
}

TEST_F(KxFileSelector, ACancelChangesNothing)
{
    save(dir.file("p.kx"));
    plug().SetParameterFromGUI(kTag, 0.6);
    const std::set<std::string> files = namesIn(dir.path());
    for (IKxFileSelector* selector : {loader, saver}) {
        platform().cancelFile();
        click(g(), selector->GetRECT().L + 5, kY + 5);
        EXPECT_EQ(param(kTag), 0.6);
        // Only the saver has completed a prompt, so its folder must survive the cancel while the
        // loader's stays empty.
        EXPECT_EQ(selector->rememberedFolder(), selector == saver ? dir.path() + "/" : "");
    }
    EXPECT_EQ(namesIn(dir.path()), files);
}

TEST_F(KxFileSelector, ShowsItsSecondFrameWhileThePromptIsOpen)
{
    const auto probe = distinguishingPixel(loadPicture);
    ASSERT_TRUE(probe);
    const auto [px, py] = *probe;
    // Reads the editor's surface anew at each call, so it serves during the prompt as well as
    // after it.
    auto shown = [&] { return g().GetSurface().pixel(kLoadX + px, kY + py); };
    const lice::Color first = loadPicture.mPicture.surface()->pixel(px, py);
    const lice::Color second = loadPicture.mPicture.surface()->pixel(px, loadPicture.FrameHeight() + py);
    std::optional<lice::Color> during;
    // Runs inside the click, while the prompt is open. It captures locals by reference and is
    // therefore removed again before the test ends.
    platform().onModal = [&](IGraphics&) { during = shown(); };
    platform().cancelFile();
    click(g(), kLoadX + 5, kY + 5);
    platform().onModal = nullptr;
    // Stays empty if the callback never ran, in which case there is no colour to compare.
    ASSERT_TRUE(during);
    EXPECT_EQ(*during, second);
    // The first frame is back on the screen only once the editor has redrawn.
    g().tick();
    EXPECT_EQ(shown(), first);
}
