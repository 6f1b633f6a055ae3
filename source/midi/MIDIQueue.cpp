#include "MIDIQueue.h"

MIDIQueue::MIDIQueue()
{
    for (int i = 0; i < kCapacity; ++i)
        mSlots[i].sequence.store(static_cast<uint64_t>(i), std::memory_order_relaxed);
}

bool MIDIQueue::push(const IMidiMsg& msg)
{
    int waiting = mWaiting.load(std::memory_order_relaxed);
    do {
        if (waiting >= kCapacity)
            return false;
    } while (!mWaiting.compare_exchange_weak(waiting, waiting + 1, std::memory_order_acquire,
                                             std::memory_order_relaxed));

    // Holding a place guarantees that slot pos - kCapacity has been taken by
    // the reader: otherwise kCapacity + 1 places would be held at once. The
    // loop below therefore only bridges the moment until the reader's store
    // becomes visible here; it never waits for the reader to act.
    const uint64_t pos = mEnqueuePos.fetch_add(1, std::memory_order_relaxed);
    Slot& slot = mSlots[pos & kMask];
    while (slot.sequence.load(std::memory_order_acquire) != pos) {
    }
    slot.msg = msg;
    slot.sequence.store(pos + 1, std::memory_order_release);
    return true;
}

bool MIDIQueue::pop(IMidiMsg& out)
{
    Slot& slot = mSlots[mDequeuePos & kMask];
    if (slot.sequence.load(std::memory_order_acquire) != mDequeuePos + 1)
        return false;
    out = slot.msg;
    slot.sequence.store(mDequeuePos + kCapacity, std::memory_order_release);
    ++mDequeuePos;
    return true;
}

void MIDIQueue::release(int count)
{
    if (count > 0)
        mWaiting.fetch_sub(count, std::memory_order_release);
}
