#include "ShellFixture.h"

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

} // namespace
