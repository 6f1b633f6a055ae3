#pragma once

#include "ShellFixture.h"
#include "StdoutCapture.h"
#include "SwellDriver.h"
#include "app_dialog.h"
#include "app_resource.h"

#include <cstring>

// A device as the audio library describes it.
inline RtAudio::DeviceInfo audioDevice(const std::string& name, unsigned int inputs, unsigned int outputs,
                                       std::vector<unsigned int> rates = {44100, 48000})
{
    RtAudio::DeviceInfo info{};
    info.probed = true;
    info.name = name;
    info.inputChannels = inputs;
    info.outputChannels = outputs;
    info.sampleRates = std::move(rates);
    return info;
}

inline void setText(char (&field)[kStateTextSize], const char* text)
{
    std::snprintf(field, kStateTextSize, "%s", text);
}

// A loaded shell without audio server and the headless window layer: the
// device lists and their information come from a table the test sets.
class PrefsTest : public SwellDriver::Test {
protected:
    void SetUp() override
    {
        SwellDriver::Test::SetUp();
        RegisterAppResources();
        ASSERT_TRUE(home.ok());
        writeSettings(home, settings());
        ScopedEnvironment env("HOME", home.path().c_str());
        ASSERT_EQ(SWELLAppMain(1, 0, 0), 0);
    }
    void TearDown() override
    {
        gAudioDeviceInfoSource = {};
        {
            StdoutCapture quiet;
            Cleanup();
        }
        SwellDriver::Test::TearDown();
    }

    virtual std::string settings() const { return "[audio]\nindev=system\noutdev=system\n"; }

    // The lists of a probe of these devices; the dialog asks the table too.
    void setDevices(std::vector<RtAudio::DeviceInfo> devices)
    {
        StdoutCapture quiet;
        AudioDeviceLists lists = BuildAudioDeviceLists(devices);
        gAudioIDDevNames = lists.names;
        gAudioInputDevs = lists.inputs;
        gAudioOutputDevs = lists.outputs;
        gDefaultAudioInputDev = lists.defaultInput;
        gDefaultAudioOutputDev = lists.defaultOutput;
        gAudioDeviceInfoSource = [devices](unsigned int device) { return devices.at(device); };
    }

    // MIDI objects that open no port until asked, with lists of the choices
    // only, and "off" stored for both ports.
    void setMidiObjects(std::vector<std::string> inputs = {"off", "virtual input"})
    {
        gMidiIn = new RtMidiIn(RtMidi::UNIX_JACK, "test in");
        gMidiOut = new RtMidiOut(RtMidi::UNIX_JACK, "test out");
        gMIDIInputDevNames = std::move(inputs);
        gMIDIOutputDevNames = {"off", "virtual output"};
        setText(gState->midiInputDevice, "off");
        setText(gState->midiOutputDevice, "off");
    }

    // Runs the dialog with the script; its result.
    INT_PTR runDialog(SwellHeadless::Script script)
    {
        SwellHeadless::queueScript(std::move(script));
        return SWELL_DialogBox(IDD_DIALOG_PREF, nullptr, PreferencesDlgProc, 0);
    }

    // Opens the dialog, lets the look see it, and cancels.
    void look(std::function<void(HWND)> see)
    {
        EXPECT_EQ(runDialog({SwellDriver::run(std::move(see)), SwellDriver::close()}), IDCANCEL);
    }

    std::string fileText() const { return readText(settingsPath(home)); }

    // No audio server: the test's tables are the only devices.
    ScopedEnvironment noServer{"JACK_DEFAULT_SERVER", "zv-no-such-server"};
    TempDir home;
};
