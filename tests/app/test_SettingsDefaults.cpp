#include "FakeAudio.h"
#include "ShellFixture.h"
#include "StdoutCapture.h"

#include <cstring>
#include <map>
#include <sstream>

namespace {

// The keys of a settings file as "[section]key" with their values; the
// writer keeps the lines of a file where they were.
std::map<std::string, std::string> entries(const std::string& text)
{
    std::map<std::string, std::string> found;
    std::istringstream lines(text);
    std::string section;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with('['))
            section = line;
        else if (const auto equals = line.find('='); equals != std::string::npos)
            found[section + line.substr(0, equals)] = line.substr(equals + 1);
    }
    return found;
}

// What a start writes from a file that names no MIDI port and holds only
// defaults, but for the IO vector size.
std::map<std::string, std::string> defaultEntries(const std::string& iovs)
{
    return entries("[audio]\ndriver=0\nindev=Built-in Input\noutdev=Built-in Output\nin1=1\nin2=2\nout1=1\n"
                   "out2=2\nmonoinput=0\niovs=" +
                   iovs + "\nsigvs=32\nsr=44100\n[midi]\nindev=no input\noutdev=no output\ninchan=0\noutchan=0\n");
}

// A settings file with one value the program cannot use, and the line that
// names it: "setting KEY in [SECTION] of PATH: REFUSAL; using FALLBACK".
struct Row {
    std::string settings;
    const char* key;
    std::string refusal;
    const char* fallback;
    // The IO vector size the file keeps.
    const char* iovs = "512";

    std::string section() const { return settings.substr(1, settings.find(']') - 1); }
};

class SettingsDefaults : public ShellTest {
protected:
    std::string line(const Row& row) const
    {
        return "setting " + std::string(row.key) + " in [" + row.section() + "] of " + settingsPath(home) + ": " +
               row.refusal + "; using " + row.fallback + "\n";
    }

    // A stream on a fake device "card" with 2 channels each way at 44100 or
    // 48000 Hz; what the start printed.
    std::string startOnCard(std::vector<FakeAudioApi::Device> devices = {{.name = "card"}})
    {
        fake = &installFakeAudio(std::move(devices));
        gPluginInstance = makeTestPlug();
        StdoutCapture out;
        EXPECT_TRUE(TryToChangeAudio());
        return out.text();
    }

    // What the default settings open on "card".
    static std::vector<FakeAudioApi::Opened> defaultStream(unsigned int rate = 44100, unsigned int frames = 512)
    {
        return {{.device = 0, .input = false, .firstChannel = 0, .channels = 2, .rate = rate, .bufferFrames = frames},
                {.device = 0, .input = true, .firstChannel = 0, .channels = 2, .rate = rate, .bufferFrames = frames}};
    }

    static AppState defaultRecord()
    {
        AppState record;
        std::strcpy(record.midiInputDevice, kMissingMidiInput);
        std::strcpy(record.midiOutputDevice, kMissingMidiOutput);
        return record;
    }

    FakeAudioApi* fake = nullptr;
};

const std::string kNot16Bits = "\" is not a number from 1 to 65535";

TEST_F(SettingsDefaults, WhatNoDeviceCouldUseIsReplacedAtLoad)
{
    const Row rows[] = {
        {"[audio]\ndriver=1\n", "driver",
         "\"1\" is not an audio driver here; the only one is 0, the system's audio service (JACK, PulseAudio or "
         "ALSA)",
         "0"},
        {"[audio]\nin1=0\n", "in1", "\"0" + kNot16Bits, "1"},
        {"[audio]\nin2=70000\n", "in2", "\"70000" + kNot16Bits, "2"},
        {"[audio]\nout1=-1\n", "out1", "\"-1" + kNot16Bits, "1"},
        {"[audio]\nout2=2x\n", "out2", "\"2x" + kNot16Bits, "2"},
        {"[audio]\nmonoinput=2\n", "monoinput", "\"2\" is not a number from 0 to 1", "0"},
        {"[audio]\niovs=16\n", "iovs", "\"16\" is not a number from 32 to 8192", "512"},
        {"[audio]\niovs=16384\n", "iovs", "\"16384\" is not a number from 32 to 8192", "512"},
        {"[audio]\nsigvs=8\n", "sigvs", "\"8\" is not a number from 16 to 1024", "32"},
        {"[audio]\nsigvs=2048\n", "sigvs", "\"2048\" is not a number from 16 to 1024", "32"},
        {"[audio]\niovs=256\nsigvs=512\n", "sigvs", "\"512\" is above iovs 256", "32", "256"},
        {"[audio]\nsr=44100.0\n", "sr", "\"44100.0\" is not a number from 1 to 384000", "44100"},
        {"[audio]\nsr=768000\n", "sr", "\"768000\" is not a number from 1 to 384000", "44100"},
        {"[midi]\ninchan=17\n", "inchan", "\"17\" is not a number from 0 to 16", "0"},
        {"[midi]\noutchan=99999\n", "outchan", "\"99999\" is not a number from 0 to 16", "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.settings);
        writeSettings(home, row.settings);
        {
            StdoutCapture out;
            ASSERT_EQ(load(), 0);
            EXPECT_EQ(out.text(), line(row));
        }
        EXPECT_EQ(entries(readText(settingsPath(home))), defaultEntries(row.iovs));
        const std::string printed = startOnCard();
        EXPECT_EQ(printed.find("setting "), std::string::npos) << printed;
        EXPECT_EQ(fake->opened, defaultStream(44100, SettingNumber(kAudioSection, "iovs", row.iovs).value()));
        EXPECT_EQ(gSigVS, 32u);
        Cleanup();
    }
}

TEST_F(SettingsDefaults, WhatTheDeviceRefusesIsReplacedAtTheStart)
{
    const Row rows[] = {
        {"[audio]\nin1=2\n", "in1", "2 needs input channels 2 and 3 of \"card\", which has 2", "1"},
        {"[audio]\nin2=3\n", "in2", "3 needs input channel 3 of \"card\", which has 2", "2"},
        {"[audio]\nout1=2\n", "out1", "2 needs output channels 2 and 3 of \"card\", which has 2", "1"},
        {"[audio]\nout2=5\n", "out2", "5 needs output channel 5 of \"card\", which has 2", "2"},
        {"[audio]\nsr=12345\n", "sr", "12345 is not a rate that \"card\" runs (44100, 48000)", "44100"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.settings);
        writeSettings(home, row.settings);
        {
            StdoutCapture out;
            ASSERT_EQ(load(), 0);
            EXPECT_EQ(out.text(), "");
        }
        const std::string printed = startOnCard();
        EXPECT_NE(printed.find(line(row)), std::string::npos) << printed;
        EXPECT_EQ(printed.find("setting "), printed.rfind("setting ")) << "once:\n" << printed;
        EXPECT_TRUE(AudioSettingsInStateAreEqual(*gState, defaultRecord()));
        EXPECT_EQ(fake->opened, defaultStream());
        Cleanup();
    }
}

// Values that reach the record after the load are checked at each start.
TEST_F(SettingsDefaults, ValuesSetAfterTheLoadAreCheckedAtTheStart)
{
    ASSERT_EQ(load(), 0);
    gState->in1 = 0;
    std::strcpy(gState->sampleRate, "fast");
    const std::string printed = startOnCard();
    const std::string prefix = "setting ";
    const std::string of = " in [audio] of " + settingsPath(home) + ": ";
    EXPECT_EQ(printed.substr(0, printed.find("audio input device")),
              prefix + "in1" + of + "\"0\" is not a number from 1 to 65535; using 1\n" + prefix + "sr" + of +
                  "\"fast\" is not a number from 1 to 384000; using 44100\n");
    EXPECT_EQ(fake->opened, defaultStream());
}

// A rate the devices do not run, when they do not run the default either,
// becomes the output device's own rate; two devices run only the rates both
// have.
TEST_F(SettingsDefaults, ARefusedRateFallsBackToOneTheDevicesRun)
{
    writeSettings(home, "[audio]\nsr=96000\n");
    ASSERT_EQ(load(), 0);
    std::string printed = startOnCard({{.name = "hdmi", .rates = {32000, 48000}, .preferredRate = 48000}});
    EXPECT_NE(printed.find("setting sr in [audio] of " + settingsPath(home) +
                           ": 96000 is not a rate that \"hdmi\" runs (32000, 48000); using 48000\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(fake->opened, defaultStream(48000));
    EXPECT_STREQ(gState->sampleRate, "48000");
    Cleanup();

    writeSettings(home, "[audio]\nindev=mic\noutdev=speakers\nsr=48000\n");
    ASSERT_EQ(load(), 0);
    printed = startOnCard({{.name = "speakers", .inputs = 0, .rates = {44100, 48000, 96000}},
                           {.name = "mic", .outputs = 0, .rates = {22050, 44100, 96000}}});
    EXPECT_NE(printed.find("setting sr in [audio] of " + settingsPath(home) +
                           ": 48000 is not a rate that \"mic\" and \"speakers\" run (44100, 96000); using 44100\n"),
              std::string::npos)
        << printed;
    ASSERT_EQ(fake->opened.size(), 2u);
    EXPECT_EQ(fake->opened[1].device, 1u);
    EXPECT_EQ(fake->opened[1].rate, 44100u);
}

// A side of the stream that cannot open: without its input the stream plays
// the output alone and says why, as on a device without inputs; without its
// output nothing plays.
using OutputOnlyDevices = SettingsDefaults;

TEST_F(OutputOnlyDevices, AnInputThatCannotOpenLeavesTheOutputPlaying)
{
    const auto setting = [&](const char* key) {
        return "setting " + std::string(key) + " in [audio] of " + settingsPath(home) + ": ";
    };
    const struct {
        const char* name;
        // Keys of [audio] besides the devices.
        std::string keys;
        FakeAudioApi::Device device;
        bool plays;
        std::string said;
    } rows[] = {
        {"one input channel", "in1=3\n", {.name = "mono", .inputs = 1}, true,
         setting("in1") + "3 needs input channels 3 and 4 of \"mono\", which has 1; using 1\n" + "no audio input: " +
             setting("in1") + "1 needs input channels 1 and 2 of \"mono\", which has 1; playing without input\n"},
        {"busy input", "", {.name = "busy", .inputBusy = true}, true,
         "no audio input: audio device \"busy\" could not be opened; playing without input\n"},
        {"one output channel", "", {.name = "mono out", .outputs = 1}, false,
         "no audio stream: " + setting("out1") + "1 needs output channels 1 and 2 of \"mono out\", which has 1\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeSettings(home, "[audio]\nindev=" + row.device.name + "\noutdev=" + row.device.name + "\n" + row.keys);
        ASSERT_EQ(load(), 0);
        fake = &installFakeAudio({row.device});
        std::string printed;
        {
            StdoutCapture out;
            EXPECT_EQ(TryToChangeAudio(), row.plays);
            printed = out.text();
        }
        EXPECT_NE(printed.find(row.said), std::string::npos) << printed;
        EXPECT_EQ(gDAC->isStreamRunning(), row.plays);
        if (row.plays) {
            ASSERT_FALSE(fake->opened.empty());
            EXPECT_FALSE(fake->opened.back().input);
            EXPECT_EQ(fake->opened.back().channels, 2u);
        }
        StdoutCapture quiet;
        Cleanup();
    }
}

// The buffer size the device decides is said once a run for a size the file
// names, however often the stream starts again (Apply), and the setting is
// kept for a device that takes it; the default size is used without a word.
TEST_F(SettingsDefaults, TheBufferSizeInUseIsSaidOnceWhenTheDeviceDecidesIt)
{
    const struct {
        const char* settings;
        const char* said;
        const char* kept;
    } rows[] = {
        {"[audio]\niovs=1024\n", "the audio device runs buffers of 256 frames, not 1024\n", "1024"},
        {"[audio]\n", nullptr, "512"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.settings);
        writeSettings(home, row.settings);
        ASSERT_EQ(load(), 0);
        fake = &installFakeAudio({{.name = "card"}});
        fake->deviceBufferFrames = 256;
        StdoutCapture out;
        ASSERT_TRUE(TryToChangeAudio());
        ASSERT_TRUE(TryToChangeAudio());
        const std::string printed = out.text();
        const std::string line = "setting iovs in [audio] of " + settingsPath(home) + ": ";
        if (row.said) {
            EXPECT_NE(printed.find(line + row.said), std::string::npos) << printed;
        }
        EXPECT_EQ(printed.find(line), printed.rfind(line)) << "once at most:\n" << printed;
        EXPECT_EQ(printed.find(line) != std::string::npos, row.said != nullptr) << printed;
        EXPECT_EQ(gIOVS, 256u);
        EXPECT_STREQ(gState->ioVectorSize, row.kept);
        Cleanup();
    }
}

// A default rate the device does not run is the program's own choice: the
// device's rate replaces it without a word, in the record and the stream.
TEST_F(SettingsDefaults, ADefaultRateTheDeviceDoesNotRunIsReplacedWithoutAWord)
{
    writeSettings(home, "[audio]\n");
    ASSERT_EQ(load(), 0);
    const std::string printed = startOnCard({{.name = "hdmi", .rates = {48000}, .preferredRate = 48000}});
    EXPECT_EQ(printed.find("setting "), std::string::npos) << printed;
    EXPECT_STREQ(gState->sampleRate, "48000");
    EXPECT_EQ(fake->opened, defaultStream(48000));
}

} // namespace
