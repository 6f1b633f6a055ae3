#include "ZorbVexorControls.h"

void IKxPlayButton::request(int note, int kind)
{
    mRequestKind.store(kind, std::memory_order_relaxed);
    mPendingNote.store(note, std::memory_order_release);
}

IKxPlayButton::Request IKxPlayButton::take()
{
    const int note = mPendingNote.load(std::memory_order_acquire);
    if (note <= 0)
        return {0, kRequestNone};
    mPendingNote.store(0, std::memory_order_relaxed);
    return {note, mRequestKind.load(std::memory_order_relaxed)};
}
