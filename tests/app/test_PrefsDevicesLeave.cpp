#include "PrefsAfterLossFixture.h"
#include "app_jack_clients.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace SwellDriver;

// Ticks the stream's watch, as the window does, until the line is said;
// what the ticks said is added to the text given.
bool tickUntilSaid(const std::string& line, std::string& said)
{
    return JackTest::waitFor(
        [&] {
            StdoutCapture out;
            AudioWatchdogTick();
            said += out.text();
            return said.find(line) != std::string::npos;
        },
        JackTest::kGuardTime);
}

bool tickUntilSaid(const std::string& line)
{
    std::string said;
    return tickUntilSaid(line, said);
}

std::string outputLeftLine(const std::string& device)
{
    return "audio output device \"" + device + "\" left; silent until it is back and Apply or OK is pressed\n";
}

std::string inputLeftLine(const std::string& device)
{
    return "audio input device \"" + device + "\" left; no audio input until it is back and Apply or OK is pressed\n";
}

std::string midiLeftLine(const std::string& port)
{
    return "MIDI input \"" + port + "\" left; no MIDI input until it is back and Apply or OK is pressed\n";
}

std::string notFoundLine(const std::string& device)
{
    return "audio output device \"" + device + "\" not found; the preferences choose \"system\"\n";
}

// A device the program uses in a case: how it is made from a name stem,
// and the settings, the port the program connects and the line said when it
// leaves, from its name.
struct DeviceInUse {
    const char* name;
    std::function<JackTest::HeldClient(const std::string&)> device;
    std::function<std::string(const std::string&)> settings;
    std::function<std::string(const std::string&)> port;
    std::function<std::string(const std::string&)> line;
};

DeviceInUse outputInUse(const std::string& server)
{
    return {"output device", [server](const std::string& stem) { return JackTest::HeldClient::inputs(stem, server); },
            [](const std::string& name) { return "[audio]\nindev=system\noutdev=" + name + "\n"; },
            [](const std::string& name) { return name + ":in_1"; }, outputLeftLine};
}

DeviceInUse inputInUse(const std::string& server)
{
    return {"input device", [server](const std::string& stem) { return JackTest::HeldClient::outputs(stem, server); },
            [](const std::string& name) { return "[audio]\nindev=" + name + "\noutdev=system\n"; },
            [](const std::string& name) { return name + ":out_1"; }, inputLeftLine};
}

DeviceInUse midiInputInUse(const std::string& server)
{
    return {"MIDI input",
            [server](const std::string& stem) { return JackTest::HeldClient::midiOutput(stem, "keys", server); },
            [](const std::string& port) { return "[audio]\nindev=system\noutdev=system\n[midi]\nindev=" + port + "\n"; },
            [](const std::string& port) { return port; }, midiLeftLine};
}

// The step ran within the program's answer time and the one button ended
// the dialog: nothing was left to press again.
void expectEndedInTime(const std::string& printed)
{
    EXPECT_EQ(printed.find("does not answer"), std::string::npos) << printed;
    EXPECT_EQ(SwellHeadless::backend().failures, std::vector<std::string>{}) << printed;
}

// A device the stream or the MIDI input uses leaves while the program runs:
// the tick says so once, and says nothing more when it comes back (it stays
// unconnected until Apply or OK).
TEST_F(PrefsAfterLoss, TheTickSaysOnceThatADeviceInUseLeft)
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
        const auto tick = [&said] {
            StdoutCapture out;
            AudioWatchdogTick();
            said += out.text();
        };
        // Ticks on either side of a look at the server, which finds the port
        // that came back unconnected: the program does not connect it by
        // itself.
        tick();
        EXPECT_EQ(JackTest::connectionCount(port, server->name()), 0);
        tick();
        EXPECT_EQ(occurrences(said, row.line(name)), 1u) << said;
        EXPECT_EQ(occurrences(said, " left; "), 1u) << said;
        quitQuietly();
    }
}

// The sink the stream plays on leaves, another takes its place in the list,
// and it comes back under its name: OK with nothing changed, or Cancel,
// plays on it again, not on the one in its old place. When it does not
// come back, they play on the first listed device, and say so once.
TEST_F(PrefsAfterLoss, OkOrCancelAfterThePlayingDeviceLeftPlaysOnItAgain)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    const struct {
        int button;
        bool comesBack;
    } rows[] = {{IDOK, true}, {IDCANCEL, true}, {IDOK, false}, {IDCANCEL, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.button == IDOK ? "OK" : "Cancel") + (row.comesBack ? ", back" : ", gone"));
        // A name of its own: a missing name is said once each time it goes.
        const std::string stem = "=" + JackTest::uniqueName("zv-sink-b");
        std::optional<JackTest::HeldClient> sink(JackTest::HeldClient::inputs(stem, server->name()));
        ASSERT_TRUE(sink->ok());
        const std::string name = sink->name();
        ASSERT_NO_FATAL_FAILURE(launchPlayingOn(name));
        sink.reset();
        ASSERT_TRUE(tickUntilSaid(outputLeftLine(name)));
        const JackTest::HeldClient other(JackTest::HeldClient::inputs("zv-sink-d", server->name()));
        ASSERT_TRUE(other.ok());
        if (row.comesBack) {
            sink.emplace(JackTest::HeldClient::inputs(stem, server->name()));
            ASSERT_EQ(sink->name(), name);
        }
        const std::vector<std::string> listed = row.comesBack ? std::vector<std::string>{"system", other.name(), name}
                                                              : std::vector<std::string>{"system", other.name()};
        std::vector<std::string> shown;
        const std::string printed =
            preferences({run([&](HWND dialog) { shown = comboTexts(dialog, kOutputDeviceCombo); }),
                         row.button == IDOK ? click(IDOK) : close()});
        // The other sink is listed in the place the sink had.
        EXPECT_EQ(shown, listed);
        const std::string playing = row.comesBack ? name + ":in_1" : "system:playback_1";
        EXPECT_TRUE(connectionsReach(playing, 1)) << printed;
        EXPECT_EQ(JackTest::connectionCount(other.name() + ":in_1", server->name()), 0) << printed;
        EXPECT_EQ(occurrences(printed, notFoundLine(name)), row.comesBack ? 0u : 1u) << printed;
        // OK saves what plays; Cancel keeps the choice of a device that is gone.
        const std::string recorded = row.comesBack || row.button == IDCANCEL ? name : "system";
        EXPECT_STREQ(gState->audioOutputDevice, recorded.c_str()) << printed;
        if (row.button == IDOK) {
            EXPECT_NE(fileText().find("outdev=" + recorded + "\n"), std::string::npos) << fileText();
        }
        quitQuietly();
    }
}

// Cancel while the device or keyboard in use is gone plays without it, but
// keeps it chosen: once it is back, OK opens it and saves it.
TEST_F(PrefsAfterLoss, ACancelWhileADeviceIsGoneKeepsItChosen)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    const struct {
        DeviceInUse use;
        std::function<const char*()> recorded;
        int field;
        std::string fileLine;
    } rows[] = {
        {outputInUse(server->name()), [] { return gState->audioOutputDevice; }, kOutputDeviceCombo, "outdev="},
        {midiInputInUse(server->name()), [] { return gState->midiInputDevice; }, kMidiInputCombo, "[midi]\nindev="},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.use.name);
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
        EXPECT_TRUE(connectionsReach("system:playback_1", 1)) << cancelled;

        device.emplace(row.use.device(stem));
        ASSERT_EQ(device->name(), name);
        std::string shown;
        const std::string printed = preferences(
            {run([&](HWND dialog) { shown = selectedText(dialog, row.field); }), click(IDOK)});
        EXPECT_EQ(shown, name);
        EXPECT_TRUE(connectionsReach(port, 1)) << printed;
        EXPECT_STREQ(row.recorded(), name.c_str()) << printed;
        EXPECT_NE(fileText().find(row.fileLine + name + "\n"), std::string::npos) << fileText();
        quitQuietly();
    }
}

// The keyboard chosen as MIDI input leaves and comes back under its name:
// Apply, OK and Cancel each connect it again.
TEST_F(PrefsAfterLoss, ApplyOkOrCancelConnectAMidiInputThatLeftAndCameBack)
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
        // Apply's connection is looked at before the Cancel that closes the
        // dialog, which would make it too.
        bool connectedByApply = false;
        const std::string printed = preferences(
            button == kApplyButton
                ? SwellHeadless::Script{click(kApplyButton),
                                        run([&](HWND) { connectedByApply = connectionsReach(port, 1); }), close()}
                : SwellHeadless::Script{click(button)});
        if (button == kApplyButton) {
            EXPECT_TRUE(connectedByApply) << printed;
        }
        EXPECT_TRUE(connectionsReach(port, 1)) << printed;
        EXPECT_EQ(gOpenMidiInput, port) << printed;
    }
    EXPECT_NE(fileText().find("[midi]\nindev=" + port + "\n"), std::string::npos) << fileText();
}

// OK lists the devices once, as one start of the stream does, and its step
// ends within the program's answer time, so that one press ends the dialog:
// with nothing changed it opens nothing; after the device that plays left
// and came back, and with another device picked, it starts the stream as
// one start does. So does a Cancel back from another device.
TEST_F(PrefsAfterLoss, OkAfterADeviceLeftListsTheDevicesOnce)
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
TEST_F(PrefsAfterLoss, AKeyboardStartedAfterTheProgramIsListed)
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
TEST_F(PrefsAfterLoss, ApplyPlaysOnlyOnTheNamedDeviceWithNoOtherLeftConnected)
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
