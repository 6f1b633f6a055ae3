#include "JackShellFixture.h"
#include "SwellDriver.h"
#include "app_dialog.h"
#include "app_resource.h"

#include <cstdio>
#include <optional>

namespace {

using namespace std::chrono_literals;
using namespace SwellDriver;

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
    void launch()
    {
        writeSettings(home, "[audio]\nindev=system\noutdev=system\n[midi]\nindev=off\noutdev=off\n");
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
        ASSERT_TRUE(gDAC->isStreamRunning()) << "the launch started no stream:\n" << printed;
        startedAt = testLog().size();
    }

    // File -> Preferences... with the script. The script's checks run inside
    // the capture: when one fails, what was captured is shown.
    void preferences(SwellHeadless::Script script)
    {
        SwellHeadless::queueScript(std::move(script));
        const bool failedBefore = HasFailure();
        StdoutCapture out;
        SendMessage(gHWND, WM_COMMAND, kCommandPreferences, 0);
        const std::string printed = out.text();
        if (HasFailure() && !failedBefore)
            std::fputs(printed.c_str(), stdout);
    }

    std::string fileText() const { return readText(settingsPath(home)); }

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
    EXPECT_EQ(lifecycle(startedAt), kRestart);
    EXPECT_TRUE(gDAC->isStreamRunning());
    EXPECT_EQ(fileText(), file);
}

TEST_F(PrefsJack, ADepartedClientIsNoCrash)
{
    std::optional<JackTest::Recorder> recorder(std::in_place, 1.0);
    ASSERT_TRUE(recorder->ok());
    const std::string name = recorder->name();
    loadWithAudio("[audio]\nindev=system\noutdev=" + name + "\n");
    ASSERT_NE(std::find(gAudioIDDevNames.begin(), gAudioIDDevNames.end(), name), gAudioIDDevNames.end());
    recorder.reset();
    ASSERT_TRUE(JackTest::waitFor([&] { return !probe.portExists(name + ":in_1"); }, JackTest::kGuardTime));

    SwellHeadless::queueScript({run([&](HWND dialog) {
                                    EXPECT_EQ(selectedText(dialog, kOutputDeviceCombo), name);
                                    EXPECT_TRUE(comboTexts(dialog, kOutput1Combo).empty());
                                    EXPECT_TRUE(comboTexts(dialog, kSampleRateCombo).empty());
                                }),
                                close()});
    StdoutCapture out;
    EXPECT_EQ(SWELL_DialogBox(IDD_DIALOG_PREF, nullptr, PreferencesDlgProc, 0), IDCANCEL);
    EXPECT_NE(out.text().find("RtApiJack::getDeviceInfo"), std::string::npos) << out.text();
}

} // namespace
