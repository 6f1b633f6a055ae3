#include "JackProbe.h"
#include "JackShellFixture.h"
#include "SwellBackend.h"
#include "SwellDriver.h"
#include "app_dialog.h"
#include "app_resource.h"
#include "app_server_calls.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace SwellDriver;

// The server thread's hook and the window's pump a case sets are unset when
// it ends, however it ends.
struct ScopedWaitHooks {
    ~ScopedWaitHooks()
    {
        SetServerWaitPump(nullptr, nullptr);
        gServerCallHook = nullptr;
    }
};

// The preferences dialog of the launched shell against the test server,
// opened from the main window's menu command.
class PrefsJack : public JackShellTest {
protected:
    void SetUp() override
    {
        JackShellTest::SetUp();
        SwellHeadless::install();
        SwellHeadless::reset();
        RegisterAppResources();
    }
    void TearDown() override
    {
        {
            StdoutCapture quiet;
            SWELLAppMain(3, 0, 0);
        }
        EXPECT_EQ(SwellHeadless::backend().failures, std::vector<std::string>{});
        SwellHeadless::reset();
        JackShellTest::TearDown();
    }

    // The launch with its stream running; the calls after it are read from
    // startedAt. Not cleared: the stream's blocks may already be writing the
    // log. The checks come after the capture, which would swallow their
    // messages with the launch's output.
    void launch(const std::string& settings = "[audio]\nindev=system\noutdev=system\n[midi]\nindev=off\noutdev=off\n")
    {
        writeSettings(home, settings);
        ASSERT_EQ(load(), 0);
        gPlugFactory = makeTestPlug;
        std::string printed;
        int result = -1;
        {
            StdoutCapture out;
            result = SWELLAppMain(2, 0, 0);
            printed = out.text();
        }
        ASSERT_EQ(result, 0) << printed;
        ASSERT_NE(gHWND, nullptr) << printed;
        // A start the server kept waiting past its answer time goes on by
        // itself: its outcome is the stream once it has ended.
        ASSERT_TRUE(JackTest::waitFor([] { return !ServerCallPending(); }, JackTest::kGuardTime)) << printed;
        ASSERT_NE(gDAC, nullptr) << printed;
        ASSERT_TRUE(gDAC->isStreamRunning()) << "the launch started no stream:\n" << printed;
        startedAt = testLog().size();
    }

    // File -> Preferences... with the script; what it printed. The script's
    // checks run inside the capture: when one fails, what was captured is
    // shown.
    std::string preferences(SwellHeadless::Script script)
    {
        SwellHeadless::queueScript(std::move(script));
        const bool failedBefore = HasFailure();
        StdoutCapture out;
        SendMessage(gHWND, WM_COMMAND, kCommandPreferences, 0);
        const std::string printed = out.text();
        if (HasFailure() && !failedBefore)
            std::fputs(printed.c_str(), stdout);
        return printed;
    }

    std::string fileText() const { return readText(settingsPath(home)); }

    // OK ends the dialog. The program keeps it open only when the server
    // left a request of OK's unanswered for its answer time (and says so):
    // then OK again, as a user does, once that step has ended.
    static SwellHeadless::Step okEndsTheDialog()
    {
        return run([](HWND dialog) {
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
            for (int tries = 0; tries < 3 && !dialog->modalEnded; ++tries) {
                EXPECT_TRUE(JackTest::waitFor(
                    [] {
                        AudioWatchdogTick();
                        return !ServerCallPending();
                    },
                    JackTest::kGuardTime));
                SendMessage(dialog, WM_COMMAND, IDOK, 0);
            }
            EXPECT_TRUE(dialog->modalEnded) << "OK left the dialog open";
        });
    }

    JackTest::Client probe;
    std::size_t startedAt = 0;
    const std::vector<std::string> kRestart{"OnActivate(false)", "Reset(32, 44100)", "OnActivate(true)"};
};

TEST_F(PrefsJack, AMidiChannelChangeRestartsTheStreamAndIsWritten)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    preferences({pick(kMidiInputChannelCombo, 5), click(IDOK)});
    EXPECT_EQ(lifecycle(startedAt), kRestart);
    EXPECT_TRUE(gDAC->isStreamRunning());
    EXPECT_NE(fileText().find("[midi]\nindev=off\noutdev=off\ninchan=5\n"), std::string::npos) << fileText();
}

TEST_F(PrefsJack, ApplyRestartsEvenUnchangedAndWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    const std::string file = fileText();
    preferences({click(kApplyButton), close()});
    EXPECT_EQ(lifecycle(startedAt), kRestart);
    EXPECT_TRUE(gDAC->isStreamRunning());
    EXPECT_EQ(fileText(), file);
}

TEST_F(PrefsJack, AMidiPortOpensAtOnceAndCancelTakesItBack)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    const std::string file = fileText();
    bool visibleBeforeClosing = false;
    preferences({pick(kMidiInputCombo, 1), run([&](HWND dialog) {
                     EXPECT_EQ(selectedText(dialog, kMidiInputCombo), "virtual input");
                     visibleBeforeClosing = JackTest::waitFor(
                         [&] { return probe.portExists(kVirtualInputPort); }, JackTest::kGuardTime);
                 }),
                 close()});
    EXPECT_TRUE(visibleBeforeClosing);
    EXPECT_TRUE(JackTest::waitFor([&] { return !probe.portExists(kVirtualInputPort); }, JackTest::kGuardTime));
    EXPECT_STREQ(gState->midiInputDevice, "off");
    // Only the port changed: the stream runs on.
    EXPECT_EQ(lifecycle(startedAt), std::vector<std::string>{});
    EXPECT_TRUE(gDAC->isStreamRunning());
    EXPECT_EQ(fileText(), file);
}

TEST_F(PrefsJack, ADepartedClientIsNoCrash)
{
    std::optional<JackTest::HeldClient> recorder(JackTest::HeldClient::inputs("zv-recorder"));
    ASSERT_TRUE(recorder->ok());
    const std::string name = recorder->name();
    loadWithAudio("[audio]\nindev=system\noutdev=" + name + "\n");
    ASSERT_NE(std::find(gAudioIDDevNames.begin(), gAudioIDDevNames.end(), name), gAudioIDDevNames.end());
    recorder.reset();
    ASSERT_TRUE(JackTest::waitFor([&] { return !probe.portExists(name + ":in_1"); }, JackTest::kGuardTime));

    // The dialog lists the devices as they are when it opens: the departed
    // one is a missing device.
    SwellHeadless::queueScript({run([&](HWND dialog) {
                                    EXPECT_EQ(selectedText(dialog, kOutputDeviceCombo), "system");
                                    EXPECT_FALSE(comboTexts(dialog, kOutput1Combo).empty());
                                }),
                                close()});
    StdoutCapture out;
    EXPECT_EQ(SWELL_DialogBox(IDD_DIALOG_PREF, nullptr, PreferencesDlgProc, 0), IDCANCEL);
    EXPECT_NE(out.text().find("audio output device \"" + name + "\" not found; the preferences choose \"system\"\n"),
              std::string::npos)
        << out.text();
}


// Cancel against what runs: a second device, a recorder the server lists,
// tells the streams apart by the ports their outputs are connected to.
class PrefsCancel : public PrefsJack {
protected:
    void launchWith(const std::string& midi)
    {
        ASSERT_TRUE(deviceB.ok());
        ASSERT_NO_FATAL_FAILURE(launch("[audio]\nindev=system\noutdev=system\n" + midi));
        const auto index = [](const std::string& name) {
            for (std::size_t i = 0; i < gAudioOutputDevs.size(); ++i)
                if (GetAudioDeviceName(static_cast<int>(gAudioOutputDevs[i])) == name)
                    return static_cast<int>(i);
            return -1;
        };
        pickA = pick(kOutputDeviceCombo, index("system"));
        pickB = pick(kOutputDeviceCombo, index(deviceB.name()));
        ASSERT_GE(index(deviceB.name()), 0);
    }

    // The stream plays into the system's playback ports and nothing into B.
    bool streamOnA() const
    {
        return JackTest::waitFor(
            [&] {
                return probe.connectionCount("system:playback_1") > 0 &&
                       probe.connectionCount(deviceB.name() + ":in_1") == 0;
            },
            JackTest::kGuardTime);
    }

    std::vector<std::string> restarts(int count) const
    {
        std::vector<std::string> calls;
        for (int i = 0; i < count; ++i)
            calls.insert(calls.end(), kRestart.begin(), kRestart.end());
        return calls;
    }

    // In the probe's process, as every client of the test's with a process
    // callback: one beside the program's, which open and close here, could
    // hang libjack and with it the server's cycles.
    const JackTest::HeldClient deviceB = JackTest::HeldClient::inputs("zv-device-b");
    SwellHeadless::Step pickA;
    SwellHeadless::Step pickB;
};

TEST_F(PrefsCancel, TheStreamReturnsToTheOpenedSettingsAndRestartsOnlyWhenNeeded)
{
    ASSERT_NO_FATAL_FAILURE(launchWith("[midi]\nindev=off\noutdev=off\n"));
    ASSERT_TRUE(streamOnA());
    const struct {
        const char* name;
        SwellHeadless::Script script;
        int restarts;
    } rows[] = {
        {"B applied, A picked again", {pickB, click(kApplyButton), pickA}, 2},
        {"B applied, A applied again", {pickB, click(kApplyButton), pickA, click(kApplyButton)}, 2},
        {"B applied", {pickB, click(kApplyButton)}, 2},
        {"B picked only", {pickB}, 0},
    };
    const std::string file = fileText();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t mark = testLog().size();
        SwellHeadless::Script script = row.script;
        script.push_back(close());
        preferences(std::move(script));
        EXPECT_STREQ(gState->audioOutputDevice, "system");
        EXPECT_TRUE(streamOnA());
        EXPECT_TRUE(gDAC->isStreamRunning());
        EXPECT_EQ(lifecycle(mark), restarts(row.restarts));
    }
    EXPECT_EQ(fileText(), file);
}

TEST_F(PrefsCancel, AnAudioChangeKeepsTheConnectionsOfTheVirtualMidiPort)
{
    ASSERT_NO_FATAL_FAILURE(launchWith("[midi]\nindev=virtual input\noutdev=off\n"));
    const JackTest::HeldClient keyboard = JackTest::HeldClient::midiOutput("zv-keyboard", "keys");
    ASSERT_TRUE(keyboard.ok());
    ASSERT_EQ(jack_connect(probe.get(), keyboard.name().c_str(), kVirtualInputPort), 0);
    ASSERT_TRUE(probe.waitForConnections(kVirtualInputPort, 1));

    preferences({pickB, click(kApplyButton), close()});
    EXPECT_TRUE(streamOnA());
    EXPECT_EQ(lifecycle(startedAt), restarts(2));
    EXPECT_TRUE(probe.waitForConnections(kVirtualInputPort, 1));
}

// A port that left after the dialog listed it, picked in the dialog, and a
// stored name the lists lack (as when a port leaves between the start's
// probe and its opening): both stay chosen, with no port open for them, and
// the file learns the pick only with OK.
TEST_F(PrefsCancel, APortNotFoundStaysChosenAndReachesTheFileOnlyWithOk)
{
    // The same port each time it comes, listed when the dialog opens.
    const std::string stem = "=" + JackTest::uniqueName("zv-leaving");
    std::optional<JackTest::HeldClient> leaving;
    // Its name is free again only once the server has dropped the client
    // that went before.
    const auto comes = [&] {
        return JackTest::waitFor(
                   [&] {
                       leaving.emplace(JackTest::HeldClient::midiOutput(stem, "out"));
                       return leaving->ok();
                   },
                   JackTest::kGuardTime) &&
               JackTest::waitFor([&] { return probe.portExists(leaving->name()); }, JackTest::kGuardTime);
    };
    ASSERT_TRUE(comes());
    const std::string port = leaving->name();
    ASSERT_NO_FATAL_FAILURE(launchWith("[midi]\nindev=virtual input\noutdev=off\n"));

    const std::string file = fileText();
    const auto pickTheLeftPort = [&](SwellHeadless::Step closing) {
        if (!leaving) {
            ASSERT_TRUE(comes());
        }
        std::snprintf(gState->midiOutputDevice, kStateTextSize, "Gone Port");
        int listed = -1;
        preferences({run([&](HWND dialog) {
                         const std::vector<std::string> ports = comboTexts(dialog, kMidiInputCombo);
                         listed = static_cast<int>(std::ranges::find(ports, port) - ports.begin());
                         ASSERT_LT(listed, static_cast<int>(ports.size()));
                         leaving.reset();
                         ASSERT_TRUE(JackTest::waitFor([&] { return !probe.portExists(port); },
                                                       JackTest::kGuardTime));
                     }),
                     run([&](HWND dialog) {
                         ComboSelect(GetDlgItem(dialog, kMidiInputCombo), listed);
                         SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kMidiInputCombo, CBN_SELCHANGE), 0);
                         EXPECT_EQ(gState->midiInputDevice, port);
                         EXPECT_STREQ(gState->midiOutputDevice, "Gone Port");
                         EXPECT_TRUE(probe.waitForPort(kVirtualInputPort, false)) << "a port still open";
                         EXPECT_EQ(fileText(), file);
                     }),
                     std::move(closing)});
    };

    ASSERT_NO_FATAL_FAILURE(pickTheLeftPort(close()));
    EXPECT_EQ(fileText(), file);
    EXPECT_STREQ(gState->midiInputDevice, "virtual input");
    EXPECT_STREQ(gState->midiOutputDevice, "Gone Port");
    EXPECT_TRUE(probe.waitForPort(kVirtualInputPort));

    ASSERT_NO_FATAL_FAILURE(pickTheLeftPort(click(IDOK)));
    EXPECT_NE(fileText().find("[midi]\nindev=" + port + "\noutdev=Gone Port\n"), std::string::npos) << fileText();
    EXPECT_TRUE(probe.waitForPort(kVirtualInputPort, false));
}

// Devices that came after the program's stream, picked in the dialog: the
// stream plays on the devices picked, also on the last one listed, and OK
// saves their names. The program's own client is no device.
TEST_F(PrefsJack, DevicesStartedAfterTheStreamArePickedAndPlay)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    // In the probe's process: one of the test's own clients beside the
    // program's, which open and close here, could hang libjack.
    const JackTest::HeldClient first = JackTest::HeldClient::inputs("zv-sinkN");
    const JackTest::HeldClient last = JackTest::HeldClient::inputs("zv-sinkM");
    const JackTest::HeldClient source = JackTest::HeldClient::outputs("zv-src");
    ASSERT_TRUE(first.ok() && last.ok() && source.ok());
    const std::string sourceName = source.name();
    const auto playsOn = [this](const std::string& sink, const std::string& from) {
        return JackTest::waitFor(
            [&] { return probe.connectionCount(sink + ":in_1") == 1 && probe.connectionCount(from + ":out_1") == 1; },
            JackTest::kGuardTime);
    };
    std::vector<std::string> outputs;
    std::vector<std::string> inputs;
    preferences({pickNamed(kOutputDeviceCombo, first.name()), pickNamed(kInputDeviceCombo, sourceName),
                 click(kApplyButton), run([&](HWND dialog) {
                     outputs = comboTexts(dialog, kOutputDeviceCombo);
                     inputs = comboTexts(dialog, kInputDeviceCombo);
                     EXPECT_TRUE(playsOn(first.name(), sourceName));
                 }),
                 pickNamed(kOutputDeviceCombo, last.name()), click(kApplyButton),
                 run([&](HWND) { EXPECT_TRUE(playsOn(last.name(), sourceName)); }), okEndsTheDialog()});
    for (const auto& list : {outputs, inputs}) {
        EXPECT_EQ(std::ranges::count_if(list, [](const std::string& item) { return item.starts_with("RtApiJack"); }),
                  0);
    }
    EXPECT_NE(std::ranges::find(outputs, last.name()), outputs.end());
    EXPECT_TRUE(playsOn(last.name(), sourceName));
    EXPECT_NE(fileText().find("indev=" + sourceName + "\noutdev=" + last.name() + "\n"), std::string::npos)
        << fileText();
}

// Two clients that registered their ports in turns, as clients that start
// together do, are one device each.
TEST_F(PrefsJack, ClientsWithInterleavedPortsAreOneDeviceEach)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    const JackTest::HeldClient pair = JackTest::HeldClient::interleavedInputs("zv-pair");
    ASSERT_TRUE(pair.ok());
    const std::string first = pair.name().substr(0, pair.name().find(' '));
    const std::string second = pair.name().substr(pair.name().find(' ') + 1);
    std::vector<std::string> outputs;
    bool playsOnSecond = false;
    preferences({run([&](HWND dialog) { outputs = comboTexts(dialog, kOutputDeviceCombo); }),
                 pickNamed(kOutputDeviceCombo, second), click(kApplyButton), run([&](HWND) {
                     playsOnSecond = JackTest::waitFor(
                         [&] { return probe.connectionCount(second + ":in_1") == 1; }, JackTest::kGuardTime);
                 }),
                 close()});
    EXPECT_EQ(std::ranges::count(outputs, first), 1);
    EXPECT_EQ(std::ranges::count(outputs, second), 1);
    EXPECT_TRUE(playsOnSecond);
}

// The program's own work, however slow on a busy machine, is no silent
// server: a step held up on the server thread past the answer time (before
// its calls, while the server answers each at once) is never said to be
// late, it takes effect, and what the user did meanwhile is done after it
// in the user's order: a MIDI pick then OK, or a pick after OK, which ends
// the dialog first.
TEST_F(PrefsJack, AStepSlowedByTheProgramsOwnWorkIsNeverLate)
{
    using Event = std::function<void(HWND)>;
    const auto pickText = [](int id, std::string text) -> Event {
        return [id, text](HWND dialog) {
            const std::vector<std::string> items = comboTexts(dialog, id);
            const auto found = std::ranges::find(items, text);
            ASSERT_NE(found, items.end()) << text;
            ComboSelect(GetDlgItem(dialog, id), static_cast<int>(found - items.begin()));
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
        };
    };
    const auto press = [](int id) -> Event { return [id](HWND dialog) { SendMessage(dialog, WM_COMMAND, id, 0); }; };
    const struct {
        const char* name;
        Event slowStep;
        std::vector<Event> meanwhile;
        const char* midiInput;
        unsigned int signalVectorSize;
    } rows[] = {
        {"Apply; meanwhile a MIDI pick, then OK",
         press(kApplyButton),
         {pickText(kMidiInputCombo, "virtual input"), press(IDOK)},
         "virtual input",
         64},
        {"OK; meanwhile a MIDI pick", press(IDOK), {pickText(kMidiInputCombo, "virtual input")}, "off", 64},
        {"a MIDI pick; meanwhile a size, then OK",
         pickText(kMidiInputCombo, "virtual input"),
         {pickText(kSignalVectorSizeCombo, "128"), press(IDOK)},
         "virtual input",
         128},
    };
    // Held up once, by more than the answer time, at the start of the next
    // call the server thread is given.
    static std::atomic<bool> holdUp{false};
    const ScopedWaitHooks hooks;
    gServerCallHook = [] {
        if (holdUp.exchange(false))
            std::this_thread::sleep_for(kServerAnswerTime + std::chrono::milliseconds(1000));
    };
    // The user's events while the window waits for the step.
    static HWND waiting = nullptr;
    static const std::vector<Event>* events = nullptr;
    SetServerWaitPump(
        [](std::chrono::milliseconds slice) {
            if (waiting && events)
                for (const Event& event : *std::exchange(events, nullptr))
                    event(waiting);
            std::this_thread::sleep_for(slice);
        },
        nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(launch());
        waiting = nullptr;
        events = &row.meanwhile;
        const std::string printed = preferences({pickNamed(kSignalVectorSizeCombo, "64"), run([&](HWND dialog) {
                                                     waiting = dialog;
                                                     holdUp.store(true);
                                                     row.slowStep(dialog);
                                                     waiting = nullptr;
                                                 })});
        EXPECT_FALSE(holdUp.load()) << "no call was held up";
        EXPECT_EQ(events, nullptr) << "no event came while the window waited";
        EXPECT_EQ(printed.find("does not answer"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("nothing was changed"), std::string::npos) << printed;
        EXPECT_EQ(gOpenMidiInput, row.midiInput) << printed;
        EXPECT_EQ(gSigVS, row.signalVectorSize) << printed;
        EXPECT_NE(fileText().find("[midi]\nindev=" + std::string(row.midiInput) + "\n"), std::string::npos)
            << fileText();
        EXPECT_NE(fileText().find("sigvs=" + std::to_string(row.signalVectorSize) + "\n"), std::string::npos)
            << fileText();
        StdoutCapture quiet;
        SWELLAppMain(3, 0, 0);
    }
}

} // namespace
