#include "ScopedEnvironment.h"
#include "ShellFixture.h"
#include "StdoutCapture.h"
#include "app_server_calls.h"

#include <cstring>

namespace {

TEST(MidiPorts, PortNumbersOverLivePortNames)
{
    const std::vector<std::string> live{"B", "A", "A"};
    struct Row {
        const char* name;
        int expected;
    };
    const Row rows[] = {{"off", 0}, {"virtual input", 1}, {"A", 3}, {"B", 2}, {"a", -1}, {"X", -1},
                        {"virtual output", -1}};
    for (const auto& row : rows)
        EXPECT_EQ(MidiPortNumber(row.name, "virtual input", live), row.expected) << row.name;
    EXPECT_EQ(MidiPortNumber("virtual output", "virtual output", live), 1);
}

using MidiPortsShell = ShellTest;

TEST_F(MidiPortsShell, WithoutMidiObjects)
{
    ASSERT_EQ(load(), 0);
    ASSERT_EQ(gMidiIn, nullptr);
    for (auto lookup : {GetMIDIInPortNumber, GetMIDIOutPortNumber}) {
        EXPECT_EQ(lookup("off"), 0);
        EXPECT_EQ(lookup("A"), -1);
    }
    EXPECT_EQ(GetMIDIInPortNumber("virtual input"), 1);
    EXPECT_EQ(GetMIDIOutPortNumber("virtual output"), 1);
}

// A missing key is no name the user gave: it reads as "off", which the file
// learns. A name the user gave stays, listed or not (see MidiPortsJack).
TEST_F(MidiPortsShell, AMissingKeyBecomesOffInTheFile)
{
    writeSettings(home, "[audio]\ndriver=0\n");
    ASSERT_EQ(load(), 0);
    ASSERT_STREQ(gState->midiInputDevice, "no input");
    EXPECT_FALSE(ChooseMidiInput(gState->midiInputDevice));
    EXPECT_STREQ(gState->midiInputDevice, "off");
    EXPECT_FALSE(ChooseMidiOutput(gState->midiOutputDevice));
    EXPECT_STREQ(gState->midiOutputDevice, "off");
    const std::string text = readText(settingsPath(home));
    EXPECT_NE(text.find("[midi]\nindev=off\noutdev=off\n"), std::string::npos) << text;

    // Without a MIDI system nothing is listed: a choice, known or not,
    // stays for the next one.
    for (const char* name : {"virtual input", "another program:out"}) {
        std::strcpy(gState->midiInputDevice, name);
        EXPECT_FALSE(ChooseMidiInput(gState->midiInputDevice));
        EXPECT_STREQ(gState->midiInputDevice, name);
    }
    EXPECT_EQ(readText(settingsPath(home)), text);
}

// A port that is listed but cannot be opened (the virtual port of a JACK
// MIDI object without a server, as where ALSA has no sequencer) is said
// once: Apply, OK and Cancel do not try it again until the choice changes.
TEST_F(MidiPortsShell, APortThatCannotOpenIsSaidOncePerChoice)
{
    const ScopedEnvironment noServer("JACK_DEFAULT_SERVER", "zv-no-such-server");
    ASSERT_EQ(load(), 0);
    gMidiIn = new RtMidiIn(RtMidi::UNIX_JACK, "zv-test-input");
    gMidiOut = new RtMidiOut(RtMidi::UNIX_JACK, "zv-test-output");
    constexpr char kUnopened[] = "MIDI input: none (\"virtual input\" could not be opened)\n";
    const auto timesSaid = [&](const std::string& text) {
        std::size_t count = 0;
        for (std::size_t at = text.find(kUnopened); at != std::string::npos; at = text.find(kUnopened, at + 1))
            ++count;
        return count;
    };
    std::strcpy(gState->midiInputDevice, "virtual input");
    {
        StdoutCapture out;
        EXPECT_FALSE(ChooseMidiInput(gState->midiInputDevice));
        for (int press = 0; press < 3; ++press)
            ASSERT_TRUE(RunServerCall(OpenMidiPortsOfTheRecord, std::chrono::seconds(30)));
        const std::string printed = out.text();
        EXPECT_EQ(timesSaid(printed), 1u) << printed;
    }
    // A new choice tries again, and says so again.
    StdoutCapture out;
    EXPECT_TRUE(ChooseMidiInput("off"));
    std::strcpy(gState->midiInputDevice, "virtual input");
    EXPECT_FALSE(ChooseMidiInput(gState->midiInputDevice));
    const std::string printed = out.text();
    EXPECT_EQ(timesSaid(printed), 1u) << printed;
    EXPECT_STREQ(gState->midiInputDevice, "virtual input");
}

} // namespace
