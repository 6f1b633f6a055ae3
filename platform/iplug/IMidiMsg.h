#pragma once

#include <cstdint>
#include <type_traits>

// One short MIDI message with the sample offset at which it is due within
// the current block. Trivially copyable so it can travel through lock-free
// queues by value.
struct IMidiMsg {
    enum EStatusMsg {
        kNone = 0,
        kNoteOff = 8,
        kNoteOn = 9,
        kPolyAftertouch = 10,
        kControlChange = 11,
        kProgramChange = 12,
        kChannelAftertouch = 13,
        kPitchWheel = 14
    };

    int32_t mOffset = 0;
    uint8_t mStatus = 0;
    uint8_t mData1 = 0;
    uint8_t mData2 = 0;

    IMidiMsg() = default;
    IMidiMsg(int32_t offset, uint8_t status, uint8_t data1, uint8_t data2)
        : mOffset(offset), mStatus(status), mData1(data1), mData2(data2) {}

    // Upper nibble of a channel message; 0 for data bytes and system messages.
    int StatusMsg() const
    {
        const int kind = mStatus >> 4;
        return (mStatus & 0x80) && kind != 15 ? kind : kNone;
    }

    int Channel() const { return mStatus & 0x0F; }

    int NoteNumber() const
    {
        const int kind = StatusMsg();
        return kind == kNoteOff || kind == kNoteOn || kind == kPolyAftertouch ? mData1 : -1;
    }

    int Velocity() const
    {
        const int kind = StatusMsg();
        return kind == kNoteOff || kind == kNoteOn ? mData2 : -1;
    }

    int ControlChangeIdx() const { return mData1; }
    double ControlChangeValue() const { return mData2 / 127.0; }
    double PitchWheel() const { return (mData2 * 128 + mData1 - 8192) / 8192.0; }

    void MakeNoteOnMsg(int note, int velocity, int offset, int channel = 0)
    {
        mOffset = offset;
        mStatus = static_cast<uint8_t>(0x90 | (channel & 0x0F));
        mData1 = static_cast<uint8_t>(note);
        mData2 = static_cast<uint8_t>(velocity);
    }

    void MakeNoteOffMsg(int note, int offset, int channel = 0)
    {
        mOffset = offset;
        mStatus = static_cast<uint8_t>(0x80 | (channel & 0x0F));
        mData1 = static_cast<uint8_t>(note);
        mData2 = 0;
    }
};

static_assert(sizeof(IMidiMsg) == 8, "IMidiMsg must stay 8 bytes");
static_assert(std::is_trivially_copyable_v<IMidiMsg>, "IMidiMsg travels by value between threads");
