#include "AbsentMidiPort.h"
#include "PrefsAfterLossFixture.h"
#include "app_jack_clients.h"

#include <optional>
#include <string>

namespace {

using namespace SwellDriver;

constexpr char kOffLine[] = "MIDI input: off";

const char* buttonName(int button)
{
    return button == IDOK ? "OK" : button == IDCANCEL ? "Cancel" : "Apply";
}

std::string settingsNaming(const std::string& port)
{
    return "[audio]\nindev=system\noutdev=system\n[midi]\nindev=" + port + "\n";
}

// Until the program's MIDI input has heard that the keyboard's client left.
bool midiInputLeft()
{
    return JackTest::waitFor([] { return JackDeviceLeft(WatchedDevice::midiInput); }, JackTest::kGuardTime);
}

// The keyboard the file names is off when the program starts: the file keeps
// its name, the start says once that it is missing, and the preferences show
// it chosen. Once the keyboard runs, Apply, OK or Cancel connect it.
TEST_F(PrefsAfterLoss, AKeyboardAbsentAtTheStartStaysChosenAndConnectsOnceBack)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    for (const int button : {IDOK, static_cast<int>(kApplyButton), IDCANCEL}) {
        SCOPED_TRACE(buttonName(button));
        const std::string client = JackTest::uniqueName("zv-late-keys");
        const std::string port = client + ":keys";
        writeSettings(home, settingsNaming(port));
        ASSERT_EQ(load(), 0);
        gPlugFactory = makeTestPlug;
        std::string said;
        {
            StdoutCapture out;
            ASSERT_EQ(SWELLAppMain(2, 0, 0), 0);
            said = out.text();
        }
        ASSERT_TRUE(server->waitUntilPlaying());
        EXPECT_NE(fileText().find("[midi]\nindev=" + port + "\n"), std::string::npos) << fileText();
        EXPECT_EQ(said.find(kOffLine), std::string::npos) << said;

        std::optional<JackTest::HeldClient> keyboard;
        std::string shown;
        bool connectedByApply = false;
        SwellHeadless::Script script{run([&](HWND dialog) {
            shown = selectedText(dialog, kMidiInputCombo);
            keyboard.emplace(JackTest::HeldClient::midiOutput("=" + client, "keys", server->name()));
        })};
        // Apply's connection is looked at before the Cancel that closes the
        // dialog, which would make it too.
        if (button == kApplyButton)
            script.insert(script.end(), {click(kApplyButton),
                                         run([&](HWND) { connectedByApply = connectionsReach(port, 1); }), close()});
        else
            script.push_back(click(button));
        said += preferences(std::move(script));
        ASSERT_TRUE(keyboard && keyboard->ok());
        ASSERT_EQ(keyboard->name(), port);
        EXPECT_EQ(shown, port + " (absent)") << said;
        EXPECT_TRUE(saidAbsentOnce(said, "input", port, settingsPath(home)));
        if (button == kApplyButton) {
            EXPECT_TRUE(connectedByApply) << said;
        }
        EXPECT_TRUE(connectionsReach(port, 1)) << said;
        EXPECT_EQ(gOpenMidiInput, port) << said;
        EXPECT_STREQ(gState->midiInputDevice, port.c_str());
        EXPECT_NE(fileText().find("[midi]\nindev=" + port + "\n"), std::string::npos) << fileText();
        quitQuietly();
    }
}

// The keyboard leaves while the preferences show it: OK saves its name, not
// "off", and once it is back OK connects it, also after an Apply made while
// it was gone.
TEST_F(PrefsAfterLoss, AKeyboardThatLeavesWhileShownStaysChosen)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    const struct {
        const char* name;
        bool applyWhileGone;
        bool backForOk;
    } rows[] = {{"OK while gone", false, false}, {"Apply while gone, OK once back", true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string stem = "=" + JackTest::uniqueName("zv-leaving-keys");
        std::optional<JackTest::HeldClient> keyboard(JackTest::HeldClient::midiOutput(stem, "keys", server->name()));
        ASSERT_TRUE(keyboard->ok());
        const std::string port = keyboard->name();
        ASSERT_NO_FATAL_FAILURE(launchConnectedTo(settingsNaming(port), port));

        std::string shown;
        SwellHeadless::Script script{run([&](HWND dialog) {
            shown = selectedText(dialog, kMidiInputCombo);
            keyboard.reset();
            ASSERT_TRUE(connectionsReach(port, -1));
            ASSERT_TRUE(midiInputLeft());
        })};
        if (row.applyWhileGone)
            script.push_back(click(kApplyButton));
        if (row.backForOk)
            script.push_back(run([&](HWND) {
                keyboard.emplace(JackTest::HeldClient::midiOutput(stem, "keys", server->name()));
                ASSERT_EQ(keyboard->name(), port);
            }));
        script.push_back(click(IDOK));
        const std::string printed = preferences(std::move(script));
        EXPECT_EQ(shown, port);
        EXPECT_STREQ(gState->midiInputDevice, port.c_str()) << printed;
        EXPECT_NE(fileText().find("[midi]\nindev=" + port + "\n"), std::string::npos) << fileText();
        if (row.backForOk) {
            EXPECT_TRUE(connectionsReach(port, 1)) << printed;
            EXPECT_EQ(gOpenMidiInput, port) << printed;
        }
        quitQuietly();
    }
}

// Cancel on a stalled server returns once it answers, after the dialog has
// gone; with the keyboard gone meanwhile, that return writes nothing into
// the settings file.
TEST_F(PrefsAfterLoss, ACancelEndingAfterTheDialogWritesNoFile)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    std::optional<JackTest::HeldClient> keyboard(
        JackTest::HeldClient::midiOutput("zv-cancelled-keys", "keys", server->name()));
    ASSERT_TRUE(keyboard->ok());
    const std::string port = keyboard->name();
    ASSERT_NO_FATAL_FAILURE(launchConnectedTo(settingsNaming(port), port));
    keyboard.reset();
    ASSERT_TRUE(connectionsReach(port, -1));
    ASSERT_TRUE(midiInputLeft());
    const std::string before = fileText();

    const std::string printed = preferences({pauseTheServer(), click(IDCANCEL)});
    // The dialog is gone; Cancel's return waits for the server.
    ASSERT_TRUE(ServerCallPending()) << printed;
    resumeTheServer();
    ASSERT_TRUE(JackTest::waitFor([] { return !ServerCallPending(); }, JackTest::kGuardTime));
    EXPECT_EQ(fileText(), before);
    EXPECT_STREQ(gState->midiInputDevice, port.c_str());
}

} // namespace
