#include "JackShellFixture.h"
#include "SwellDriver.h"
#include "app_dialog.h"
#include "app_resource.h"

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

    void launch()
    {
        writeSettings(home, "[audio]\nindev=system\noutdev=system\n[midi]\nindev=off\noutdev=off\n");
        ASSERT_EQ(load(), 0);
        gPlugFactory = makeTestPlug;
        StdoutCapture quiet;
        ASSERT_EQ(SWELLAppMain(2, 0, 0), 0);
        ASSERT_NE(gHWND, nullptr);
        ASSERT_TRUE(gDAC->isStreamRunning());
        testLog().clear();
    }

    // File -> Preferences... with the script.
    void preferences(SwellHeadless::Script script)
    {
        SwellHeadless::queueScript(std::move(script));
        StdoutCapture quiet;
        SendMessage(gHWND, WM_COMMAND, kCommandPreferences, 0);
    }

    std::string fileText() const { return readText(settingsPath(home)); }

    JackTest::Client probe;
    const std::vector<std::string> kRestart{"OnActivate(false)", "Reset(32, 44100)", "OnActivate(true)"};
};

TEST_F(PrefsJack, AMidiChannelChangeRestartsTheStreamAndIsWritten)
{
    launch();
    preferences({pick(kMidiInputChannelCombo, 5), click(IDOK)});
    EXPECT_EQ(lifecycle(), kRestart);
    EXPECT_TRUE(gDAC->isStreamRunning());
    EXPECT_NE(fileText().find("[midi]\nindev=off\noutdev=off\ninchan=5\n"), std::string::npos) << fileText();
}

TEST_F(PrefsJack, ApplyRestartsEvenUnchangedAndWritesNothing)
{
    launch();
    const std::string file = fileText();
    preferences({click(kApplyButton), close()});
    EXPECT_EQ(lifecycle(), kRestart);
    EXPECT_TRUE(gDAC->isStreamRunning());
    EXPECT_EQ(fileText(), file);
}

TEST_F(PrefsJack, AMidiPortOpensAtOnceAndCancelTakesItBack)
{
    launch();
    const std::string file = fileText();
    bool visibleBeforeClosing = false;
    preferences({pick(kMidiInputCombo, 1), run([&](HWND dialog) {
                     EXPECT_EQ(selectedText(dialog, kMidiInputCombo), "virtual input");
                     visibleBeforeClosing = JackTest::waitFor([&] { return probe.portExists(kVirtualInputPort); }, 5s);
                 }),
                 close()});
    EXPECT_TRUE(visibleBeforeClosing);
    EXPECT_TRUE(JackTest::waitFor([&] { return !probe.portExists(kVirtualInputPort); }, 5s));
    EXPECT_STREQ(gState->midiInputDevice, "off");
    EXPECT_EQ(lifecycle(), kRestart);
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
    ASSERT_TRUE(JackTest::waitFor([&] { return !probe.portExists(name + ":in_1"); }, 5s));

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
