/*
 * Drives the program's main window through its numbered SWELLAppMain messages and window messages,
 * on a window layer without a screen. The fixture's set-up runs message 1, launch sends message 2
 * with the plug-in factory a case chooses, and the tear-down sends message 3. Window events and
 * the plug-in's OnGUIOpen go into one log, so the cases can check their order. The preferences are
 * worked by scripts queued beforehand, and their effect is read from the program's state, its
 * output and the settings file.
 */
#include "PrefsFixture.h"
#include "ZorbVexor.h"
#include "app_window.h"

#include "IGraphics.h"


namespace {

using namespace SwellDriver;

// Gives the window a view to open, of the main window's size. A plain makeTestPlug has no editor
// and takes the launch down its other path.
IPlugStandalone* makeTestPlugWithEditor()
{
    IPlugStandalone* plug = makeTestPlug();
    plug->AttachGraphics(new IGraphics(plug, kMainWindowWidth, kMainWindowHeight));
    return plug;
}

// The globals are read when the launch calls this factory, not when a case names it.
IPlugStandalone* makeRealPlug() { return MakePlug(gMidiOut, &gState->midiOutputChannel, false); }

// The launch of the program with the headless window layer and no audio
// server; the plug-in's OnGUIOpen joins the layer's log.
class MainWindow : public PrefsTest {
protected:
    // The plug-in's log is emptied after the base set-up, so a case sees nothing from before it.
    // The hook puts OnGUIOpen among the window layer's entries, which lets one comparison cover
    // the order of both.
    void SetUp() override
    {
        PrefsTest::SetUp();
        testLog().clear();
        testPlugHook() = [](PlugCallLog::Kind kind) {
            if (kind == PlugCallLog::Kind::guiOpen)
                log().push_back("OnGUIOpen");
        };
    }
    void TearDown() override
    {
        {
            StdoutCapture quiet;
            // Sent while the hook and the base fixture still stand, since the end of the plug-in
            // calls back into the test's log. A case that has already sent message 3 may reach
            // this too: with nothing launched there is no plug-in left to end.
            SWELLAppMain(3, 0, 0);
        }
        testPlugHook() = {};
        gPlugFactory = nullptr;
        PrefsTest::TearDown();
    }

    // Message 2 (message 1 ran in SetUp); what it printed.
    std::string launch(PlugFactory factory)
    {
        gPlugFactory = factory;
        // Drops what the set-up logged, so that the log begins with the launch.
        log().clear();
        StdoutCapture out;
        EXPECT_EQ(SWELLAppMain(2, 0, 0), 0);
        return out.text();
    }

    // The cast is unchecked: use it only after a launch with one of the test plug-in's factories,
    // never with makeRealPlug.
    TestPlug& plug() { return *static_cast<TestPlug*>(gPluginInstance); }
};

TEST_F(MainWindow, LaunchBuildsTheWindowAroundTheEditor)
{
    launch(makeTestPlugWithEditor);
    ASSERT_NE(gHWND, nullptr);
    // The whole sequence is compared, so an added or moved step fails here. The view opens twice:
    // once while the dialog is initialised, and again after the menu is set, when the first view
    // has been closed. OnGUIOpen follows each opening.
    EXPECT_EQ(log(), (std::vector<std::string>{"SWELL_GetCurrentMenu", "SWELL_LoadMenu(40004)",
                                               "SWELL_CreateDialog(40001)", "created(40001)", "WM_INITDIALOG",
                                               "view opened", "OnGUIOpen", "SetWindowPosition(70, 32)",
                                               "moved(70, 32, 1260 x 835)", "ShowWindow", "shown(40001)", "SetMenu",
                                               "moved(70, 20, 1260 x 860)", "menu(40001)",
                                               "SWELL_SetDefaultModalWindowMenu", "view closed", "view opened",
                                               "OnGUIOpen"}));
    EXPECT_EQ(backend().openViews, 1);
    EXPECT_EQ(gHWND->initDialogResult, 1);
    // The menu bar takes the top 25 of the window's 860, which leaves 835, the height the window
    // had before SetMenu.
    EXPECT_EQ(SWELL_GetClientArea(gHWND), (RECT{0, 25, 1260, 860}));
    EXPECT_EQ(GetMenuItemCount(GetMenu(gHWND)), 2);
    EXPECT_EQ(SWELL_GetDefaultModalWindowMenu(), GetMenu(gHWND));
}

TEST_F(MainWindow, WithoutAnEditorTheWindowStillOpens)
{
    const std::string out = launch(makeTestPlug);
    std::size_t count = 0;
    // Each find starts one character past the last match. The launch tries to open the editor
    // twice, hence two lines.
    for (std::size_t pos = 0; (pos = out.find("couldn't attach gui\n", pos)) != std::string::npos; ++pos)
        ++count;
    EXPECT_EQ(count, 2u) << out;
    EXPECT_TRUE(IsWindowVisible(gHWND));
    EXPECT_EQ(backend().openViews, 0);
}

TEST_F(MainWindow, AboutBox)
{
    launch(makeTestPlug);
    SendMessage(gHWND, WM_COMMAND, kCommandAbout, 0);
    ASSERT_EQ(backend().messageBoxes.size(), 1u);
    const auto& box = backend().messageBoxes[0];
    EXPECT_EQ(box.owner, gHWND);
    EXPECT_EQ(box.title, "ZorbVexor");
    const std::string prefix = "KraxWerke\nBuilt on ";
    ASSERT_EQ(box.text.substr(0, prefix.size()), prefix);
    // Month, day without padding, year, single spaces.
    char month[4] = "";
    int day = 0;
    int year = 0;
    int length = 0;
    const std::string date = box.text.substr(prefix.size());
    // The scan skips runs of blanks, so it alone would accept a padded day. The date rebuilt from
    // its parts shows that: "Dec  4 2026" scans as 4 but is rebuilt with one space. The length
    // from %n, which the result of 3 does not count, rules out anything after the year.
    ASSERT_EQ(std::sscanf(date.c_str(), "%3s %d %d%n", month, &day, &year, &length), 3) << date;
    EXPECT_EQ(date, std::string(month) + " " + std::to_string(day) + " " + std::to_string(year));
    EXPECT_EQ(static_cast<std::size_t>(length), date.size());

    // When the plug-in reports that it has shown its own box, the program adds none: the count
    // stays at the one from before.
    plug().hostShowsAboutBox = true;
    SendMessage(gHWND, WM_COMMAND, kCommandAbout, 0);
    EXPECT_EQ(backend().messageBoxes.size(), 1u);
}

TEST(MainWindowDate, BlanksCollapse)
{
    // The compiler's __DATE__ pads a day below 10 with a blank, so both widths are tried.
    EXPECT_EQ(CollapseBlanks("Dec  4 2026"), "Dec 4 2026");
    EXPECT_EQ(CollapseBlanks("Dec 14 2026"), "Dec 14 2026");
}

TEST_F(MainWindow, PreferencesWriteTheFileOnlyAfterOk)
{
    launch(makeTestPlug);
    // A hand-written spelling that only a rewrite changes.
    std::string text = fileText();
    const std::size_t line = text.find("indev=system");
    ASSERT_NE(line, std::string::npos) << text;
    text.replace(line, std::string("indev=system").size(), "indev = system");
    writeFile(settingsPath(home), std::vector<unsigned char>(text.begin(), text.end()));

    HWND parent = nullptr;
    // Read while the dialog is open, because its handle is of no use once SendMessage returns.
    const auto parentSeen = [&](HWND dialog) { parent = dialog->parent; };
    // The dialog runs to its end inside SendMessage, so its script has to be queued first.
    SwellHeadless::queueScript({run(parentSeen), click(IDCANCEL)});
    {
        StdoutCapture quiet;
        SendMessage(gHWND, WM_COMMAND, kCommandPreferences, 0);
    }
    EXPECT_EQ(parent, gHWND);
    // The number is the button's: 2 for IDCANCEL, 1 for IDOK. The log is not emptied between the
    // two dialogs, but their entries differ.
    EXPECT_NE(std::find(log().begin(), log().end(), "EndDialog(2)"), log().end());
    EXPECT_EQ(fileText(), text);

    SwellHeadless::queueScript({click(IDOK)});
    {
        StdoutCapture quiet;
        SendMessage(gHWND, WM_COMMAND, kCommandPreferences, 0);
    }
    EXPECT_NE(std::find(log().begin(), log().end(), "EndDialog(1)"), log().end());
    // The spaces around the equals sign are gone, which shows that OK wrote the file anew although
    // no setting was changed.
    EXPECT_NE(fileText().find("[audio]\nindev=system\n"), std::string::npos) << fileText();
}

// The settings folder spoilt after start-up (no permissions: tests may run as
// root). OK says so in the start-up's one line, and the choice holds for this
// run; once the folder is back, the next OK writes it.
TEST_F(MainWindow, AnOkThatCannotWriteTheFileSaysSoAndTheChoiceHolds)
{
    launch(makeTestPlug);
    const std::string folder = home.file("Library/Application Support/ZorbVexor");
    const std::string file = settingsPath(home);
    const struct {
        const char* name;
        // True puts a file where the folder belongs; false makes a folder at the settings file's
        // own path, parents included.
        bool folderIsAFile;
        const char* reason;
    } rows[] = {
        {"a regular file in place of the folder", true, "Not a directory"},
        {"a folder in place of the file", false, "not a regular file"},
    };
    int channel = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(folder);
        if (row.folderIsAFile)
            writeFile(folder, {'x'});
        else
            std::filesystem::create_directories(file);
        // A new channel for each row, 1 and then 2, so that a value left from the row before
        // cannot pass for this row's choice.
        ++channel;
        SwellHeadless::queueScript({pick(kMidiInputChannelCombo, channel), click(IDOK)});
        std::string out;
        {
            StdoutCapture capture;
            SendMessage(gHWND, WM_COMMAND, kCommandPreferences, 0);
            out = capture.text();
        }
        const std::string line = "settings file: cannot write " + file + ": " + row.reason + "\n";
        EXPECT_NE(out.find(line), std::string::npos) << out;
        // The first and the last match are the same one, so the line was printed once; the check
        // above has made sure there is one.
        EXPECT_EQ(out.find("settings file:"), out.rfind("settings file:")) << "once:\n" << out;
        EXPECT_EQ(gState->midiInputChannel, channel);
        // A second dialog, cancelled, shows that the choice is offered again from the running
        // state although the file could not take it.
        SwellHeadless::queueScript(
            {run([&](HWND dialog) { EXPECT_EQ(selection(dialog, kMidiInputChannelCombo), channel); }),
             click(IDCANCEL)});
        {
            StdoutCapture quiet;
            SendMessage(gHWND, WM_COMMAND, kCommandPreferences, 0);
        }
        EXPECT_EQ(gState->midiInputChannel, channel);
    }

    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Nothing is picked here: the OK alone must write channel 2, which was chosen while the file
    // could not be written.
    SwellHeadless::queueScript({click(IDOK)});
    {
        StdoutCapture out;
        SendMessage(gHWND, WM_COMMAND, kCommandPreferences, 0);
        EXPECT_EQ(out.text().find("settings file:"), std::string::npos) << out.text();
    }
    EXPECT_NE(fileText().find("inchan=" + std::to_string(channel) + "\n"), std::string::npos) << fileText();
}

TEST_F(MainWindow, QuitAndCloseTakeTheWindowFirst)
{
    for (auto [msg, command] : {std::pair{WM_COMMAND, kCommandQuit}, std::pair{WM_CLOSE, 0}}) {
        SCOPED_TRACE(msg);
        // A quit posted in the first round would otherwise satisfy the check for it in the second.
        SWELL_ResetRunState();
        launch(makeTestPlugWithEditor);
        ASSERT_NE(gHWND, nullptr);
        log().clear();
        // Kept, since gHWND is null afterwards and the old handle is still to be tested.
        HWND window = gHWND;
        SendMessage(window, msg, static_cast<WPARAM>(command), 0);
        EXPECT_EQ(gHWND, nullptr);
        EXPECT_TRUE(SWELL_QuitPosted());
        EXPECT_FALSE(IsWindow(window));
        // Only these three entries matter. The view must close before the window is destroyed, and
        // the quit comes last.
        std::vector<std::string> order;
        for (const auto& entry : log())
            if (entry == "view closed" || entry == "WM_DESTROY" || entry == "SWELL_PostQuitMessage")
                order.push_back(entry);
        EXPECT_EQ(order, (std::vector<std::string>{"view closed", "WM_DESTROY", "SWELL_PostQuitMessage"}));
        EXPECT_EQ(backend().openViews, 0);

        // Emptied so that what follows is the work of message 3 alone: the plug-in outlives its
        // window and is deactivated, then destroyed, only here.
        testLog().clear();
        {
            StdoutCapture quiet;
            EXPECT_EQ(SWELLAppMain(3, 0, 0), 0);
        }
        const auto after = testLog().lifecycle();
        EXPECT_EQ(after, (std::vector<std::string>{"OnActivate(false)", "destroyed"}));
        // A second message 3 must neither fail nor touch the plug-in again.
        EXPECT_EQ(SWELLAppMain(3, 0, 0), 0);
        EXPECT_EQ(testLog().lifecycle(), after);
        // The next round loads again.
        ScopedEnvironment env("HOME", home.path().c_str());
        // Message 3 undid the loading and launch sends only message 2, so message 1 runs here,
        // with HOME set to the test's folder for this call.
        ASSERT_EQ(SWELLAppMain(1, 0, 0), 0);
    }
}

TEST_F(MainWindow, MenuCommandsReachOnlyAnExistingWindow)
{
    // No window exists yet, so the command is accepted and dropped.
    EXPECT_EQ(SWELLAppMain(153, kCommandAbout, 0), 0);
    EXPECT_TRUE(backend().messageBoxes.empty());
    launch(makeTestPlug);
    // The low word, where a command's number stands, is 0 here, so no box may come of it.
    EXPECT_EQ(SWELLAppMain(153, 0x10000, 0), 0);
    EXPECT_TRUE(backend().messageBoxes.empty());
    EXPECT_EQ(SWELLAppMain(153, kCommandAbout, 0), 0);
    EXPECT_EQ(backend().messageBoxes.size(), 1u);
    EXPECT_EQ(MainDlgProc(gHWND, 0x1234, 0, 0), 0);
}

TEST_F(MainWindow, AnApplicationMenuBarIsCopiedUnchanged)
{
    static constexpr MenuItemResource appItems[] = {{"About", 1}, {nullptr, 0}, {"Quit", 2}};
    static constexpr MenuItemResource editItems[] = {{"Copy", 3}};
    static constexpr MenuItemResource barItems[] = {{"App", 0, appItems, std::size(appItems)},
                                             {"Edit", 0, editItems, std::size(editItems)}};
    static const MenuResource bar[] = {{902, barItems}};
    SWELL_RegisterResources({}, bar);
    HMENU given = SWELL_LoadMenu(902);
    // Taken before the launch, so that a change the program made to the given menu itself would
    // show.
    HMENU reference = SWELL_DuplicateMenu(given);
    backend().currentMenu = given;
    launch(makeTestPlug);
    ASSERT_NE(gHWND, nullptr);
    HMENU copy = GetMenu(gHWND);
    EXPECT_NE(copy, given);
    const auto describe = [](HMENU menu) {
        std::string text;
        // A std::function, since the lambda has to call itself for submenus. Depth becomes leading
        // blanks: "App:0" at the top, then " About:1" below it.
        const std::function<void(HMENU, int)> walk = [&](HMENU m, int depth) {
            for (const auto& item : m->items) {
                text += std::string(static_cast<std::size_t>(depth), ' ') + item.text + ":" +
                        std::to_string(item.command) + (item.separator ? " sep" : "") + "\n";
                if (item.submenu)
                    walk(item.submenu, depth + 1);
            }
        };
        walk(menu, 0);
        return text;
    };
    EXPECT_EQ(describe(copy), describe(reference));
    EXPECT_EQ(describe(given), describe(reference));
    EXPECT_EQ(SWELL_GetDefaultModalWindowMenu(), copy);
    // The given menu must outlive the window. It stays the test's own and is destroyed at the end,
    // along with the reference.
    DestroyWindow(gHWND);
    EXPECT_EQ(describe(given), describe(reference));
    DestroyMenu(reference);
    DestroyMenu(given);
}

TEST_F(MainWindow, TheRealPlugIn)
{
    const std::string out = launch(makeRealPlug);
    ASSERT_NE(gPluginInstance, nullptr);
    // The real plug-in may come with or without an editor. Either way the output must agree with
    // what it has, and the window must show.
    if (gPluginInstance->GetGUI()) {
        EXPECT_EQ(out.find("couldn't attach gui"), std::string::npos) << out;
        EXPECT_EQ(backend().openViews, 1);
    } else {
        EXPECT_NE(out.find("couldn't attach gui\ncouldn't attach gui\n"), std::string::npos) << out;
    }
    EXPECT_TRUE(IsWindowVisible(gHWND));
}

} // namespace
