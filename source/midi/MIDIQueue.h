#pragma once

#include "IMidiMsg.h"

#include <atomic>
#include <cstdint>

// Bounded, lock-free hand-over of MIDI messages from any number of writers
// (the MIDI thread, and the audio thread's own test note) to one reader (the
// audio thread). A writer first reserves one of kCapacity places, then
// publishes its message into a ring slot guarded by a sequence number. The
// reader takes published messages without ever waiting for a writer, and
// gives places back only once it no longer holds the messages.
class MIDIQueue {
public:
    static constexpr int kCapacity = 1024;

    MIDIQueue();

    // Any thread. False when kCapacity messages are already waiting.
    bool push(const IMidiMsg& msg);

    // Reader only. Moves the next published message into out; false when the
    // next slot holds nothing published yet.
    bool pop(IMidiMsg& out);

    // Reader only. Gives back the places of count messages it has finished with.
    void release(int count);

    // Messages reserved, in the ring or held by the reader.
    int waiting() const { return mWaiting.load(std::memory_order_relaxed); }

private:
    static constexpr uint64_t kMask = kCapacity - 1;
    static_assert((kCapacity & (kCapacity - 1)) == 0, "capacity must be a power of two");

    struct alignas(16) Slot {
        std::atomic<uint64_t> sequence;
        IMidiMsg msg;
    };

    // Writers' and reader's indices live on separate cache lines.
    alignas(64) std::atomic<int> mWaiting{0};
    alignas(64) std::atomic<uint64_t> mEnqueuePos{0};
    alignas(64) uint64_t mDequeuePos = 0;
    alignas(64) Slot mSlots[kCapacity];
};
