/*
 * Brings queued messages into order by sample offset, delivers them to the bound handlers and
 * carries the rest into the next block. Writers only push into the queue; takeArrivals empties it
 * into the list at a block's first sample, and deliver turns each due message into handler calls.
 * endBlock must follow every block, as its reset of the sample count is what lets new arrivals in.
 */
#include "MIDIReceiver.h"

#include <cstring>

void MIDIReceiver::onMessageReceived(const IMidiMsg* msg)
{
    if (msg == nullptr)
        return;
    switch (msg->StatusMsg()) {
    case IMidiMsg::kNoteOff:
    case IMidiMsg::kNoteOn:
    case IMidiMsg::kControlChange:
    case IMidiMsg::kPitchWheel:
        mQueue.push(*msg);
        break;
    default:
        break; // refused before it takes a place
    }
}

void MIDIReceiver::takeArrivals()
{
    IMidiMsg msg;
    while (mPending < MIDIQueue::kCapacity && mQueue.pop(msg))
        insertInOffsetOrder(msg);
}

void MIDIReceiver::insertInOffsetOrder(const IMidiMsg& msg)
{
    int at = mPending;
    // Steps back only past later offsets: a 5 arriving after 2, 5, 9 lands behind the first 5.
    // Stopping at mDelivered keeps a late message out of the part already done.
    while (at > mDelivered && mMessages[at - 1].mOffset > msg.mOffset)
        --at;
    if (at < mPending)
        std::memmove(&mMessages[at + 1], &mMessages[at], sizeof(IMidiMsg) * static_cast<size_t>(mPending - at));
    mMessages[at] = msg;
    ++mPending;
}

void MIDIReceiver::deliver(const IMidiMsg& msg)
{
    const int kind = msg.StatusMsg();
    const int key = msg.NoteNumber();
    const int velocity = msg.Velocity();
    const int offset = msg.mOffset;
    const bool validKey = key >= 0 && key < kKeyCount;

    // A note on with velocity 0 is a note off in MIDI and falls through to the next branch.
    if (kind == IMidiMsg::kNoteOn && velocity > 0) {
        // Repeats for a held key are ignored, as are note offs for a key that is up, so mKeysHeld
        // matches the true entries in mKeyDown.
        if (validKey && !mKeyDown[key]) {
            mKeyDown[key] = true;
            ++mKeysHeld;
            for (const auto& handler : mNoteOnHandlers)
                handler(key, velocity, offset);
        }
    } else if (kind == IMidiMsg::kNoteOff || kind == IMidiMsg::kNoteOn) {
        if (validKey && mKeyDown[key]) {
            mKeyDown[key] = false;
            --mKeysHeld;
            for (const auto& handler : mNoteOffHandlers)
                handler(key, velocity);
        }
    } else if (kind == IMidiMsg::kControlChange) {
        const int number = msg.ControlChangeIdx();
        const double value = msg.ControlChangeValue();
        for (const auto& handler : mControllerHandlers)
            handler(offset, number, value);
    } else if (kind == IMidiMsg::kPitchWheel) {
        const double value = msg.PitchWheel();
        for (const auto& handler : mPitchWheelHandlers)
            handler(offset, value);
    }
}

void MIDIReceiver::endBlock(int blockSize)
{
    const int done = mDelivered;
    const int left = mPending - done;
    if (done > 0 && left > 0)
        std::memmove(&mMessages[0], &mMessages[done], sizeof(IMidiMsg) * static_cast<size_t>(left));
    // Offset 700 after a block of 512 becomes 188.
    for (int i = 0; i < left; ++i)
        mMessages[i].mOffset -= blockSize;
    mPending = left;
    mDelivered = 0;
    mSampleCounter = 0;
    mQueue.release(done);
}
