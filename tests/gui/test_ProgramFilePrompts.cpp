#include "MenuWindowRig.h"
#include "XScreen.h"

#include <filesystem>
#include <string>

namespace {

using namespace menu_window;

enum class Chooser { desktop, fltk };

// The load and save buttons' prompts as a user meets them: they open in
// the home folder, then where the last program file, loaded or saved, was;
// a bare name is saved with the program extension. On the desktop's recent
// files a bare name would be refused and the prompt would stay open.
class ProgramFilePrompts : public MenuWindowTest, public ::testing::WithParamInterface<Chooser> {
protected:
    void SetUp() override
    {
        MenuWindowTest::SetUp();
        if (GetParam() == Chooser::fltk)
            useFltkChooser();
    }

    // FLTK reads in its own settings whether to use the desktop's dialog.
    void useFltkChooser()
    {
        std::filesystem::create_directories(home.file(".fltk/fltk.org"));
        const std::string text = "; FLTK preferences file format 1.0\n; vendor: fltk.org\n; application: fltk\n\n"
                                 "[.]\n\n[./options]\n\nFNFCUsesGTK:0\n";
        writeFile(home.file(".fltk/fltk.org/fltk.prefs"), std::vector<unsigned char>(text.begin(), text.end()));
    }

    // Opens a bar button's prompt, types into its name field, which has the
    // focus, and confirms; the prompt must close. FLTK's chooser completes
    // a typed name from the files it lists: to keep the name as typed,
    // Delete drops the completion.
    void answer(int button, const std::string& title, const std::string& typed, bool asTyped = false)
    {
        clickAt(bar(button).GetRECT());
        std::vector<FoundWindow> dialogs;
        ASSERT_TRUE(JackTest::waitFor([&] { return !(dialogs = windowsTitled(title)).empty(); }, kCeiling))
            << "no " << title << " prompt";
        // Keys go to the window under the pointer; typed before the prompt
        // is drawn, the first keys may be lost.
        ASSERT_TRUE(xscreen::drawn(dialogs.front().id)) << "the prompt was not drawn";
        const WindowGeometry& dialog = dialogs.front().geometry;
        ASSERT_TRUE(movePointer(dialog.x + dialog.w / 2, dialog.y + dialog.h / 2));
        ASSERT_TRUE(xdotool({"type", "--delay", "20", typed}));
        if (asTyped) {
            ASSERT_TRUE(xdotool({"key", "Delete"}));
        }
        ASSERT_TRUE(xdotool({"key", "Return"}));
        ASSERT_TRUE(JackTest::waitFor([&] { return windowsTitled(title).empty(); }, kCeiling))
            << "the " << title << " prompt did not take \"" << typed << '"';
        rest();
    }

    static constexpr int kLoadButton = -2;
    static constexpr int kSaveButton = -1;
};

TEST_P(ProgramFilePrompts, TheFirstSaveOpensAtHomeAndGivesABareNameTheExtension)
{
    start();
    ASSERT_NO_FATAL_FAILURE(answer(kSaveButton, "Save", "Bare"));
    const std::string saved = home.file("Bare.kx");
    EXPECT_TRUE(JackTest::waitFor([&] { return std::filesystem::exists(saved); }, kCeiling)) << saved;
    EXPECT_FALSE(std::filesystem::exists(home.file("Bare")));
    rest();
    expectCleanExit(*app);
}

TEST_P(ProgramFilePrompts, ASaveOpensWhereTheLoadedFileWas)
{
    const std::string songs = home.file("songs");
    std::filesystem::create_directories(songs);
    const std::vector<unsigned char> text{'k', 'e', 'p', 't'};
    writeFile(songs + "/Loaded.kx", text);
    start();

    // The desktop's prompt takes a path once its first key is '/'; FLTK's
    // name field holds the folder it opened in, the home folder.
    const bool desktop = GetParam() == Chooser::desktop;
    ASSERT_NO_FATAL_FAILURE(answer(kLoadButton, "Open", desktop ? songs + "/Loaded.kx" : "songs/Loaded.kx"));
    ASSERT_NO_FATAL_FAILURE(answer(kSaveButton, "Save", "Next"));
    EXPECT_TRUE(JackTest::waitFor([&] { return std::filesystem::exists(songs + "/Next.kx"); }, kCeiling))
        << "the save did not open where the loaded file was";
    EXPECT_FALSE(std::filesystem::exists(home.file("Next.kx")));
    EXPECT_EQ(readFile(songs + "/Loaded.kx"), text);
    rest();
    expectCleanExit(*app);
}

// The prompt asks about the name as typed; the name the extension was added
// to is asked about before it replaces a file: Escape keeps the file (the
// question's Cancel), Return replaces it.
TEST_P(ProgramFilePrompts, ABareNameIsAskedAboutBeforeItsExtendedNameIsReplaced)
{
    const std::string existing = home.file("Bare.kx");
    const std::vector<unsigned char> kept{'k', 'e', 'p', 't'};
    writeFile(existing, kept);
    start();

    for (const char* answerKey : {"Escape", "Return"}) {
        SCOPED_TRACE(answerKey);
        const std::set<unsigned long> before = shownWindows();
        ASSERT_NO_FATAL_FAILURE(answer(kSaveButton, "Save", "Bare", true));
        std::optional<OverWindow> question;
        ASSERT_TRUE(JackTest::waitFor(
            [&] {
                for (const OverWindow& window : mappedTopWindows(false))
                    if (!before.count(window.id))
                        question = window;
                return question.has_value();
            },
            kCeiling))
            << "no question whether to replace " << existing;
        // Also after the Escape, as the save button's prompt opened again
        // once its handler had returned.
        EXPECT_EQ(readFile(existing), kept) << "replaced before the answer";
        ASSERT_TRUE(xscreen::drawn(std::to_string(question->id))) << "the question was not drawn";
        ASSERT_TRUE(movePointer(question->x + question->w / 2, question->y + question->h / 2));
        ASSERT_TRUE(xdotool({"key", answerKey}));
        ASSERT_TRUE(JackTest::waitFor([&] { return !shownWindows().count(question->id); }, kCeiling))
            << "the question stayed";
        rest();
    }
    EXPECT_TRUE(JackTest::waitFor([&] { return readFile(existing) != kept; }, kCeiling))
        << "Replace did not write " << existing;
    EXPECT_FALSE(std::filesystem::exists(home.file("Bare")));
    expectCleanExit(*app);
}

INSTANTIATE_TEST_SUITE_P(Choosers, ProgramFilePrompts, ::testing::Values(Chooser::desktop, Chooser::fltk),
                         [](const ::testing::TestParamInfo<Chooser>& info) {
                             return std::string(info.param == Chooser::desktop ? "Desktop" : "Fltk");
                         });

} // namespace
