#include "FakeAudio.h"
#include "OwnServerShellFixture.h"
#include "SwellDriver.h"
#include "app_dialog.h"
#include "app_resource.h"

#include <optional>

namespace {

using namespace SwellDriver;

constexpr char kStopped[] = "audio stream stopped: the audio server shut the stream down\n";

// What the preferences show and keep once the audio server is gone, and
// which devices they show: what Apply and OK open.
class PrefsAfterLoss : public OwnServerShellTest {
protected:
    void SetUp() override
    {
        OwnServerShellTest::SetUp();
        SwellHeadless::install();
        SwellHeadless::reset();
    }
    void TearDown() override
    {
        {
            StdoutCapture quiet;
            SWELLAppMain(3, 0, 0);
        }
        EXPECT_EQ(SwellHeadless::backend().failures, std::vector<std::string>{});
        SwellHeadless::reset();
        OwnServerShellTest::TearDown();
    }

    // The launched program, its window and stream on the test's server.
    void launchWithWindow(const std::string& settings)
    {
        gPlugFactory = makeTestPlug;
        ASSERT_NO_FATAL_FAILURE(launchOnOwnServer(settings, [] { ASSERT_EQ(SWELLAppMain(2, 0, 0), 0); }));
        ASSERT_NE(gHWND, nullptr);
    }

    // Stops the server and waits for its notice, which no tick takes.
    SwellHeadless::Step loseTheServer()
    {
        return run([this](HWND) {
            server->stop();
            EXPECT_TRUE(JackTest::waitFor([] { return AudioServerShutDownNoticed(); }, JackTest::kGuardTime));
        });
    }

    // File -> Preferences... with the script; what it printed.
    std::string preferences(SwellHeadless::Script script)
    {
        SwellHeadless::queueScript(std::move(script));
        StdoutCapture out;
        SendMessage(gHWND, WM_COMMAND, kCommandPreferences, 0);
        return out.text();
    }

    // The dialog alone, on the devices of a fake audio system.
    std::string dialog(SwellHeadless::Script script)
    {
        SwellHeadless::queueScript(std::move(script));
        StdoutCapture out;
        SWELL_DialogBox(IDD_DIALOG_PREF, nullptr, PreferencesDlgProc, 0);
        return out.text();
    }

    std::string fileText() const { return readText(settingsPath(home)); }
};

// Without a MIDI system no port is listed: the stored one is not "not
// found", and stays chosen.
TEST_F(PrefsAfterLoss, CancelKeepsTheStoredPortAndOkWritesItUnchanged)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    std::optional<JackTest::MidiSource> keyboard(std::in_place, "zv-keyboard");
    ASSERT_TRUE(keyboard->ok());
    const std::string port = keyboard->portName();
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

// A stored device the system does not list: the dialog shows the device
// Apply then opens, and says so once; Cancel takes the stored name back.
TEST_F(PrefsAfterLoss, AStoredDeviceNotListedBecomesTheShownOne)
{
    writeSettings(home, "[audio]\nindev=mic\noutdev=No Such Output\n");
    ASSERT_EQ(load(), 0);
    FakeAudioApi& fake = installFakeAudio({{.name = "mic", .outputs = 0}, {.name = "speakers", .inputs = 0}});
    gPluginInstance = makeTestPlug();
    std::string shown;
    std::vector<FakeAudioApi::Opened> opened;
    const std::string printed = dialog({run([&](HWND dialog) { shown = selectedText(dialog, kOutputDeviceCombo); }),
                                        click(kApplyButton), run([&](HWND) { opened = fake.opened; }), close()});
    EXPECT_EQ(shown, "speakers");
    EXPECT_EQ(occurrences(printed, "audio output device \"No Such Output\" not found; the preferences choose "
                                   "\"speakers\"\n"),
              1u)
        << printed;
    ASSERT_FALSE(opened.empty()) << printed;
    EXPECT_EQ(opened.front().device, 1u);
    EXPECT_FALSE(opened.front().input);
    EXPECT_STREQ(gState->audioOutputDevice, "No Such Output");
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

} // namespace
