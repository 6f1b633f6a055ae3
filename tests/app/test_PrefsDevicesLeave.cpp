#include "PrefsAfterLossFixture.h"
#include "app_jack_clients.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// A CTest entry of its own: no entry outlasts its timeout on a loaded machine.
using PrefsAfterLossDevicesLeave = PrefsAfterLoss;

using namespace SwellDriver;

std::string notFoundLine(const char* direction, const std::string& device)
{
    return std::string("audio ") + direction + " device \"" + device +
           "\" not found; the preferences choose \"system\"\n";
}

// The server answered the step, however long the program's own work took
// on a busy machine: once no step is left running (a ceiling against a
// hang), nothing said that it did not answer, and the one button ended the
// dialog: nothing was left to press again.
void expectEndedInTime(const std::string& printed)
{
    EXPECT_TRUE(JackTest::waitFor([] { return !ServerCallPending(); }, JackTest::kGuardTime)) << printed;
    EXPECT_EQ(printed.find("does not answer"), std::string::npos) << printed;
    EXPECT_EQ(SwellHeadless::backend().failures, std::vector<std::string>{}) << printed;
}

// A device the stream or the MIDI input uses leaves while the program runs:
// the tick says so once, and says nothing more when it comes back; it stays
// unconnected, tick after tick, until OK is pressed.
TEST_F(PrefsAfterLossDevicesLeave, TheTickSaysOnceThatADeviceInUseLeft)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    const DeviceInUse rows[] = {outputInUse(server->name()), inputInUse(server->name()),
                                midiInputInUse(server->name())};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string stem = "=" + JackTest::uniqueName("zv-leaves");
        std::optional<JackTest::HeldClient> device(row.device(stem));
        ASSERT_TRUE(device->ok());
        const std::string name = device->name();
        const std::string port = row.port(name);
        ASSERT_NO_FATAL_FAILURE(launchConnectedTo(row.settings(name), port));
        device.reset();
        std::string said;
        ASSERT_TRUE(tickUntilSaid(row.line(name), said));
        device.emplace(row.device(stem));
        ASSERT_EQ(device->name(), name);
        EXPECT_TRUE(staysUnconnectedWhileTicking(port, said)) << said;
        EXPECT_EQ(occurrences(said, row.line(name)), 1u) << said;
        EXPECT_EQ(occurrences(said, " left; "), 1u) << said;
        const std::string printed = preferences({click(IDOK)});
        EXPECT_TRUE(connectionsReach(port, 1)) << printed;
        quitQuietly();
    }
}

// The device the stream plays on or listens to leaves, another takes its
// place in the list, and it comes back under its name: OK with nothing
// changed, or Cancel, connects it again, not the one in its old place. When
// it does not come back, they use the first listed device, and say so once.
TEST_F(PrefsAfterLossDevicesLeave, OkOrCancelAfterThePlayingDeviceLeftPlaysOnItAgain)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    const struct {
        DeviceInUse use;
        const char* direction;
        int combo;
        std::function<const char*()> recorded;
        const char* key;
        std::string standIn;
    } sides[] = {
        {outputInUse(server->name()), "output", kOutputDeviceCombo, [] { return gState->audioOutputDevice; },
         "outdev=", "system:playback_1"},
        {inputInUse(server->name()), "input", kInputDeviceCombo, [] { return gState->audioInputDevice; }, "indev=",
         "system:capture_1"},
    };
    const struct {
        int button;
        bool comesBack;
    } rows[] = {{IDOK, true}, {IDCANCEL, true}, {IDOK, false}, {IDCANCEL, false}};
    for (const auto& side : sides)
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(side.use.name) + (row.button == IDOK ? ", OK" : ", Cancel") +
                         (row.comesBack ? ", back" : ", gone"));
            // A name of its own: a missing name is said once each time it goes.
            const std::string stem = "=" + JackTest::uniqueName("zv-device-b");
            std::optional<JackTest::HeldClient> device(side.use.device(stem));
            ASSERT_TRUE(device->ok());
            const std::string name = device->name();
            ASSERT_NO_FATAL_FAILURE(launchConnectedTo(side.use.settings(name), side.use.port(name)));
            device.reset();
            ASSERT_TRUE(tickUntilSaid(side.use.line(name)));
            const JackTest::HeldClient other(side.use.device("zv-device-d"));
            ASSERT_TRUE(other.ok());
            if (row.comesBack) {
                device.emplace(side.use.device(stem));
                ASSERT_EQ(device->name(), name);
            }
            const std::vector<std::string> listed = row.comesBack
                                                        ? std::vector<std::string>{"system", other.name(), name}
                                                        : std::vector<std::string>{"system", other.name()};
            std::vector<std::string> shown;
            const std::string printed =
                preferences({run([&](HWND dialog) { shown = comboTexts(dialog, side.combo); }),
                             row.button == IDOK ? click(IDOK) : close()});
            // The other device is listed in the place the device had.
            EXPECT_EQ(shown, listed);
            const std::string used = row.comesBack ? side.use.port(name) : side.standIn;
            EXPECT_TRUE(connectionsReach(used, 1)) << printed;
            EXPECT_TRUE(connectionsReach(side.use.port(other.name()), 0)) << printed;
            EXPECT_EQ(occurrences(printed, notFoundLine(side.direction, name)), row.comesBack ? 0u : 1u) << printed;
            // OK saves what plays; Cancel keeps the choice of a device that is gone.
            const std::string recorded = row.comesBack || row.button == IDCANCEL ? name : "system";
            EXPECT_STREQ(side.recorded(), recorded.c_str()) << printed;
            if (row.button == IDOK) {
                EXPECT_NE(fileText().find(side.key + recorded + "\n"), std::string::npos)
                    << fileText();
            }
            quitQuietly();
        }
}

// Cancel while the device or keyboard in use is gone plays without it, but
// keeps it chosen, and a further Cancel restarts nothing while it is gone:
// once it is back and the dialog shows it, OK opens it and saves it, and so
// does a Cancel, with nothing changed, open it.
TEST_F(PrefsAfterLossDevicesLeave, ACancelWhileADeviceIsGoneKeepsItChosen)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    const struct {
        DeviceInUse use;
        std::function<const char*()> recorded;
        int field;
        std::string fileLine;
        // What the stream uses meanwhile, and whether in the device's stead.
        std::string standIn;
        bool inItsStead;
    } rows[] = {
        {outputInUse(server->name()), [] { return gState->audioOutputDevice; }, kOutputDeviceCombo, "outdev=",
         "system:playback_1", true},
        {inputInUse(server->name()), [] { return gState->audioInputDevice; }, kInputDeviceCombo, "indev=",
         "system:capture_1", true},
        {midiInputInUse(server->name()), [] { return gState->midiInputDevice; }, kMidiInputCombo, "[midi]\nindev=",
         "system:playback_1", false},
    };
    for (const auto& row : rows)
        for (const int button : {IDOK, IDCANCEL}) {
            SCOPED_TRACE(std::string(row.use.name) + (button == IDOK ? ", then OK" : ", then Cancel"));
            const std::string stem = "=" + JackTest::uniqueName("zv-gone");
            std::optional<JackTest::HeldClient> device(row.use.device(stem));
            ASSERT_TRUE(device->ok());
            const std::string name = device->name();
            const std::string port = row.use.port(name);
            ASSERT_NO_FATAL_FAILURE(launchConnectedTo(row.use.settings(name), port));
            device.reset();
            ASSERT_TRUE(tickUntilSaid(row.use.line(name)));
            const std::string cancelled = preferences({close()});
            EXPECT_STREQ(row.recorded(), name.c_str()) << cancelled;
            EXPECT_TRUE(connectionsReach(row.standIn, 1)) << cancelled;
            // A second Cancel with nothing changed while it is still gone
            // restarts nothing: the stand-in plays what can be played.
            unsigned long opens = 0;
            const std::string again = preferences({run([&](HWND) { opens = JackClientsMark(); }), close()});
            EXPECT_EQ(JackClientsMark() - opens, 0u) << again;
            EXPECT_STREQ(row.recorded(), name.c_str()) << again;

            device.emplace(row.use.device(stem));
            ASSERT_EQ(device->name(), name);
            std::string shown;
            const std::string printed = preferences(
                {run([&](HWND dialog) { shown = selectedText(dialog, row.field); }), click(button)});
            EXPECT_EQ(shown, name);
            EXPECT_TRUE(connectionsReach(port, 1)) << cancelled << printed;
            if (row.inItsStead) {
                EXPECT_TRUE(connectionsReach(row.standIn, 0)) << printed;
            }
            EXPECT_STREQ(row.recorded(), name.c_str()) << printed;
            EXPECT_NE(fileText().find(row.fileLine + name + "\n"), std::string::npos) << fileText();
            quitQuietly();
        }
}

// Cancel while the dialog's own listing still waits for a paused server: the
// stand-in its fields showed for the device that is gone is taken back, and
// the record and the file keep the device, also once the listing ends.
TEST_F(PrefsAfterLossDevicesLeave, CancelDuringALateOpeningListingKeepsTheDeviceChosen)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    std::optional<JackTest::HeldClient> sink(
        JackTest::HeldClient::inputs("=" + JackTest::uniqueName("zv-late-fill"), server->name()));
    ASSERT_TRUE(sink->ok());
    const std::string name = sink->name();
    ASSERT_NO_FATAL_FAILURE(launchPlayingOn(name));
    sink.reset();
    ASSERT_TRUE(tickUntilSaid(outputLeftLine(name)));
    // Listed without it: its stand-in plays from here on.
    std::string printed = preferences({close()});
    ASSERT_STREQ(gState->audioOutputDevice, name.c_str()) << printed;
    const std::string file = fileText();

    server->signal(SIGSTOP);
    std::string shown;
    printed = preferences({run([&](HWND dialog) { shown = selectedText(dialog, kOutputDeviceCombo); }), close()});
    EXPECT_EQ(shown, "system") << printed;
    EXPECT_TRUE(ServerCallPending()) << "the listing answered: " << printed;
    EXPECT_STREQ(gState->audioOutputDevice, name.c_str()) << printed;
    resumeTheServer();
    EXPECT_STREQ(gState->audioOutputDevice, name.c_str());
    EXPECT_EQ(fileText(), file);
}

// The keyboard chosen as MIDI input leaves and comes back under its name:
// Apply, OK and Cancel each connect it again.
TEST_F(PrefsAfterLossDevicesLeave, ApplyOkOrCancelConnectAMidiInputThatLeftAndCameBack)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    const std::string stem = "=" + JackTest::uniqueName("zv-keyboard");
    std::optional<JackTest::HeldClient> keyboard(JackTest::HeldClient::midiOutput(stem, "keys", server->name()));
    ASSERT_TRUE(keyboard->ok());
    const std::string port = keyboard->name();
    ASSERT_NO_FATAL_FAILURE(
        launchConnectedTo("[audio]\nindev=system\noutdev=system\n[midi]\nindev=" + port + "\n", port));
    for (const int button : {static_cast<int>(kApplyButton), IDOK, IDCANCEL}) {
        SCOPED_TRACE(button == IDOK ? "OK" : button == IDCANCEL ? "Cancel" : "Apply");
        keyboard.reset();
        ASSERT_TRUE(tickUntilSaid(midiLeftLine(port)));
        keyboard.emplace(JackTest::HeldClient::midiOutput(stem, "keys", server->name()));
        ASSERT_EQ(keyboard->name(), port);
        const std::string printed = pressAndExpectConnected(button, port);
        EXPECT_EQ(gOpenMidiInput, port) << printed;
    }
    EXPECT_NE(fileText().find("[midi]\nindev=" + port + "\n"), std::string::npos) << fileText();
}

// OK lists the devices once, as one start of the stream does, and its step
// ends within the program's answer time, so that one press ends the dialog:
// with nothing changed it opens nothing; after the device that plays left
// and came back, and with another device picked, it starts the stream as
// one start does. So does a Cancel back from another device.
TEST_F(PrefsAfterLossDevicesLeave, OkAfterADeviceLeftListsTheDevicesOnce)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    const std::string stem = "=" + JackTest::uniqueName("zv-sink");
    std::optional<JackTest::HeldClient> sink(JackTest::HeldClient::inputs(stem, server->name()));
    ASSERT_TRUE(sink->ok());
    const std::string name = sink->name();
    ASSERT_NO_FATAL_FAILURE(launchPlayingOn(name));

    // What a listing and a start of the stream (which lists once) open, on
    // these same devices.
    const auto opensOf = [](const std::function<void()>& step) {
        const unsigned long before = JackClientsMark();
        {
            StdoutCapture quiet;
            step();
        }
        return JackClientsMark() - before;
    };
    const unsigned long listing = opensOf([] { ProbeAudioIO(); });
    const unsigned long start = opensOf([] { TryToChangeAudio(MissingDevice::firstListed); });
    ASSERT_GT(listing, 0u);
    ASSERT_GT(start, listing);
    ASSERT_TRUE(connectionsReach(name + ":in_1", 1));

    const struct {
        const char* name;
        std::function<void()> before;
        SwellHeadless::Script picks;
        unsigned long opens;
        std::string playing;
        int button = IDOK;
    } rows[] = {
        {"nothing changed", [] {}, {}, 0, name + ":in_1"},
        {"the device left and came back",
         [&] {
             sink.reset();
             ASSERT_TRUE(tickUntilSaid(outputLeftLine(name)));
             sink.emplace(JackTest::HeldClient::inputs(stem, server->name()));
             ASSERT_EQ(sink->name(), name);
         },
         {},
         start,
         name + ":in_1"},
        {"another device picked", [] {}, {pickNamed(kOutputDeviceCombo, "system")}, start, "system:playback_1"},
        {"Cancel back from another device applied",
         [] {},
         {pickNamed(kOutputDeviceCombo, name), click(kApplyButton)},
         start,
         "system:playback_1",
         IDCANCEL},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(row.before());
        unsigned long before = 0;
        SwellHeadless::Script script = row.picks;
        script.push_back(run([&](HWND) { before = JackClientsMark(); }));
        script.push_back(row.button == IDOK ? click(IDOK) : close());
        const std::string printed = preferences(script);
        const unsigned long opens = JackClientsMark() - before;
        expectEndedInTime(printed);
        EXPECT_EQ(opens, row.opens) << "a listing opens " << listing << "; " << printed;
        EXPECT_TRUE(connectionsReach(row.playing, 1)) << printed;
    }
}

// A keyboard started after the program is offered when the dialog opens,
// and plays once picked.
TEST_F(PrefsAfterLossDevicesLeave, AKeyboardStartedAfterTheProgramIsListed)
{
    ASSERT_NO_FATAL_FAILURE(launchWithWindow("[audio]\nindev=system\noutdev=system\n[midi]\nindev=off\n"));
    const JackTest::HeldClient keyboard = JackTest::HeldClient::midiOutput("zv-late-keys", "keys", server->name());
    ASSERT_TRUE(keyboard.ok());
    std::vector<std::string> offered;
    const std::string printed = preferences({run([&](HWND dialog) { offered = comboTexts(dialog, kMidiInputCombo); }),
                                             pickNamed(kMidiInputCombo, keyboard.name()), click(IDOK)});
    EXPECT_NE(std::ranges::find(offered, keyboard.name()), offered.end()) << printed;
    EXPECT_TRUE(connectionsReach(keyboard.name(), 1)) << printed;
    EXPECT_EQ(gOpenMidiInput, keyboard.name());
}

// A name is a client's whole name: neither the start of another's, nor a
// pattern. "zvx" registers after "zvx-01", so that a match by prefix would
// find the other's ports first.
TEST_F(PrefsAfterLossDevicesLeave, ApplyPlaysOnlyOnTheNamedDeviceWithNoOtherLeftConnected)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    std::vector<JackTest::HeldClient> sinks;
    for (const char* name : {"zvx-01", "zvx", "zv.x (1)+"}) {
        sinks.push_back(JackTest::HeldClient::inputs(std::string("=") + name, server->name()));
        ASSERT_EQ(sinks.back().name(), name);
    }
    ASSERT_NO_FATAL_FAILURE(launchWithWindow("[audio]\nindev=system\noutdev=system\n"));
    SwellHeadless::Script script;
    for (const char* picked : {"zvx", "zvx-01", "zv.x (1)+"}) {
        script.push_back(pickNamed(kOutputDeviceCombo, picked));
        script.push_back(click(kApplyButton));
        script.push_back(run([&, picked](HWND) {
            SCOPED_TRACE(picked);
            for (const JackTest::HeldClient& sink : sinks)
                EXPECT_TRUE(connectionsReach(sink.name() + ":in_1", sink.name() == picked ? 1 : 0)) << sink.name();
        }));
    }
    script.push_back(close());
    const std::string printed = preferences(script);
    EXPECT_EQ(printed.find("could not be opened"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("changed while the stream opened"), std::string::npos) << printed;
}

} // namespace
