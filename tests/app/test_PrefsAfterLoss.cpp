#include "PrefsAfterLossFixture.h"
#include "app_jack_clients.h"
#include "ZorbVexor.h"
#include "app_dialog.h"
#include "app_resource.h"
#include "app_server_calls.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

namespace {

using namespace SwellDriver;

constexpr char kLate[] = "audio server does not answer: the change is made once it answers\n";
constexpr int kSignal64 = 2;
static_assert(std::string_view(kSIGVSOptions[kSignal64]) == "64");

// Cancel on a server that does not answer closes the dialog and returns to
// the settings it opened with once the server answers; it says so.
TEST_F(PrefsAfterLoss, CancelOnAPausedServerReturnsOnceItAnswers)
{
    const struct {
        const char* name;
        SwellHeadless::Step change;
        std::function<void()> expectReturned;
    } rows[] = {
        {"applied signal vector size", pick(kSignalVectorSizeCombo, kSignal64),
         [] {
             EXPECT_STREQ(gState->signalVectorSize, "32");
             EXPECT_EQ(gSigVS, 32u);
         }},
        {"MIDI input off", pick(kMidiInputCombo, 0),
         [] {
             EXPECT_STREQ(gState->midiInputDevice, "virtual input");
             EXPECT_EQ(gOpenMidiInput, "virtual input");
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(
            launchWithWindow("[audio]\nindev=system\noutdev=system\nsigvs=32\n[midi]\nindev=virtual input\n"));
        const std::string printed =
            preferences({row.change, click(kApplyButton), pauseTheServer(), click(IDCANCEL)});
        EXPECT_EQ(occurrences(printed, kLate), 1u) << printed;
        EXPECT_TRUE(ServerCallPending());
        resumeTheServer();
        row.expectReturned();
        quitQuietly();
    }
}

// Cancel while an Apply still waits for the server: the Apply is made once
// the server answers, the record says what runs then, and Cancel says so.
TEST_F(PrefsAfterLoss, CancelDuringALateApplySaysItIsStillMade)
{
    ASSERT_NO_FATAL_FAILURE(launchWithWindow("[audio]\nindev=system\noutdev=system\nsigvs=32\n"));
    const std::string printed =
        preferences({pick(kSignalVectorSizeCombo, kSignal64), run([this](HWND) { server->signal(SIGSTOP); }),
                     click(kApplyButton), click(IDCANCEL)});
    EXPECT_NE(printed.find(kLate), std::string::npos) << printed;
    EXPECT_NE(printed.find("audio server does not answer: the change under way is made once it answers; Cancel "
                           "does not take it back\n"),
              std::string::npos)
        << printed;
    resumeTheServer();
    EXPECT_STREQ(gState->signalVectorSize, "64");
    EXPECT_EQ(gSigVS, 64u);
}

// Started before its server, the program finds it with Apply or OK: the
// audio and MIDI objects are made anew on JACK, and a note plays.
TEST_F(PrefsAfterLoss, ApplyOrOkFindsAServerStartedAfterTheProgram)
{
    // What both said: a name is said to be missing once.
    std::string said;
    for (const int button : {static_cast<int>(kApplyButton), IDOK}) {
        SCOPED_TRACE(button == IDOK ? "OK" : "Apply");
        if (!server) {
            ASSERT_NO_FATAL_FAILURE(startOwnServer());
        }
        server->stop();
        // Devices of the audio system the program started on, which JACK
        // does not list: Apply and OK open its first device.
        writeSettings(home, "[audio]\nindev=default\noutdev=default\n[midi]\nindev=virtual input\n");
        ASSERT_EQ(load(), 0);
        gPlugFactory = []() -> IPlugStandalone* { return MakePlug(nullptr, nullptr, false); };
        {
            StdoutCapture quiet;
            ASSERT_EQ(SWELLAppMain(2, 0, 0), 0);
        }
        ASSERT_NE(gHWND, nullptr);
        ASSERT_NE(AudioDriverName(), "Jack");
        server->start();
        ASSERT_TRUE(server->waitUntilUp());
        const std::string printed = preferences(
            button == IDOK ? SwellHeadless::Script{click(IDOK)} : SwellHeadless::Script{click(kApplyButton), close()});
        EXPECT_EQ(AudioDriverName(), "Jack") << printed;
        said += printed;
        ASSERT_TRUE(server->waitUntilPlaying()) << printed;
        EXPECT_TRUE(JackTest::notesSoundAtOutput(server->name())) << printed;
        quitQuietly();
    }
    EXPECT_EQ(occurrences(said, "audio output device \"default\" not found; the preferences choose \"system\"\n"), 1u)
        << said;
}

constexpr char kRefused[] = "audio server does not answer: nothing was changed\n";
constexpr int kSignal128 = 3;
static_assert(std::string_view(kSIGVSOptions[kSignal128]) == "128");

// What the fields show of the devices, the signal vector size, the MIDI
// input and Mono.
struct Shown {
    std::string inputDevice;
    std::string outputDevice;
    std::string signalVectorSize;
    std::string midiInput;
    bool mono = false;
    bool operator==(const Shown&) const = default;
    friend void PrintTo(const Shown& s, std::ostream* os)
    {
        *os << "{" << s.inputDevice << ", " << s.outputDevice << ", " << s.signalVectorSize << ", " << s.midiInput
            << ", mono " << s.mono << "}";
    }
};

Shown shownIn(HWND dialog)
{
    return {.inputDevice = selectedText(dialog, kInputDeviceCombo),
            .outputDevice = selectedText(dialog, kOutputDeviceCombo),
            .signalVectorSize = selectedText(dialog, kSignalVectorSizeCombo),
            .midiInput = selectedText(dialog, kMidiInputCombo),
            .mono = CheckGet(GetDlgItem(dialog, kMonoInputCheck))};
}

// Picks made while an Apply waits past its deadline are not made: each is
// taken back and said, and no field goes blank meanwhile (the default
// devices show as the devices they stand for). Once the server answers, the
// fields show what runs, and OK saves it.
TEST_F(PrefsAfterLoss, PicksWhileALateApplyWaitsAreTakenBack)
{
    ASSERT_NO_FATAL_FAILURE(launchWithWindow("[audio]\nindev=Built-in Input\noutdev=Built-in Output\nsigvs=32\n"
                                             "[midi]\nindev=virtual input\n"));
    Shown whileLate;
    Shown afterwards;
    const std::string printed = preferences(
        {pick(kSignalVectorSizeCombo, kSignal64), run([this](HWND) { server->signal(SIGSTOP); }),
         click(kApplyButton), pick(kMidiInputCombo, 0), pick(kSignalVectorSizeCombo, kSignal128),
         toggle(kMonoInputCheck), run([&](HWND dialog) { whileLate = shownIn(dialog); }),
         run([&](HWND dialog) {
             EXPECT_TRUE(ServerCallPending());
             resumeTheServer();
             afterwards = shownIn(dialog);
         }),
         click(IDOK)});
    EXPECT_EQ(occurrences(printed, kLate), 1u) << printed;
    EXPECT_EQ(occurrences(printed, kRefused), 3u) << printed;
    const Shown running{.inputDevice = "system",
                        .outputDevice = "system",
                        .signalVectorSize = "64",
                        .midiInput = "virtual input",
                        .mono = false};
    EXPECT_EQ(whileLate, running);
    EXPECT_EQ(afterwards, running);
    EXPECT_EQ(gSigVS, 64u);
    EXPECT_EQ(gOpenMidiInput, "virtual input");
    EXPECT_EQ(SharedField(gState->monoInput).load(), 0);
    const std::string file = fileText();
    EXPECT_NE(file.find("sigvs=64\n"), std::string::npos) << file;
    EXPECT_NE(file.find("[midi]\nindev=virtual input\n"), std::string::npos) << file;
    EXPECT_NE(file.find("monoinput=0\n"), std::string::npos) << file;
}

// OK pressed while Apply waits for a server that then goes late is taken
// back with the picks: the dialog stays open, so that nothing is saved that
// does not run. Pressed again once the server answers, it saves what runs.
TEST_F(PrefsAfterLoss, AnOkDuringAnApplyThatGoesLateKeepsTheDialogOpen)
{
    ASSERT_NO_FATAL_FAILURE(launchWithWindow("[audio]\nindev=system\noutdev=system\nsigvs=32\n"));
    static HWND waiting = nullptr;
    waiting = nullptr;
    SetServerWaitPump(
        [](std::chrono::milliseconds slice) {
            if (HWND dialog = std::exchange(waiting, nullptr))
                SendMessage(dialog, WM_COMMAND, IDOK, 0);
            std::this_thread::sleep_for(slice);
        },
        nullptr);
    bool openOnceLate = false;
    const std::string printed = preferences({pick(kSignalVectorSizeCombo, kSignal64), run([this](HWND dialog) {
                                                 server->signal(SIGSTOP);
                                                 waiting = dialog;
                                             }),
                                             click(kApplyButton), run([&](HWND) {
                                                 openOnceLate = true;
                                                 SetServerWaitPump(nullptr, nullptr);
                                                 resumeTheServer();
                                             }),
                                             click(IDOK)});
    SetServerWaitPump(nullptr, nullptr);
    EXPECT_EQ(waiting, nullptr) << "no OK during the wait";
    EXPECT_TRUE(openOnceLate) << printed;
    EXPECT_EQ(occurrences(printed, kLate), 1u) << printed;
    EXPECT_EQ(occurrences(printed, kRefused), 1u) << printed;
    EXPECT_EQ(gSigVS, 64u);
    EXPECT_NE(fileText().find("sigvs=64\n"), std::string::npos) << fileText();
}

// Escape right after Return or Apply, while the step still runs on a server
// that answers: the Cancel waits for the step, nothing is said of a server
// that does not answer, and then Cancel does what it does: after OK nothing
// is left open; after Apply the dialog closes back on the settings it
// opened with.
TEST_F(PrefsAfterLoss, CancelDuringAStepThatAnswersWaitsForIt)
{
    const struct {
        int button;
        INT_PTR result;
        unsigned int signalVectorSize;
    } rows[] = {{IDOK, IDOK, 64}, {kApplyButton, IDCANCEL, 32}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button == IDOK ? "OK" : "Apply");
        ASSERT_NO_FATAL_FAILURE(launchWithWindow("[audio]\nindev=system\noutdev=system\nsigvs=32\n"));
        // The window's events during the button's wait (the dialog's own
        // waits at its opening come before it is known): the Escape comes
        // at once.
        static HWND dialogWaiting = nullptr;
        static bool escapeSent = false;
        dialogWaiting = nullptr;
        escapeSent = false;
        SetServerWaitPump(
            [](std::chrono::milliseconds slice) {
                if (dialogWaiting && !std::exchange(escapeSent, true))
                    SendMessage(dialogWaiting, WM_COMMAND, IDCANCEL, 0);
                std::this_thread::sleep_for(slice);
            },
            nullptr);
        SwellHeadless::queueScript({pick(kSignalVectorSizeCombo, kSignal64),
                                    run([](HWND dialog) { dialogWaiting = dialog; }), click(row.button)});
        StdoutCapture out;
        const INT_PTR result = SWELL_DialogBox(IDD_DIALOG_PREF, gHWND, PreferencesDlgProc, 0);
        SetServerWaitPump(nullptr, nullptr);
        const std::string printed = out.text();
        EXPECT_TRUE(escapeSent);
        EXPECT_EQ(result, row.result) << printed;
        EXPECT_EQ(printed.find("does not answer"), std::string::npos) << printed;
        EXPECT_EQ(gSigVS, row.signalVectorSize) << printed;
        quitQuietly();
    }
}

// The release of a lost server, whose MIDI output's close waits for it for
// a second, is no server that does not answer: a step that releases it
// returns in time, also with a deadline shorter than that wait.
TEST_F(PrefsAfterLoss, TheReleaseOfALostServerIsNoSilentServer)
{
    ASSERT_NO_FATAL_FAILURE(launchWithWindow(
        "[audio]\nindev=system\noutdev=system\n[midi]\nindev=virtual input\noutdev=virtual output\n"));
    ASSERT_EQ(gOpenMidiOutput, "virtual output");
    server->stop();
    ASSERT_TRUE(JackTest::waitFor([] { return AudioServerShutDownNoticed(); }, JackTest::kGuardTime));
    StdoutCapture out;
    EXPECT_EQ(RunAudioServerStep(std::chrono::milliseconds(300), kChangeLines, [] { ReleaseLostAudioServer(); }),
              StepOutcome::ran);
    ASSERT_TRUE(JackTest::waitFor([] { return !ServerCallPending(); }, JackTest::kGuardTime));
    EXPECT_EQ(gMidiOut, nullptr);
    EXPECT_EQ(occurrences(out.text(), kStopped), 1u) << out.text();
    EXPECT_EQ(out.text().find("does not answer"), std::string::npos) << out.text();
}

// Without a MIDI system no port is listed: the stored one is not "not
// found", and stays chosen.
TEST_F(PrefsAfterLoss, CancelKeepsTheStoredPortAndOkWritesItUnchanged)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    // In a process of its own: the test's process holds the program's
    // clients, and one of the test's own closing beside them can hang libjack.
    std::optional<JackTest::HeldClient> keyboard(JackTest::HeldClient::midiOutput("zv-keyboard", "out"));
    ASSERT_TRUE(keyboard->ok());
    const std::string port = keyboard->name();
    ASSERT_NO_FATAL_FAILURE(launchWithWindow("[audio]\nindev=system\noutdev=system\n[midi]\nindev=" + port + "\n"));
    ASSERT_EQ(gOpenMidiInput, port);
    // The keyboard leaves while its server runs: its client closes cleanly.
    keyboard.reset();

    const std::string cancelled = preferences({loseTheServer(), close()});
    EXPECT_STREQ(gState->midiInputDevice, port.c_str());
    EXPECT_NE(cancelled.find("MIDI input: none (no MIDI system runs; \"" + port + "\" stays chosen)\n"),
              std::string::npos)
        << cancelled;
    EXPECT_EQ(cancelled.find("could not be opened"), std::string::npos) << cancelled;
    EXPECT_EQ(fileText().find("indev=off"), std::string::npos) << fileText();

    preferences({click(IDOK)});
    EXPECT_STREQ(gState->midiInputDevice, port.c_str());
    EXPECT_NE(fileText().find("[midi]\nindev=" + port + "\n"), std::string::npos) << fileText();
}

// Apply or OK right after a loss, before any tick took it: the loss is taken
// first, the audio objects are made anew, and the dialog shows the audio
// system that runs then.
TEST_F(PrefsAfterLoss, ApplyOrOkRightAfterALossStartsAnew)
{
    ASSERT_NO_FATAL_FAILURE(launchWithWindow("[audio]\nindev=system\noutdev=system\n"));
    std::string driverAfterApply;
    std::vector<std::string> outputsAfterApply;
    const std::string applied = preferences({loseTheServer(), click(kApplyButton), run([&](HWND dialog) {
                                                 driverAfterApply = selectedText(dialog, kDriverCombo);
                                                 outputsAfterApply = comboTexts(dialog, kOutputDeviceCombo);
                                             }),
                                             close()});
    EXPECT_EQ(occurrences(applied, kStopped), 1u) << applied;
    EXPECT_EQ(driverAfterApply, AudioDriverName());
    EXPECT_NE(driverAfterApply, "Jack");
    std::vector<std::string> listed;
    for (unsigned int device : gAudioOutputDevs)
        listed.push_back(GetAudioDeviceName(static_cast<int>(device)));
    EXPECT_EQ(outputsAfterApply, listed);
}

TEST_F(PrefsAfterLoss, OkRightAfterALossWithNothingChangedStartsAnew)
{
    ASSERT_NO_FATAL_FAILURE(launchWithWindow("[audio]\nindev=system\noutdev=system\n"));
    const std::string printed = preferences({loseTheServer(), click(IDOK)});
    const auto stopped = printed.find(kStopped);
    ASSERT_NE(stopped, std::string::npos) << printed;
    // The start after the loss makes a new audio object, which says its API.
    EXPECT_NE(printed.find("audio API: ", stopped), std::string::npos) << printed;
    EXPECT_EQ(occurrences(printed, kStopped), 1u) << printed;
}

// A stored output device the system does not list, or one that cannot
// play: the dialog shows the device Apply then opens, and says so once;
// Cancel takes the stored name back, and says what plays on.
TEST_F(PrefsAfterLoss, AStoredDeviceNotListedBecomesTheShownOne)
{
    const struct {
        const char* stored;
        const char* why;
    } rows[] = {{"No Such Output", "not found"}, {"mic", "has no output channels"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        writeSettings(home, std::string("[audio]\nindev=mic\noutdev=") + row.stored + "\n");
        ASSERT_EQ(load(), 0);
        FakeAudioApi& fake = installFakeAudio({{.name = "mic", .outputs = 0}, {.name = "speakers", .inputs = 0}});
        gPluginInstance = makeTestPlug();
        std::string shown;
        std::vector<FakeAudioApi::Opened> opened;
        std::string printed = dialog({run([&](HWND dialog) { shown = selectedText(dialog, kOutputDeviceCombo); }),
                                      click(kApplyButton), run([&](HWND) { opened = fake.opened; }), close()});
        // Said once, also when the dialog opens again.
        printed += dialog({close()});
        EXPECT_EQ(shown, "speakers");
        EXPECT_EQ(occurrences(printed, std::string("audio output device \"") + row.stored + "\" " + row.why +
                                           "; the preferences choose \"speakers\"\n"),
                  1u)
            << printed;
        ASSERT_FALSE(opened.empty()) << printed;
        EXPECT_EQ(opened.front().device, 1u);
        EXPECT_FALSE(opened.front().input);
        EXPECT_STREQ(gState->audioOutputDevice, row.stored);
        // The Cancel found no device of the stored name: the stream plays on.
        EXPECT_EQ(fake.opened, opened);
        EXPECT_TRUE(gDAC->isStreamRunning());
        EXPECT_EQ(printed.find("no audio stream"), std::string::npos) << printed;
        EXPECT_EQ(occurrences(printed, "; still playing on \"speakers\"\n"), 1u) << printed;
        quitQuietly();
    }
}

// A device the dialog shows leaves before Apply: Apply lists the devices
// anew, says that it has gone, and opens the one its line names, also when
// another device now stands at its place in the list.
TEST_F(PrefsAfterLoss, ADeviceThatLeftIsSaidAndApplyOpensTheOneItNames)
{
    const struct {
        const char* leaving;
        bool anotherAfterIt;
    } rows[] = {{"sink A", true}, {"sink C", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.leaving);
        writeSettings(home, std::string("[audio]\nindev=system\noutdev=") + row.leaving + "\n");
        ASSERT_EQ(load(), 0);
        std::vector<FakeAudioApi::Device> devices{{.name = "system"}, {.name = row.leaving, .inputs = 0}};
        if (row.anotherAfterIt)
            devices.push_back({.name = "sink B", .inputs = 0});
        FakeAudioApi& fake = installFakeAudio(devices);
        gPluginInstance = makeTestPlug();
        std::string shownBefore;
        std::string shownAfter;
        std::vector<FakeAudioApi::Opened> opened;
        const std::string printed =
            dialog({run([&](HWND dialog) {
                        shownBefore = selectedText(dialog, kOutputDeviceCombo);
                        fake.devices.erase(fake.devices.begin() + 1);
                    }),
                    click(kApplyButton), run([&](HWND dialog) {
                        shownAfter = selectedText(dialog, kOutputDeviceCombo);
                        opened = fake.opened;
                    }),
                    close()});
        EXPECT_EQ(shownBefore, row.leaving);
        EXPECT_EQ(shownAfter, "system");
        EXPECT_EQ(occurrences(printed, std::string("audio output device \"") + row.leaving +
                                           "\" not found; the preferences choose \"system\"\n"),
                  1u)
            << printed;
        ASSERT_EQ(opened.size(), 2u) << printed;
        EXPECT_EQ(opened.front().device, 0u);
        EXPECT_FALSE(opened.front().input);
        EXPECT_NE(printed.find("\noutdev = 0:system\n"), std::string::npos) << printed;
        quitQuietly();
    }
}

// The device Cancel returns to leaves after an Apply to another: Cancel
// finds it gone among the devices as they are now and plays on, instead of
// opening the device that now stands at its place in the list.
TEST_F(PrefsAfterLoss, CancelToADeviceThatLeftPlaysOn)
{
    writeSettings(home, "[audio]\nindev=system\noutdev=sink A\n");
    ASSERT_EQ(load(), 0);
    FakeAudioApi& fake =
        installFakeAudio({{.name = "system"}, {.name = "sink A", .inputs = 0}, {.name = "sink B", .inputs = 0}});
    gPluginInstance = makeTestPlug();
    std::string shown;
    std::vector<FakeAudioApi::Opened> applied;
    const std::string printed = dialog({pick(kOutputDeviceCombo, 2), click(kApplyButton), run([&](HWND dialog) {
                                            shown = selectedText(dialog, kOutputDeviceCombo);
                                            applied = fake.opened;
                                            fake.devices.erase(fake.devices.begin() + 1);
                                        }),
                                        close()});
    EXPECT_EQ(shown, "sink B");
    ASSERT_FALSE(applied.empty()) << printed;
    EXPECT_EQ(applied.front().device, 2u);
    EXPECT_EQ(fake.opened, applied) << printed;
    EXPECT_TRUE(gDAC->isStreamRunning());
    EXPECT_STREQ(gState->audioOutputDevice, "sink A");
    EXPECT_EQ(occurrences(printed, "audio device \"sink A\" not found; still playing on \"sink B\"\n"), 1u)
        << printed;
    quitQuietly();
}

// A stored input device without inputs: the dialog shows what Apply opens,
// the output alone at its own rates.
TEST_F(PrefsAfterLoss, AStoredInputWithoutInputsShowsNoInput)
{
    writeSettings(home, "[audio]\nindev=speakers\noutdev=speakers\n");
    ASSERT_EQ(load(), 0);
    FakeAudioApi& fake = installFakeAudio(
        {{.name = "mic", .outputs = 0, .rates = {48000}}, {.name = "speakers", .inputs = 0, .rates = {44100, 96000}}});
    gPluginInstance = makeTestPlug();
    int inputShown = 0;
    std::vector<std::string> inputChannels;
    std::vector<std::string> rates;
    std::vector<FakeAudioApi::Opened> opened;
    dialog({run([&](HWND dialog) {
                inputShown = selection(dialog, kInputDeviceCombo);
                inputChannels = comboTexts(dialog, kInput1Combo);
                rates = comboTexts(dialog, kSampleRateCombo);
            }),
            click(kApplyButton), run([&](HWND) { opened = fake.opened; }), close()});
    EXPECT_EQ(inputShown, -1);
    EXPECT_EQ(inputChannels, std::vector<std::string>{});
    EXPECT_EQ(rates, (std::vector<std::string>{"44100", "96000"}));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().device, 1u);
    EXPECT_FALSE(opened.front().input);
    EXPECT_STREQ(gState->audioInputDevice, "speakers");
}

// Without an input device the stream runs at the output device's rates.
TEST_F(PrefsAfterLoss, WithoutAnInputTheRatesAreTheOutputDevicesOwn)
{
    writeSettings(home, "[audio]\noutdev=speakers\n");
    ASSERT_EQ(load(), 0);
    installFakeAudio({{.name = "speakers", .inputs = 0, .rates = {44100, 96000}}});
    std::vector<std::string> rates;
    dialog({run([&](HWND dialog) { rates = comboTexts(dialog, kSampleRateCombo); }), close()});
    EXPECT_EQ(rates, (std::vector<std::string>{"44100", "96000"}));
}

// The device a stream opens is the device its line names, wherever it
// stands against the program's own client, which the audio system lists
// while the stream is open and which moves the places after it when the
// stream closes. A pick of the program's own client is a missing device.
TEST_F(PrefsAfterLoss, TheDeviceOpenedIsTheDeviceNamed)
{
    constexpr char kOwn[] = "RtApiJack";
    const struct {
        const char* name;
        std::vector<FakeAudioApi::Device> devices;
        std::size_t ownPlace;
        const char* target;
    } placements[] = {
        {"before the program's client", {{.name = "system"}, {.name = "target"}, {.name = "other"}}, 2, "target"},
        {"after the program's client", {{.name = "system"}, {.name = "target"}, {.name = "other"}}, 1, "target"},
        {"last", {{.name = "system"}, {.name = "other"}, {.name = "target"}}, 1, "target"},
        {"the program's client", {{.name = "system"}, {.name = "other"}}, 1, kOwn},
    };
    enum class Button { apply, ok, cancel };
    for (const auto& placement : placements)
        for (const bool input : {false, true})
            for (const Button button : {Button::apply, Button::ok, Button::cancel}) {
                if (button == Button::cancel && placement.target == std::string_view(kOwn))
                    continue;
                SCOPED_TRACE(std::string(placement.name) + (input ? ", input" : ", output") +
                             (button == Button::apply ? ", Apply" : button == Button::ok ? ", OK" : ", Cancel"));
                const char* key = input ? "indev" : "outdev";
                // Cancel returns to the target, stored, from an Apply to
                // another device.
                const std::string stored = button == Button::cancel ? placement.target : "system";
                writeSettings(home, std::string("[audio]\n") + (input ? "outdev" : "indev") + "=system\n" + key + "=" +
                                        stored + "\n");
                ASSERT_EQ(load(), 0);
                FakeAudioApi& fake = installFakeAudio(placement.devices);
                fake.ownClientPlace = placement.ownPlace;
                gPluginInstance = makeTestPlug();
                {
                    StdoutCapture quiet;
                    ASSERT_TRUE(TryToChangeAudio());
                }
                const int combo = input ? kInputDeviceCombo : kOutputDeviceCombo;
                const std::string picked = button == Button::cancel ? "system" : placement.target;
                // The last open of that side when the button has done its
                // work (Apply's, before the Cancel that closes the dialog).
                std::string opened;
                const auto lastOpened = [&fake, &opened, input](HWND) {
                    for (std::size_t i = 0; i < fake.opened.size(); ++i)
                        if (fake.opened[i].input == input)
                            opened = fake.openedNames[i];
                };
                SwellHeadless::Script script{pickNamed(combo, picked)};
                if (button == Button::ok)
                    script.push_back(click(IDOK));
                else if (button == Button::apply)
                    script.insert(script.end(), {click(kApplyButton), run(lastOpened), close()});
                else
                    script.insert(script.end(), {click(kApplyButton), close()});
                fake.openedNames.clear();
                fake.opened.clear();
                const std::string printed = dialog(script);
                if (button != Button::apply)
                    lastOpened(nullptr);
                const bool missing = placement.target == std::string_view(kOwn);
                const std::string expected = missing ? "system" : placement.target;
                EXPECT_EQ(opened, expected) << printed;
                EXPECT_NE(printed.find(std::string(input ? "\nindev = " : "\noutdev = ") +
                                       std::to_string(GetAudioDeviceID(expected.c_str())) + ":" + expected + "\n"),
                          std::string::npos)
                    << printed;
                EXPECT_EQ(printed.find("no audio"), std::string::npos) << printed;
                EXPECT_EQ(printed.find("still playing"), std::string::npos) << printed;
                // Said once: at the first pick of the program's client.
                if (missing && button == Button::apply) {
                    EXPECT_EQ(occurrences(printed, std::string("audio ") + (input ? "input" : "output") +
                                                       " device \"RtApiJack\" not found; the preferences choose "
                                                       "\"system\"\n"),
                              1u)
                        << printed;
                }
                if (button == Button::ok) {
                    EXPECT_STREQ(input ? gState->audioInputDevice : gState->audioOutputDevice, expected.c_str());
                }
                quitQuietly();
            }
}

// A pick made while a step of the dialog still waits for the server within
// its deadline is made once the step has ended, in its order: a MIDI input
// picked during an Apply's wait opens, and OK saves it.
TEST_F(PrefsAfterLoss, APickDuringAStepIsMadeAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(launchWithWindow("[audio]\nindev=system\noutdev=system\nsigvs=32\n[midi]\nindev=off\n"));
    // The window's events during the Apply's wait: the MIDI pick comes then.
    static HWND dialogWaiting = nullptr;
    static bool picked = false;
    dialogWaiting = nullptr;
    picked = false;
    SetServerWaitPump(
        [](std::chrono::milliseconds slice) {
            if (dialogWaiting && !std::exchange(picked, true)) {
                ComboSelect(GetDlgItem(dialogWaiting, kMidiInputCombo), 1);
                SendMessage(dialogWaiting, WM_COMMAND, MAKEWPARAM(kMidiInputCombo, CBN_SELCHANGE), 0);
            }
            std::this_thread::sleep_for(slice);
        },
        nullptr);
    std::string shown;
    const std::string printed =
        preferences({pick(kSignalVectorSizeCombo, kSignal64), run([](HWND dialog) { dialogWaiting = dialog; }),
                     click(kApplyButton), run([&](HWND dialog) {
                         dialogWaiting = nullptr;
                         shown = selectedText(dialog, kMidiInputCombo);
                     }),
                     click(IDOK)});
    SetServerWaitPump(nullptr, nullptr);
    EXPECT_TRUE(picked);
    EXPECT_EQ(shown, "virtual input");
    EXPECT_EQ(gOpenMidiInput, "virtual input") << printed;
    EXPECT_EQ(gSigVS, 64u);
    EXPECT_NE(fileText().find("[midi]\nindev=virtual input\n"), std::string::npos) << fileText();
    EXPECT_EQ(printed.find("does not answer"), std::string::npos) << printed;
}

// A step that went past its deadline and changed the record on its way (a
// device that left replaced by the first listed one): once it has ended,
// the fields show the record, not what they were put back to meanwhile.
TEST_F(PrefsAfterLoss, ALateStepThatChangesTheRecordIsShownOnceItEnds)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    std::optional<JackTest::HeldClient> sink(JackTest::HeldClient::inputs("zv-sink", server->name()));
    ASSERT_TRUE(sink->ok());
    const std::string name = sink->name();
    ASSERT_NO_FATAL_FAILURE(launchPlayingOn(name));
    std::string whileLate;
    std::string afterwards;
    // The server pauses once the step has replaced the device that left in
    // the record: as the stream's client opens.
    static PrivateServer* pausing = nullptr;
    pausing = server.get();
    gJackClientOpenedHook = [](const char* client) {
        const std::string_view opened(client);
        if (opened == "RtApiJack" || opened.starts_with("RtApiJack-"))
            if (PrivateServer* paused = std::exchange(pausing, nullptr))
                paused->signal(SIGSTOP);
    };
    const std::string printed = preferences(
        {run([&](HWND) {
             sink.reset();
             ASSERT_TRUE(connectionsReach(name + ":in_1", -1));
         }),
         click(kApplyButton), run([&](HWND dialog) {
             gJackClientOpenedHook = nullptr;
             EXPECT_TRUE(ServerCallPending());
             EXPECT_STREQ(gState->audioOutputDevice, "system");
             // A pick refused meanwhile shows the record as it was before
             // the step, which the step has already changed.
             ComboSelect(GetDlgItem(dialog, kSignalVectorSizeCombo), kSignal128);
             SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kSignalVectorSizeCombo, CBN_SELCHANGE), 0);
             whileLate = selectedText(dialog, kOutputDeviceCombo);
             resumeTheServer();
             afterwards = selectedText(dialog, kOutputDeviceCombo);
         }),
         click(IDOK)});
    EXPECT_EQ(occurrences(printed, kLate), 1u) << printed;
    EXPECT_EQ(occurrences(printed, kRefused), 1u) << printed;
    EXPECT_EQ(whileLate, name);
    EXPECT_EQ(afterwards, "system") << printed;
    EXPECT_STREQ(gState->audioOutputDevice, "system");
    EXPECT_NE(fileText().find("outdev=system\n"), std::string::npos) << fileText();
}

// A MIDI port picked while the stream is known to stall is not opened: the
// pick is taken back and said.
TEST_F(PrefsAfterLoss, AMidiPickOnAStalledServerIsTakenBack)
{
    ASSERT_NO_FATAL_FAILURE(launchWithWindow("[audio]\nindev=system\noutdev=system\n[midi]\nindev=off\n"));
    std::string shown;
    const std::string printed = preferences({pauseTheServer(), pick(kMidiInputCombo, 1), run([&](HWND dialog) {
                                                 shown = selectedText(dialog, kMidiInputCombo);
                                                 resumeTheServer();
                                             }),
                                             close()});
    EXPECT_EQ(occurrences(printed, kRefused), 1u) << printed;
    EXPECT_EQ(shown, "off");
    EXPECT_EQ(gOpenMidiInput, "off");
}

// OK with nothing changed after the device that plays has left: the record
// names the device that plays then, not the one that left.
TEST_F(PrefsAfterLoss, OkAfterThePlayingDeviceLeftSavesWhatPlays)
{
    FakeAudioApi& fake = playOnFake("[audio]\nindev=system\noutdev=sink Y\n",
                                    {{.name = "system"}, {.name = "sink Y", .inputs = 0}});
    const std::string printed = dialog({run([&](HWND) { fake.devices.pop_back(); }), click(IDOK)});
    ASSERT_FALSE(fake.openedNames.empty());
    EXPECT_EQ(fake.openedNames.back(), "system") << printed;
    EXPECT_STREQ(gState->audioOutputDevice, "system");
    EXPECT_EQ(occurrences(printed, "audio output device \"sink Y\" not found; the preferences choose \"system\"\n"), 1u)
        << printed;
}

// The server restarts without the device that played, while the dialog is
// open: the first Apply opens the first listed device, and says so.
TEST_F(PrefsAfterLoss, AfterARestartWithoutTheDeviceApplyPlaysOnTheFirstListed)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    std::optional<JackTest::HeldClient> sink(JackTest::HeldClient::inputs("zv-sink", server->name()));
    ASSERT_TRUE(sink->ok());
    const std::string name = sink->name();
    ASSERT_NO_FATAL_FAILURE(launchPlayingOn(name));
    const std::string printed = preferences({loseTheServer(), run([&](HWND) {
                                                 sink.reset();
                                                 server->start();
                                                 ASSERT_TRUE(server->waitUntilUp());
                                             }),
                                             click(kApplyButton), close()});
    EXPECT_EQ(occurrences(printed, kStopped), 1u) << printed;
    EXPECT_NE(printed.find("audio output device \"" + name + "\" not found; the preferences choose \"system\"\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("no audio stream"), std::string::npos) << printed;
    EXPECT_TRUE(server->waitUntilPlaying()) << printed;
}

// Cancel back to a device that left after an Apply to another, which has
// left too: nothing plays on the stream's device, so Cancel opens the first
// listed device and says so, instead of a line about a device that is gone.
TEST_F(PrefsAfterLoss, CancelWhenTheStreamsDeviceLeftTooOpensTheFirstListed)
{
    FakeAudioApi& fake = playOnFake("[audio]\nindev=system\noutdev=sink V\n",
                                    {{.name = "system"}, {.name = "sink V", .inputs = 0}, {.name = "sink W", .inputs = 0}});
    const std::string printed = dialog({pickNamed(kOutputDeviceCombo, "sink W"), click(kApplyButton),
                                        run([&](HWND) { fake.devices.resize(1); }), close()});
    EXPECT_EQ(printed.find("still playing"), std::string::npos) << printed;
    EXPECT_NE(printed.find("audio output device \"sink V\" not found; the preferences choose \"system\"\n"),
              std::string::npos)
        << printed;
    ASSERT_FALSE(fake.openedNames.empty());
    EXPECT_EQ(fake.openedNames.back(), "system") << printed;
    EXPECT_TRUE(gDAC->isStreamRunning());
}

// The server killed while its stream is known to stall: the loss is taken
// as any other, and once the server runs again Apply plays on it.
TEST_F(PrefsAfterLoss, AServerKilledWhileKnownToStallIsALoss)
{
    ASSERT_NO_FATAL_FAILURE(launchWithWindow("[audio]\nindev=system\noutdev=system\n"));
    const std::string printed = preferences({pauseTheServer(), run([this](HWND) {
                                                 server->kill();
                                                 server->stop();
                                                 server->start();
                                                 ASSERT_TRUE(server->waitUntilUp());
                                                 EXPECT_TRUE(JackTest::waitFor(
                                                     [] {
                                                         AudioWatchdogTick();
                                                         return !AudioServerKnownSilent();
                                                     },
                                                     JackTest::kGuardTime));
                                             }),
                                             click(kApplyButton), close()});
    EXPECT_EQ(occurrences(printed, kStopped), 1u) << printed;
    // Apply is made, not refused as on a server known to stall; a loaded
    // machine may make it late.
    EXPECT_EQ(printed.find(kChangeLines.refused), std::string::npos) << printed;
    EXPECT_TRUE(JackTest::waitFor([] { return !ServerCallPending(); }, JackTest::kGuardTime)) << printed;
    EXPECT_TRUE(server->waitUntilPlaying()) << printed;
}

// A device that left is said each time it goes missing: after it came back
// and played, it is said again when it leaves again, and OK saves what
// plays then.
TEST_F(PrefsAfterLoss, ADeviceMissingAgainIsSaidAgain)
{
    FakeAudioApi& fake = playOnFake("[audio]\nindev=system\noutdev=sink R\n",
                                    {{.name = "system"}, {.name = "sink R", .inputs = 0}});
    const std::string missing = "audio output device \"sink R\" not found; the preferences choose \"system\"\n";
    const auto lastOutput = [&fake] {
        std::string name;
        for (std::size_t i = 0; i < fake.opened.size(); ++i)
            if (!fake.opened[i].input)
                name = fake.openedNames[i];
        return name;
    };
    std::string printed;
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE("time " + std::to_string(time));
        printed += dialog({run([&](HWND) { fake.devices.pop_back(); }), click(IDOK)});
        EXPECT_EQ(occurrences(printed, missing), static_cast<std::size_t>(time)) << printed;
        EXPECT_EQ(lastOutput(), "system") << printed;
        EXPECT_STREQ(gState->audioOutputDevice, "system");
        // It comes back and is picked again.
        fake.devices.push_back({.name = "sink R", .inputs = 0});
        printed += dialog({pickNamed(kOutputDeviceCombo, "sink R"), click(IDOK)});
        EXPECT_EQ(lastOutput(), "sink R") << printed;
    }
}

// Devices that change between the program's listing and the stream's open:
// a failed open is tried again on the devices listed after it, the input
// included, and no device that opens is said not to.
TEST_F(PrefsAfterLoss, AnOpenThatFailedIsTriedAgainOnTheDevicesListedAfterIt)
{
    const struct {
        const char* name;
        std::function<void(FakeAudioApi&)> change;
        const char* input;
        const char* line;
    } rows[] = {
        // The input's place moved beyond the list: the input is not the
        // device that refuses.
        {"a device before the input left",
         [](FakeAudioApi& fake) { fake.devices.erase(fake.devices.begin() + 1); }, "mic B", nullptr},
        // The same devices listed after the failure: the input refused.
        {"the input is busy", [](FakeAudioApi& fake) { fake.devices[2].inputBusy = true; }, nullptr,
         "no audio input: audio device \"mic B\" could not be opened; playing without input\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeSettings(home, "[audio]\nindev=mic B\noutdev=system\n");
        ASSERT_EQ(load(), 0);
        FakeAudioApi& fake = installFakeAudio(
            {{.name = "system", .inputs = 0}, {.name = "mic A", .outputs = 0}, {.name = "mic B", .outputs = 0}});
        gPluginInstance = makeTestPlug();
        fake.beforeOpen = row.change;
        std::string printed;
        {
            StdoutCapture out;
            EXPECT_TRUE(TryToChangeAudio(MissingDevice::firstListed));
            printed = out.text();
        }
        // The stream that plays: the last output opened, and the input opened
        // with it, if any (the input opens after the output).
        ASSERT_FALSE(fake.opened.empty()) << printed;
        const bool withInput = fake.opened.back().input;
        const std::size_t output = fake.opened.size() - (withInput ? 2 : 1);
        EXPECT_EQ(fake.openedNames[output], "system") << printed;
        EXPECT_EQ(withInput ? fake.openedNames.back() : std::string(), row.input ? row.input : "") << printed;
        if (row.line) {
            EXPECT_EQ(occurrences(printed, row.line), 1u) << printed;
        } else {
            EXPECT_EQ(printed.find("could not be opened"), std::string::npos) << printed;
        }
        EXPECT_TRUE(gDAC->isStreamRunning()) << printed;
        quitQuietly();
    }
}

// The events of the dialog that come while a step waits for the server are
// done after it in the user's order: an OK or Cancel among them ends the
// dialog, and what follows it is dropped; nothing is made behind it.
TEST_F(PrefsAfterLoss, EventsDuringAStepAreDoneInTheirOrder)
{
    ASSERT_NO_FATAL_FAILURE(launchWithWindow("[audio]\nindev=system\noutdev=system\nsigvs=32\n[midi]\nindev=off\n"));
    constexpr int kSignal256 = 4;
    static_assert(std::string_view(kSIGVSOptions[kSignal256]) == "256");
    // The user's events while the window waits for the first step.
    using Event = std::function<void(HWND)>;
    const auto pickItem = [](int id, int item) -> Event {
        return [id, item](HWND dialog) {
            ComboSelect(GetDlgItem(dialog, id), item);
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
        };
    };
    const auto press = [](int id) -> Event { return [id](HWND dialog) { SendMessage(dialog, WM_COMMAND, id, 0); }; };
    const struct {
        const char* name;
        int step;
        std::vector<Event> during;
        INT_PTR result;
        const char* midiInput;
        unsigned int signalVectorSize;
        const char* file;
    } rows[] = {
        {"two picks of one field, then OK",
         kApplyButton,
         {pickItem(kSignalVectorSizeCombo, kSignal128), pickItem(kSignalVectorSizeCombo, kSignal256), press(IDOK)},
         IDOK,
         "off",
         256,
         "sigvs=256\n"},
        // Back to what the dialog opened with: the first row's OK.
        {"a MIDI pick and a size, then Cancel",
         kApplyButton,
         {pickItem(kMidiInputCombo, 1), pickItem(kSignalVectorSizeCombo, kSignal128), press(IDCANCEL)},
         IDCANCEL,
         "off",
         256,
         "sigvs=256\n"},
        {"a pick after OK",
         IDOK,
         {pickItem(kSignalVectorSizeCombo, kSignal128), pickItem(kMidiInputCombo, 1)},
         IDOK,
         "off",
         64,
         "sigvs=64\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        static HWND waiting = nullptr;
        static const std::vector<Event>* events = nullptr;
        waiting = nullptr;
        events = &row.during;
        SetServerWaitPump(
            [](std::chrono::milliseconds slice) {
                if (waiting && events) {
                    for (const Event& event : *std::exchange(events, nullptr))
                        event(waiting);
                }
                std::this_thread::sleep_for(slice);
            },
            nullptr);
        // The dialog ends with the events' OK or Cancel, or with the step's OK.
        SwellHeadless::queueScript(
            {pick(kSignalVectorSizeCombo, kSignal64), run([](HWND dialog) { waiting = dialog; }), click(row.step)});
        INT_PTR result = 0;
        std::string printed;
        {
            StdoutCapture out;
            result = SWELL_DialogBox(IDD_DIALOG_PREF, gHWND, PreferencesDlgProc, 0);
            printed = out.text();
        }
        SetServerWaitPump(nullptr, nullptr);
        waiting = nullptr;
        EXPECT_EQ(events, nullptr) << "the events came";
        EXPECT_EQ(result, row.result) << printed;
        EXPECT_EQ(gOpenMidiInput, row.midiInput) << printed;
        EXPECT_STREQ(gState->midiInputDevice, row.midiInput);
        EXPECT_EQ(gSigVS, row.signalVectorSize) << printed;
        if (result == IDOK)
            UpdateINI();
        EXPECT_NE(fileText().find(row.file), std::string::npos) << fileText();
        EXPECT_EQ(printed.find("does not answer"), std::string::npos) << printed;
    }
}

// The place of the item of that text in the combo; -1 when not listed.
int itemOf(HWND dialog, int id, const std::string& text)
{
    const std::vector<std::string> items = comboTexts(dialog, id);
    const auto found = std::ranges::find(items, text);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// A pick made while a step waits, of a device the step found gone: it is
// said, and nothing is changed.
TEST_F(PrefsAfterLoss, AQueuedPickOfADeviceTheStepFoundGoneIsSaid)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    std::optional<JackTest::HeldClient> sink(JackTest::HeldClient::inputs("zv-gone", server->name()));
    ASSERT_TRUE(sink->ok());
    const std::string name = sink->name();
    ASSERT_NO_FATAL_FAILURE(launchWithWindow("[audio]\nindev=system\noutdev=system\n"));
    static HWND waiting = nullptr;
    static std::string picked;
    waiting = nullptr;
    picked = name;
    SetServerWaitPump(
        [](std::chrono::milliseconds slice) {
            if (HWND dialog = std::exchange(waiting, nullptr)) {
                ComboSelect(GetDlgItem(dialog, kOutputDeviceCombo), itemOf(dialog, kOutputDeviceCombo, picked));
                SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kOutputDeviceCombo, CBN_SELCHANGE), 0);
            }
            std::this_thread::sleep_for(slice);
        },
        nullptr);
    std::string shown;
    const std::string printed = preferences({run([&](HWND dialog) {
                                                 // Listed when the dialog opened, gone before Apply.
                                                 EXPECT_GE(itemOf(dialog, kOutputDeviceCombo, name), 0);
                                                 sink.reset();
                                                 EXPECT_TRUE(connectionsReach(name + ":in_1", -1));
                                                 waiting = dialog;
                                             }),
                                             click(kApplyButton),
                                             run([&](HWND dialog) {
                                                 shown = selectedText(dialog, kOutputDeviceCombo);
                                             }),
                                             close()});
    SetServerWaitPump(nullptr, nullptr);
    EXPECT_EQ(occurrences(printed, "preferences: \"" + name + "\" is no longer listed; nothing was changed\n"), 1u)
        << printed;
    EXPECT_EQ(shown, "system");
    EXPECT_STREQ(gState->audioOutputDevice, "system");
}

// Lines that were false: Cancel after the dialog's own listing went late
// has no change under way to speak of; a quit during a step drops the
// events that came during it unsaid.
TEST_F(PrefsAfterLoss, NoLineSpeaksOfAChangeThatWasNotAsked)
{
    ASSERT_NO_FATAL_FAILURE(launchWithWindow("[audio]\nindev=system\noutdev=system\n[midi]\nindev=off\n"));
    // The server pauses just before the dialog opens: its listing goes late,
    // while the server is still paused far past the answer time.
    server->signal(SIGSTOP);
    std::jthread resumer = resumeLater(5 * kServerAnswerTime);
    bool pausedWhenShown = false;
    const std::string cancelled = preferences({run([&](HWND) { pausedWhenShown = server->isStopped(); }), close()});
    resumer.request_stop();
    resumer.join();
    resumeTheServer();
    EXPECT_TRUE(pausedWhenShown) << "the dialog waited for the server";
    EXPECT_NE(cancelled.find("audio server does not answer: the preferences show the devices listed before\n"),
              std::string::npos)
        << cancelled;
    EXPECT_EQ(cancelled.find("Cancel does not take it back"), std::string::npos) << cancelled;

    // A quit while Apply waits for a paused server, after two picks.
    static HWND waiting = nullptr;
    static bool quit = false;
    waiting = nullptr;
    quit = false;
    SetServerWaitPump(
        [](std::chrono::milliseconds slice) {
            if (HWND dialog = std::exchange(waiting, nullptr)) {
                for (const int id : {kMidiInputCombo, kSignalVectorSizeCombo}) {
                    ComboSelect(GetDlgItem(dialog, id), 1);
                    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
                }
                quit = true;
            }
            std::this_thread::sleep_for(slice);
        },
        [] { return quit; });
    const std::string quitting = preferences({run([this](HWND dialog) {
                                                  server->signal(SIGSTOP);
                                                  waiting = dialog;
                                              }),
                                              click(kApplyButton), close()});
    SetServerWaitPump(nullptr, nullptr);
    resumeTheServer();
    EXPECT_TRUE(quit);
    EXPECT_EQ(quitting.find(kRefused), std::string::npos) << quitting;
    EXPECT_EQ(gOpenMidiInput, "off") << quitting;
}

// Cancel after the server restarted, with the dialog open across the
// restart or opened after it, starts the stream of the record (its device,
// its sizes) and the MIDI ports anew, and says the MIDI input once.
TEST_F(PrefsAfterLoss, CancelAfterARestartSaysTheMidiInputOnce)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    for (const bool openAcross : {true, false}) {
        SCOPED_TRACE(openAcross ? "the dialog open across the restart" : "the dialog opened after the restart");
        const std::string stem = "=" + JackTest::uniqueName("zv-sink-r");
        std::optional<JackTest::HeldClient> sink(JackTest::HeldClient::inputs(stem, server->name()));
        ASSERT_TRUE(sink->ok());
        const std::string name = sink->name();
        ASSERT_NO_FATAL_FAILURE(launchConnectedTo(
            "[audio]\nindev=system\noutdev=" + name + "\nsigvs=32\n[midi]\nindev=virtual input\n", name + ":in_1"));
        // The server comes back with the device, under its name.
        const auto restart = [&] {
            sink.reset();
            server->start();
            ASSERT_TRUE(server->waitUntilUp());
            sink.emplace(JackTest::HeldClient::inputs(stem, server->name()));
            ASSERT_EQ(sink->name(), name);
        };
        SwellHeadless::Script script{close()};
        if (openAcross) {
            script = {pick(kSignalVectorSizeCombo, kSignal64), click(kApplyButton), loseTheServer(),
                      run([&](HWND) { restart(); }), close()};
        } else {
            server->stop();
            ASSERT_TRUE(tickUntilSaid(kStopped));
            ASSERT_NO_FATAL_FAILURE(restart());
        }
        const std::string printed = preferences(script);
        EXPECT_EQ(occurrences(printed, "MIDI input: \"To ZorbVexor\" (virtual port)\n"), 1u) << printed;
        EXPECT_TRUE(connectionsReach(name + ":in_1", 1)) << printed;
        EXPECT_TRUE(connectionsReach("system:capture_1", 1)) << printed;
        EXPECT_EQ(gSigVS, 32u);
        EXPECT_TRUE(JackTest::notesSoundAtOutput(server->name())) << printed;
        quitQuietly();
    }
}

// A device that leaves between the program's listing and the stream's
// connections: the stream that reached another device, or failed to open,
// is opened again on the devices listed then, on the device named; also
// when the device is back before that listing, which then equals the one
// before the open.
TEST_F(PrefsAfterLoss, ADeviceThatLeavesDuringTheOpenMovesNoStreamElsewhere)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    const struct {
        const char* name;
        bool deviceAfterTarget;
        bool comesBack;
    } rows[] = {
        {"another device takes the target's place", true, false},
        {"the target's place is gone", false, false},
        {"another device takes the target's place while the one before it leaves and comes back", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        static std::optional<JackTest::HeldClient> leaving;
        static std::string leavingStem;
        leavingStem = "=" + JackTest::uniqueName("zv-leaving");
        leaving.emplace(JackTest::HeldClient::inputs(leavingStem, server->name()));
        const JackTest::HeldClient target = JackTest::HeldClient::inputs("zv-target", server->name());
        std::optional<JackTest::HeldClient> after;
        if (row.deviceAfterTarget)
            after.emplace(JackTest::HeldClient::inputs("zv-after", server->name()));
        ASSERT_TRUE(leaving->ok() && target.ok() && (!after || after->ok()));
        ASSERT_NO_FATAL_FAILURE(launchWithWindow("[audio]\nindev=system\noutdev=system\n"));
        static std::string leavingName;
        static std::string serverName;
        // Armed until the device has left; then, for a device that comes
        // back, until it is back.
        static bool toLeave = false;
        static bool toComeBack = false;
        leavingName = leaving->name();
        serverName = server->name();
        toLeave = true;
        toComeBack = row.comesBack;
        // The stream's own client opens after the listing, before the
        // library looks its device up: the device before the target leaves.
        // The listing after the failed open opens its own client first: the
        // device comes back before it lists.
        gJackClientOpenedHook = [](const char* client) {
            const std::string_view name(client);
            const bool stream = name == "RtApiJack" || name.starts_with("RtApiJack-");
            if (stream && std::exchange(toLeave, false)) {
                const ServerWaitExcuse excuse;
                leaving.reset();
                JackTest::waitForPorts({JackTest::unlisted(leavingName + ":in_1")}, serverName);
            } else if (!toLeave && name.starts_with("RtApiJackCount") && std::exchange(toComeBack, false)) {
                const ServerWaitExcuse excuse;
                leaving.emplace(JackTest::HeldClient::inputs(leavingStem, serverName));
            }
        };
        bool onTarget = false;
        bool offAfter = true;
        const std::string printed =
            preferences({pickNamed(kOutputDeviceCombo, target.name()), click(kApplyButton), run([&](HWND) {
                             onTarget = connectionsReach(target.name() + ":in_1", 1);
                             if (after)
                                 offAfter = connectionsReach(after->name() + ":in_1", 0);
                         }),
                         click(IDOK)});
        gJackClientOpenedHook = nullptr;
        EXPECT_FALSE(toLeave) << "the device left during the open";
        EXPECT_FALSE(toComeBack) << "the device came back before the listing after the open";
        EXPECT_EQ(leaving && leaving->name() == leavingName, row.comesBack);
        EXPECT_TRUE(onTarget) << printed;
        EXPECT_TRUE(offAfter) << printed;
        // With its input, which did not refuse.
        EXPECT_TRUE(connectionsReach("system:capture_1", 1)) << printed;
        EXPECT_EQ(printed.find("no audio stream"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("could not be opened"), std::string::npos) << printed;
        // Opened at the place of the listing before the device left, then
        // at its place in the listing after the open.
        EXPECT_EQ(occurrences(printed, "\noutdev = 2:" + target.name() + "\n"), row.comesBack ? 2u : 1u) << printed;
        EXPECT_EQ(occurrences(printed, "\noutdev = 1:" + target.name() + "\n"), row.comesBack ? 0u : 1u) << printed;
        if (after) {
            EXPECT_EQ(occurrences(printed, "the audio devices changed while the stream opened: it reached \"" +
                                               after->name() + "\"\n"),
                      1u)
                << printed;
        }
        leaving.reset();
        quitQuietly();
    }
}

} // namespace
