/*
 * Checks how a MIDI message is decoded from its status and data bytes, and how the note makers
 * fill those bytes in.
 */
#include "IMidiMsg.h"

#include <gtest/gtest.h>

TEST(IMidiMsg, StatusTable)
{
    struct Case {
        uint8_t status;
        int kind, note, velocity;
    };
    // The kind is the status byte's high half, so 0x85 gives 8; the low half is the channel. A
    // field the kind lacks reads -1.
    const Case cases[] = {
        {0x90, 9, 60, 100}, {0x85, 8, 60, 100}, {0xA0, 10, 60, -1}, {0xB3, 11, -1, -1}, {0xC0, 12, -1, -1},
        {0xD0, 13, -1, -1}, {0xE0, 14, -1, -1}, {0xF8, 0, -1, -1},  {0x45, 0, -1, -1},
    };
    for (const auto& c : cases) {
        IMidiMsg m(0, c.status, 60, 100);
        EXPECT_EQ(m.StatusMsg(), c.kind) << std::hex << int(c.status);
        EXPECT_EQ(m.NoteNumber(), c.note) << std::hex << int(c.status);
        EXPECT_EQ(m.Velocity(), c.velocity) << std::hex << int(c.status);
    }
    EXPECT_EQ(IMidiMsg(0, 0xB3, 7, 127).Channel(), 3);
}

TEST(IMidiMsg, PitchWheelAndController)
{
    // The second data byte is the high one: 0x40 * 128 = 8192 is the centre, and (16383 - 8192) /
    // 8192 the top.
    EXPECT_EQ(IMidiMsg(0, 0xE0, 0x00, 0x40).PitchWheel(), 0.0);
    EXPECT_EQ(IMidiMsg(0, 0xE0, 0x7F, 0x7F).PitchWheel(), 8191.0 / 8192.0);
    EXPECT_EQ(IMidiMsg(0, 0xE0, 0x00, 0x00).PitchWheel(), -1.0);
    IMidiMsg cc(0, 0xB0, 7, 127);
    EXPECT_EQ(cc.ControlChangeIdx(), 7);
    EXPECT_EQ(cc.ControlChangeValue(), 1.0);
}

TEST(IMidiMsg, Makers)
{
    IMidiMsg on;
    on.MakeNoteOnMsg(60, 127, 0, 0);
    EXPECT_EQ(on.mOffset, 0);
    EXPECT_EQ(on.mStatus, 0x90);
    EXPECT_EQ(on.mData1, 60);
    EXPECT_EQ(on.mData2, 127);

    // Starts from other values to show that the maker overwrites each field.
    IMidiMsg off(9, 0x90, 1, 2);
    off.MakeNoteOffMsg(60, 0, 5);
    EXPECT_EQ(off.mOffset, 0);
    EXPECT_EQ(off.mStatus, 0x85);
    EXPECT_EQ(off.mData1, 60);
    EXPECT_EQ(off.mData2, 0);
}
