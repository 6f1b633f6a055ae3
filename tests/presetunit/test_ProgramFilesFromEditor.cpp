/*
 * Saves and loads programs through the program bar's buttons and checks what comes back, what is
 * left in the folder and how the file prompts were opened. Each test has its own editor and
 * temporary folder. The path or the cancellation is queued on the platform first, and the click on
 * the button then uses it up. Parameter 4 stands for the whole program: it is changed between save
 * and load so that a load that did nothing would show.
 */
#include "EditorRig.h"
#include "TempDir.h"
#include "UiPresetMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using Access = ZorbVexorTestAccess;

namespace {

// The plug-in with its editor, a folder for its files, and the program bar's
// load and save buttons clicked with scripted file prompts.
class ProgramFilesFromEditor : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.ok()); }

    ZorbVexor& plug() { return rig.plug(); }
    HeadlessPlatform& platform() { return rig.platform(); }
    Kraxwerke::IKxPresetMenu& menu() { return *Access::presetMenu(plug()); }
    // Load and save are attached directly before the menu, in this order, so their indices follow
    // from the menu's.
    IControl& loadButton() { return *rig.graphics().GetControl(rig.indexOf(&menu()) - 2); }
    IControl& saveButton() { return *rig.graphics().GetControl(rig.indexOf(&menu()) - 1); }

    void save(const std::string& path)
    {
        platform().chooseFile(path);
        rig.clickCentre(saveButton());
    }
    void load(const std::string& path)
    {
        platform().chooseFile(path);
        rig.clickCentre(loadButton());
    }
    double param4() { return plug().GetParam(4)->GetNormalized(); }
    void changeParam4() { plug().SetParameterFromGUI(4, param4() > 0.5 ? 0.1 : 0.9); }

    // Files in the folder other than the one named.
    std::vector<std::string> othersThan(const std::string& name)
    {
        // The order of the entries is up to the file system, so compare the list only when it
        // holds at most one name.
        std::vector<std::string> others;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename() != name)
                others.push_back(entry.path().filename().string());
        return others;
    }

    EditorRig rig;
    TempDir dir;
};

} // namespace

TEST_F(ProgramFilesFromEditor, SavedProgramComesBack)
{
    for (const char* name : {"p.fxp", "p.kx"}) {
        SCOPED_TRACE(name);
        const double saved = param4();
        save(dir.file(name));
        ASSERT_TRUE(std::filesystem::exists(dir.file(name)));
        changeParam4();
        ASSERT_NE(param4(), saved);
        load(dir.file(name));
        // A program text file keeps the value to its written precision.
        EXPECT_NEAR(param4(), saved, std::string(name) == "p.fxp" ? 0.0 : 1e-6);
    }
    EXPECT_TRUE(platform().unscripted().empty());
}

TEST_F(ProgramFilesFromEditor, SecondSaveLeavesOneBackup)
{
    // No file exists yet, so the first save has nothing to back up.
    save(dir.file("p.kx"));
    EXPECT_TRUE(othersThan("p.kx").empty());
    changeParam4();
    save(dir.file("p.kx"));
    const std::vector<std::string> others = othersThan("p.kx");
    ASSERT_EQ(others.size(), 1u);
    // rfind with start 0 matches only at the beginning, so the backup's name has to start with
    // "p_" and end in ".kx", with whatever marks it in between.
    EXPECT_EQ(others[0].rfind("p_", 0), 0u) << others[0];
    EXPECT_EQ(others[0].substr(others[0].size() - 3), ".kx") << others[0];
}

TEST_F(ProgramFilesFromEditor, LoadedPresetNameReachesTheFieldAtTheNextTick)
{
    menu().TextFromTextEntry("Loaded");
    save(dir.file("named.fxp"));
    menu().TextFromTextEntry("Other");
    rig.graphics().tick();
    // Makes sure the new name is in place, so that "Loaded" can afterwards come only from the
    // file.
    ASSERT_EQ(menu().GetDisplayText(), "01: Other");

    load(dir.file("named.fxp"));
    rig.graphics().tick();
    EXPECT_EQ(menu().GetDisplayText(), "01: Loaded");
}

TEST_F(ProgramFilesFromEditor, SecondPromptOpensInTheFolderOfTheFirst)
{
    save(dir.file("p.kx"));
    save(dir.file("q.kx"));
    load(dir.file("p.kx"));
    load(dir.file("q.kx"));
    const auto prompts = platform().calls(HeadlessPlatform::CallKind::File);
    ASSERT_EQ(prompts.size(), 4u);
    // Saving and opening remember their folders apart: the third prompt is the first to open a
    // file and does not get the folder the two saves used. A remembered folder ends in a slash.
    const struct {
        EFileAction action;
        std::string folder;
    } expected[] = {{kFileSave, ""}, {kFileSave, dir.path() + "/"}, {kFileOpen, ""}, {kFileOpen, dir.path() + "/"}};
    for (std::size_t i = 0; i < prompts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(prompts[i].action, expected[i].action);
        EXPECT_EQ(prompts[i].folder, expected[i].folder);
        EXPECT_EQ(prompts[i].extensions, "kx bgp fxp");
    }
}

TEST_F(ProgramFilesFromEditor, CancelledPromptChangesNothing)
{
    save(dir.file("p.kx"));
    const std::string saved = readText(dir.file("p.kx"));
    changeParam4();
    // Differs from the value in the file, so a load that went ahead in spite of the cancellation
    // would be noticed.
    const double edited = param4();
    platform().cancelFile();
    rig.clickCentre(loadButton());
    EXPECT_EQ(param4(), edited);
    platform().cancelFile();
    rig.clickCentre(saveButton());
    EXPECT_EQ(readText(dir.file("p.kx")), saved);
    EXPECT_TRUE(othersThan("p.kx").empty());
    EXPECT_TRUE(platform().unscripted().empty());
    // Both cancellations were used up, so each click really opened its prompt.
    EXPECT_EQ(platform().pendingAnswers(), 0);
}
