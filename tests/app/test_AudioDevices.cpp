/*
 * Checks how device names and settings are turned into device numbers, and what is printed when no
 * stream can start. The first tests feed made-up device records to BuildAudioDeviceLists() and
 * pass the resulting names and defaults to ChooseAudioDevice(); a device's number is its place in
 * the names list. The shell tests load settings, put fake devices or none in place, and check the
 * text printed by TryToChangeAudio() or InitialiseAudio().
 */
#include "FakeAudio.h"
#include "ShellFixture.h"
#include "StdoutCapture.h"

#include <cstring>

namespace {

// The cut falls after the last colon followed by a space, so "A: B: C" leaves "C", while "hw:0,0"
// has no such pair and stays whole. A name ending in the pair leaves nothing.
TEST(AudioDevices, TrimsTheMakerFromNames)
{
    const std::pair<const char*, const char*> rows[] = {
        {"Maker: Dev", "Dev"}, {"X: ", ""}, {"A: B: C", "C"}, {"hw:0,0", "hw:0,0"}, {"system", "system"},
    };
    for (const auto& [name, trimmed] : rows)
        EXPECT_EQ(TrimAudioDeviceName(name), trimmed) << name;
}

RtAudio::DeviceInfo device(const char* name, unsigned int inputs, unsigned int outputs, bool probed = true,
                           bool defaultInput = false, bool defaultOutput = false)
{
    RtAudio::DeviceInfo info{};
    info.probed = probed;
    info.name = name;
    info.inputChannels = inputs;
    info.outputChannels = outputs;
    info.isDefaultInput = defaultInput;
    info.isDefaultOutput = defaultOutput;
    return info;
}

TEST(AudioDevices, ListsEveryNameAndOnlyUsableDevices)
{
    StdoutCapture out;
    const auto lists = BuildAudioDeviceLists({
        device("Maker: Mic", 2, 0),
        device("Speakers", 0, 2),
        device("Ghost", 2, 2, false),
        device("ASIO: Generic Low Latency ASIO Driver", 2, 2),
        device("Duplex", 2, 2),
    });
    // Unusable devices keep their place in the names, so that a place is still the device's
    // number: Duplex is 4 in both lists although two before it were left out. The ASIO driver is
    // refused for its name, as its record otherwise equals Duplex's.
    EXPECT_EQ(lists.names, (std::vector<std::string>{"Mic", "Speakers", "Ghost", "Generic Low Latency ASIO Driver",
                                                     "Duplex"}));
    EXPECT_EQ(lists.inputs, (std::vector<unsigned int>{0, 4}));
    EXPECT_EQ(lists.outputs, (std::vector<unsigned int>{1, 4}));
    EXPECT_EQ(out.text(), "Ghost: Probe Status = Unsuccessful\n"
                          "Generic Low Latency ASIO Driver: Probe Status = Unsuccessful\n");
}

TEST(AudioDevices, RecordsTheDefaultDevices)
{
    // The flagged device of each list, else the list's first, else none.
    auto lists = BuildAudioDeviceLists({device("A", 2, 2), device("B", 2, 2, true, false, true)});
    EXPECT_EQ(lists.defaultInput, 0);
    EXPECT_EQ(lists.defaultOutput, 1);
    // The defaults are device numbers, not places in the input or output list: "In" is the sole
    // input, yet its number is 1.
    lists = BuildAudioDeviceLists({device("Out", 0, 2), device("In", 2, 0, true, true, false)});
    EXPECT_EQ(lists.defaultInput, 1);
    EXPECT_EQ(lists.defaultOutput, 0);
    lists = BuildAudioDeviceLists({device("Flagged but unprobed", 2, 2, false, true, true)});
    EXPECT_EQ(lists.defaultInput, -1);
    EXPECT_EQ(lists.defaultOutput, -1);
}

// A device that really bears the stored name comes first; the default stands in when none does. A
// built-in name works for its own direction alone: swapped, both searches find nothing and give
// -1.
TEST(AudioDevices, BuiltInNamesStandForTheDefaultDevices)
{
    struct Row {
        const char* name;
        std::vector<RtAudio::DeviceInfo> devices;
        const char* storedIn;
        const char* storedOut;
        int chosenIn;
        int chosenOut;
    };
    const auto system = device("system", 2, 2, true, true, true);
    const Row rows[] = {
        {"system stands for both", {system}, kBuiltInInput, kBuiltInOutput, 0, 0},
        {"a real Built-in Output wins", {system, device("Built-in Output", 0, 2)}, kBuiltInInput, kBuiltInOutput, 0, 1},
        {"the flagged output", {device("A", 0, 2), device("B", 0, 2, true, false, true)}, "-", kBuiltInOutput, -1, 1},
        {"no flags: the first", {device("A", 0, 2), device("B", 0, 2)}, "-", kBuiltInOutput, -1, 0},
        {"other names search exactly", {system}, "Foo", kBuiltInOutput, -1, 0},
        {"no devices", {}, kBuiltInInput, kBuiltInOutput, -1, -1},
        {"swapped names", {system}, kBuiltInOutput, kBuiltInInput, -1, -1},
    };
    for (const auto& row : rows) {
        StdoutCapture quiet;
        const auto lists = BuildAudioDeviceLists(row.devices);
        const auto in = ChooseAudioDevice(row.storedIn, AudioDirection::input, lists.names, lists.defaultInput);
        const auto out = ChooseAudioDevice(row.storedOut, AudioDirection::output, lists.names, lists.defaultOutput);
        EXPECT_EQ(in.device, row.chosenIn) << row.name;
        EXPECT_EQ(out.device, row.chosenOut) << row.name;
        EXPECT_EQ(in.isDefault, row.chosenIn >= 0 && std::strcmp(row.storedIn, kBuiltInInput) == 0) << row.name;
    }
}

// Case counts: "b" gives 3, not the 1 of "B". A number past the end gives an empty name.
TEST(AudioDevices, GetAudioDeviceIDTakesTheFirstExactMatch)
{
    gAudioIDDevNames = {"A", "B", "A", "b"};
    EXPECT_EQ(GetAudioDeviceID("A"), 0);
    EXPECT_EQ(GetAudioDeviceID("b"), 3);
    EXPECT_EQ(GetAudioDeviceID("C"), -1);
    EXPECT_EQ(GetAudioDeviceName(1), "B");
    EXPECT_EQ(GetAudioDeviceName(4), "");
    // The list is a global, and this test has no fixture to reset it for later ones.
    gAudioIDDevNames.clear();
}

// The text has to be digits alone, within 16 to 1024, so a sign, a leading space or a trailing
// letter is refused, as is a 20-digit number too large for 64 bits. 48 shows that no power of two
// is needed.
TEST(AudioDevices, SignalVectorSizes)
{
    for (const char* text : {"0", "", "abc", "-5", "+32", "99999", "16x", "15", "1025", " 32", "99999999999999999999"})
        EXPECT_EQ(SettingNumber(kAudioSection, "sigvs", text), std::nullopt) << '"' << text << '"';
    for (unsigned int size : {16u, 48u, 1024u})
        EXPECT_EQ(SettingNumber(kAudioSection, "sigvs", std::to_string(size).c_str()), size);
}

// A suite of its own, as GoogleTest does not let TEST and TEST_F share a suite name.
class AudioDevicesShell : public ShellTest {};

TEST_F(AudioDevicesShell, NoDevicesStartNoStream)
{
    ASSERT_EQ(load(), 0);
    StdoutCapture out;
    EXPECT_FALSE(TryToChangeAudio());
    EXPECT_EQ(out.text(), "no audio stream: no audio devices found (is an audio server running?)\n");
}

TEST_F(AudioDevicesShell, AMissingOutputDeviceIsNamed)
{
    ASSERT_EQ(load(), 0);
    installFakeAudio({{.name = "mic", .outputs = 0}, {.name = "speakers", .inputs = 0}});
    std::strcpy(gState->audioInputDevice, "mic");
    std::strcpy(gState->audioOutputDevice, "gone");
    StdoutCapture out;
    EXPECT_FALSE(TryToChangeAudio());
    EXPECT_EQ(out.text(), "no audio stream: audio device \"gone\" not found\n"
                          "audio devices: \"mic\", \"speakers\"\n"
                          "settings file: " +
                              settingsPath(home) + "\n");
}

// A stored output device that only records starts no stream and is said as
// such, not as a channel setting it cannot hold.
TEST_F(AudioDevicesShell, AnOutputDeviceWithoutOutputsIsNamed)
{
    // Has to come before load(), which takes the settings from this file.
    writeSettings(home, "[audio]\nindev=capOnly\noutdev=capOnly\nout1=9\n");
    ASSERT_EQ(load(), 0);
    installFakeAudio({{.name = "capOnly", .outputs = 0}, {.name = "speakers", .inputs = 0}});
    StdoutCapture out;
    EXPECT_FALSE(TryToChangeAudio());
    EXPECT_EQ(out.text(), "no audio stream: audio device \"capOnly\" has no output channels\n");
}

TEST_F(AudioDevicesShell, BadSignalVectorSizesFallBackTo32)
{
    // Device numbers that exist nowhere: the open fails after the size is
    // taken.
    ASSERT_EQ(load(), 0);
    std::strcpy(gState->signalVectorSize, "0");
    gDAC = new RtAudio(RtAudio::RTAUDIO_DUMMY);
    StdoutCapture out;
    EXPECT_FALSE(InitialiseAudio(9999, 9999, 44100, 512, 2, 0, 0));
    // The fallback goes into both the number in gSigVS and the text in the state, although the
    // call itself fails.
    EXPECT_EQ(gSigVS, 32u);
    EXPECT_NE(out.text().find("setting sigvs in [audio] of " + settingsPath(home) +
                              ": \"0\" is not a number from 16 to 1024; using 32\n"),
              std::string::npos)
        << out.text();
    EXPECT_STREQ(gState->signalVectorSize, "32");
}

} // namespace
