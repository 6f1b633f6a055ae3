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

// A CTest entry of its own: no entry outlasts its timeout on a loaded machine.
class PrefsAfterLossAbsentMidi : public PrefsAfterLoss {
protected:
    // The program launched with the keyboard the settings name connected,
    // and the keyboard gone since, as the program knows; its port.
    std::string launchWithAKeyboardThatLeft(const std::string& stem)
    {
        std::optional<JackTest::HeldClient> keyboard(JackTest::HeldClient::midiOutput(stem, "keys", server->name()));
        EXPECT_TRUE(keyboard->ok());
        const std::string port = keyboard->name();
        launchConnectedTo(settingsNaming(port), port);
        keyboard.reset();
        EXPECT_TRUE(connectionsReach(port, -1));
        EXPECT_TRUE(midiInputLeft());
        return port;
    }
};

// A MIDI port the program connects to: a keyboard for the input, a
// synthesizer for the output.
struct MidiSide {
    const char* direction;
    const char* key;
    int combo;
    const char* virtualChoice;
    JackTest::HeldClient (*device)(const std::string& stem, const std::string& server);
    char* (*recorded)();
    const std::string* open;
};

const MidiSide kMidiSides[] = {
    {"input", "indev", kMidiInputCombo, "virtual input",
     [](const std::string& stem, const std::string& server) {
         return JackTest::HeldClient::midiOutput(stem, "keys", server);
     },
     [] { return gState->midiInputDevice; }, &gOpenMidiInput},
    {"output", "outdev", kMidiOutputCombo, "virtual output",
     [](const std::string& stem, const std::string& server) {
         return JackTest::HeldClient::midiInput(stem, "synth", server);
     },
     [] { return gState->midiOutputDevice; }, &gOpenMidiOutput},
};

std::string settingsNaming(const MidiSide& side, const std::string& port)
{
    return "[audio]\nindev=system\noutdev=system\n[midi]\n" + std::string(side.key) + "=" + port + "\n";
}

std::string fileLine(const MidiSide& side, const std::string& port)
{
    return std::string(side.key) + "=" + port + "\n";
}

// The port the file names is absent when the program starts: the file keeps
// its name, the start says once that it is missing, and the preferences show
// it chosen. Once the port runs, Apply, OK or Cancel connect it.
TEST_F(PrefsAfterLossAbsentMidi, AMidiPortAbsentAtTheStartStaysChosenAndConnectsOnceBack)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    for (const MidiSide& side : kMidiSides)
        for (const int button : {IDOK, static_cast<int>(kApplyButton), IDCANCEL}) {
            SCOPED_TRACE(std::string(side.direction) + ", " + buttonName(button));
            const std::string client = JackTest::uniqueName("zv-late-port");
            const std::string portName = side.combo == kMidiInputCombo ? "keys" : "synth";
            const std::string port = client + ":" + portName;
            writeSettings(home, settingsNaming(side, port));
            ASSERT_EQ(load(), 0);
            gPlugFactory = makeTestPlug;
            std::string said;
            {
                StdoutCapture out;
                ASSERT_EQ(SWELLAppMain(2, 0, 0), 0);
                said = out.text();
            }
            ASSERT_TRUE(server->waitUntilPlaying());
            EXPECT_NE(fileText().find(fileLine(side, port)), std::string::npos) << fileText();
            if (side.combo == kMidiInputCombo) {
                EXPECT_EQ(said.find(kOffLine), std::string::npos) << said;
            }

            std::optional<JackTest::HeldClient> device;
            std::string shown;
            bool connectedByApply = false;
            SwellHeadless::Script script{run([&](HWND dialog) {
                shown = selectedText(dialog, side.combo);
                device.emplace(side.device("=" + client, server->name()));
            })};
            // Apply's connection is looked at before the Cancel that closes
            // the dialog, which would make it too.
            if (button == kApplyButton)
                script.insert(script.end(), {click(kApplyButton),
                                             run([&](HWND) { connectedByApply = connectionsReach(port, 1); }), close()});
            else
                script.push_back(click(button));
            said += preferences(std::move(script));
            ASSERT_TRUE(device && device->ok());
            ASSERT_EQ(device->name(), port);
            EXPECT_EQ(shown, port + " (absent)") << said;
            EXPECT_TRUE(saidAbsentOnce(said, side.direction, port, settingsPath(home)));
            if (button == kApplyButton) {
                EXPECT_TRUE(connectedByApply) << said;
            }
            EXPECT_TRUE(connectionsReach(port, 1)) << said;
            EXPECT_EQ(*side.open, port) << said;
            EXPECT_STREQ(side.recorded(), port.c_str());
            EXPECT_NE(fileText().find(fileLine(side, port)), std::string::npos) << fileText();
            quitQuietly();
        }
}

// The absent item stands for the stored port whatever is picked in between:
// picked away and back, OK saves the port's name, not the item's text, the
// next dialog shows it as itself once it runs, and it connects.
TEST_F(PrefsAfterLossAbsentMidi, TheAbsentItemPickedAwayAndBackStandsForThePort)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    for (const MidiSide& side : kMidiSides) {
        SCOPED_TRACE(side.direction);
        const std::string client = JackTest::uniqueName("zv-away-port");
        const std::string port = client + (side.combo == kMidiInputCombo ? ":keys" : ":synth");
        const std::string absent = port + " (absent)";
        ASSERT_NO_FATAL_FAILURE(launchWithWindow(settingsNaming(side, port)));
        std::vector<std::string> shown;
        const auto look = [&](HWND dialog) { shown.push_back(selectedText(dialog, side.combo)); };
        std::string said = preferences({run(look), pickNamed(side.combo, side.virtualChoice), run(look),
                                        pickNamed(side.combo, absent), run(look), click(IDOK)});
        EXPECT_EQ(shown, (std::vector<std::string>{absent, side.virtualChoice, absent})) << said;
        EXPECT_STREQ(side.recorded(), port.c_str()) << said;
        EXPECT_NE(fileText().find(fileLine(side, port)), std::string::npos) << fileText();

        const JackTest::HeldClient device = side.device("=" + client, server->name());
        ASSERT_EQ(device.name(), port);
        shown.clear();
        said += preferences({run(look), click(IDOK)});
        EXPECT_EQ(shown, std::vector<std::string>{port}) << said;
        EXPECT_TRUE(connectionsReach(port, 1)) << said;
        EXPECT_EQ(*side.open, port) << said;
        EXPECT_NE(fileText().find(fileLine(side, port)), std::string::npos) << fileText();
        quitQuietly();
    }
}

// While the server does not answer, the dialog shows the absent port as
// chosen: after a pick taken back during a late Apply, and a Cancel that has
// nothing to take back says nothing of a change.
TEST_F(PrefsAfterLossAbsentMidi, WhileTheServerDoesNotAnswerTheAbsentPortStaysShown)
{
    const std::string port = JackTest::uniqueName("zv-nowhere") + ":keys";
    ASSERT_NO_FATAL_FAILURE(launchWithWindow(settingsNaming(port)));
    std::string shown;
    std::string printed = preferences({run([this](HWND) { server->signal(SIGSTOP); }), click(kApplyButton),
                                       pick(kMidiInputCombo, 1), run([&](HWND dialog) {
                                           shown = selectedText(dialog, kMidiInputCombo);
                                           resumeTheServer();
                                       }),
                                       close()});
    EXPECT_EQ(occurrences(printed, "audio server does not answer: nothing was changed\n"), 1u) << printed;
    EXPECT_EQ(shown, port + " (absent)") << printed;

    printed = preferences({pauseTheServer(), close()});
    resumeTheServer();
    EXPECT_EQ(printed.find("the change"), std::string::npos) << printed;
    EXPECT_STREQ(gState->midiInputDevice, port.c_str());
}

// A keyboard that left is one absence: said once as it leaves, and not
// again as not found when a Cancel looks for it while it is gone.
TEST_F(PrefsAfterLossAbsentMidi, AKeyboardThatLeftIsSaidOnceForItsAbsence)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    std::string port;
    ASSERT_NO_FATAL_FAILURE(port = launchWithAKeyboardThatLeft("zv-once-keys"));
    std::string said;
    ASSERT_TRUE(tickUntilSaid(midiLeftLine(port), said));
    said += preferences({close()});
    EXPECT_EQ(absentPortLines(said, "input", port), std::vector<std::string>{}) << said;
    EXPECT_EQ(occurrences(said, midiLeftLine(port)), 1u) << said;
    EXPECT_STREQ(gState->midiInputDevice, port.c_str());
}

// The keyboard leaves while the preferences show it: OK saves its name, not
// "off", and once it is back OK connects it, also after an Apply made while
// it was gone.
TEST_F(PrefsAfterLossAbsentMidi, AKeyboardThatLeavesWhileShownStaysChosen)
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
TEST_F(PrefsAfterLossAbsentMidi, ACancelEndingAfterTheDialogWritesNoFile)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    std::string port;
    ASSERT_NO_FATAL_FAILURE(port = launchWithAKeyboardThatLeft("zv-cancelled-keys"));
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
