#pragma once

#include "Delegate.h"
#include "IMidiMsg.h"
#include "MIDIQueue.h"

#include <set>

// The voice engine's MIDI entry. Messages arrive from the MIDI thread and
// from the audio thread; the audio thread delivers each at its sample to the
// bound handlers and tracks which keys are held.
class MIDIReceiver {
public:
    using NoteOnHandler = Kraxwerke::Delegate3<int, int, int, void>;        // key, velocity, offset
    using NoteOffHandler = Kraxwerke::Delegate2<int, int, void>;            // key, velocity
    using PitchWheelHandler = Kraxwerke::Delegate2<int, double, void>;      // offset, -1..+1
    using ControllerHandler = Kraxwerke::Delegate3<int, int, double, void>; // offset, number, 0..1

    static constexpr int kKeyCount = 128;

    MIDIReceiver() = default;

    // Binding inserts into a std::set and so allocates: construction time only.
    void addNoteOnHandler(const NoteOnHandler& handler) { mNoteOnHandlers.insert(handler); }
    void addNoteOffHandler(const NoteOffHandler& handler) { mNoteOffHandlers.insert(handler); }
    void addPitchWheelHandler(const PitchWheelHandler& handler) { mPitchWheelHandlers.insert(handler); }
    void addControllerHandler(const ControllerHandler& handler) { mControllerHandlers.insert(handler); }

    // Any thread. Keeps note off, note on, controller and pitch wheel; drops
    // everything else, and drops the message when 1024 are waiting.
    void onMessageReceived(const IMidiMsg* msg);

    // Audio thread, once per sample: delivers what is due, then counts the sample.
    void advance()
    {
        if (mSampleCounter == 0)
            takeArrivals();
        while (mDelivered < mPending && mMessages[mDelivered].mOffset <= mSampleCounter)
            deliver(mMessages[mDelivered++]);
        ++mSampleCounter;
    }

    // Audio thread, after the block: forgets the delivered messages and moves
    // the others' offsets into the next block.
    void endBlock(int blockSize);

    int getKeysHeld() const { return mKeysHeld; }
    bool isKeyDown(int key) const { return key >= 0 && key < kKeyCount && mKeyDown[key]; }

private:
    void takeArrivals();
    void insertInOffsetOrder(const IMidiMsg& msg);
    void deliver(const IMidiMsg& msg);

    MIDIQueue mQueue;
    // Messages taken from the queue, in ascending offset, arrival order kept
    // among equal offsets. [0, mDelivered) are done.
    IMidiMsg mMessages[MIDIQueue::kCapacity];
    int mPending = 0;
    int mDelivered = 0;

    int mKeysHeld = 0;
    bool mKeyDown[kKeyCount] = {};
    int mSampleCounter = 0;

    std::set<NoteOnHandler> mNoteOnHandlers;
    std::set<NoteOffHandler> mNoteOffHandlers;
    std::set<PitchWheelHandler> mPitchWheelHandlers;
    std::set<ControllerHandler> mControllerHandlers;
};
