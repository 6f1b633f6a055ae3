#include "ShellFixture.h"
#include "StdoutCapture.h"

namespace {

using MidiCallback = ShellTest;

TEST_F(MidiCallback, TurnsMessagesIntoFilteredMidiMsgs)
{
    struct Row {
        const char* name;
        std::vector<std::vector<unsigned char>> messages;
        uint16_t channel;
        std::vector<IMidiMsg> expected;
    };
    const Row rows[] = {
        {"note on", {{0x90, 0x3C, 0x64}}, 0, {{0, 0x90, 0x3C, 0x64}}},
        {"channel 10 filter", {{0x99, 0x24, 0x7F}, {0x90, 0x24, 0x7F}}, 10, {{0, 0x99, 0x24, 0x7F}}},
        {"all channels", {{0x99, 0x24, 0x7F}, {0x90, 0x24, 0x7F}}, 0, {{0, 0x99, 0x24, 0x7F}, {0, 0x90, 0x24, 0x7F}}},
        {"two bytes", {{0xC0, 0x05}}, 0, {{0, 0xC0, 5, 0}}},
        {"one byte, low nibble 8 on channel 9", {{0xF8}}, 9, {{0, 0xF8, 0, 0}}},
        {"one byte on another channel", {{0xF8}}, 1, {}},
        {"no bytes", {{}}, 0, {}},
        {"six bytes", {{0xF0, 1, 2, 3, 4, 0xF7}}, 0, {}},
    };
    ASSERT_EQ(load(), 0);
    gPluginInstance = makeTestPlug();
    for (const auto& row : rows) {
        testLog().clear();
        SharedField(gState->midiInputChannel).store(row.channel);
        for (auto message : row.messages)
            MIDICallback(0.0, &message, nullptr);
        const auto seen = testLog().midi();
        ASSERT_EQ(seen.size(), row.expected.size()) << row.name;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].mOffset, row.expected[i].mOffset) << row.name;
            EXPECT_EQ(seen[i].mStatus, row.expected[i].mStatus) << row.name;
            EXPECT_EQ(seen[i].mData1, row.expected[i].mData1) << row.name;
            EXPECT_EQ(seen[i].mData2, row.expected[i].mData2) << row.name;
        }
    }
}

TEST_F(MidiCallback, ReportsOverlongMessages)
{
    ASSERT_EQ(load(), 0);
    gPluginInstance = makeTestPlug();
    std::vector<unsigned char> message{0xF0, 1, 2, 3, 4, 0xF7};
    StdoutCapture out;
    MIDICallback(0.0, &message, nullptr);
    EXPECT_EQ(out.text(), "NOT EXPECTING 6 midi callback msg len\n");
    EXPECT_TRUE(testLog().midi().empty());
}

// The release lets go of the keys still down, as the plug-in counts them
// (by key, whatever the channel): a note-off each, once; a key its own
// note-off (or a note-on of velocity 0) released is not released again, and
// a message the channel filter dropped held nothing down.
TEST_F(MidiCallback, TheReleaseLetsGoOfTheKeysStillDownOnce)
{
    ASSERT_EQ(load(), 0);
    gPluginInstance = makeTestPlug();
    SharedField(gState->midiInputChannel).store(2);
    const std::vector<std::vector<unsigned char>> played{
        {0x91, 36, 100}, {0x91, 40, 100}, {0x91, 43, 90}, {0x81, 36, 0}, {0x91, 43, 0}, {0x92, 48, 100},
    };
    for (auto message : played)
        MIDICallback(0.0, &message, nullptr);
    const std::size_t before = testLog().midi().size();
    ReleaseHeldMidiNotes();
    ReleaseHeldMidiNotes();
    const std::vector<IMidiMsg> seen = testLog().midi();
    ASSERT_EQ(seen.size(), before + 1);
    EXPECT_EQ(seen.back().StatusMsg(), IMidiMsg::kNoteOff);
    EXPECT_EQ(seen.back().NoteNumber(), 40);
    EXPECT_EQ(seen.back().mOffset, 0);
}

TEST_F(MidiCallback, NothingPassesAfterTheShutDown)
{
    ASSERT_EQ(load(), 0);
    auto* plug = new TestPlug(testLog(), 1.0);
    gPluginInstance = plug;
    std::vector<unsigned char> note{0x90, 60, 100};
    MIDICallback(0.0, &note, nullptr);
    EXPECT_EQ(testLog().midi().size(), 1u);

    // Keep the object alive past the shut-down to see whether a call still
    // reaches it.
    auto afterLog = std::make_unique<PlugCallLog>();
    TestPlug survivor(*afterLog, 1.0);
    Cleanup();
    gPluginInstance = &survivor;
    MIDICallback(0.0, &note, nullptr);
    EXPECT_TRUE(afterLog->midi().empty());
    gPluginInstance = nullptr;

    // The next load opens the gate again.
    ASSERT_EQ(load(), 0);
    gPluginInstance = &survivor;
    MIDICallback(0.0, &note, nullptr);
    EXPECT_EQ(afterLog->midi().size(), 1u);
    gPluginInstance = nullptr;
}

} // namespace
