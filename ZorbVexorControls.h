#pragma once

#include "IControl.h"

#include <atomic>

// The play button's hand-over to the audio block: a click leaves a note and
// what to do with it, and the next block plays it.
class IKxPlayButton : public IControl {
public:
    enum RequestKind : int {
        kRequestNone = 0,
        kRequestNoteOff = 1,   // right click: release the note
        kRequestRetrigger = 2, // left click: release, then strike at full velocity
    };

    struct Request {
        int note;
        int kind;
    };

    explicit IKxPlayButton(IPlugBase* plug) : IControl(plug) {}

    // Main thread. The kind is stored first; the note, stored with release,
    // publishes both.
    void request(int note, int kind);

    // Audio thread: the pending request, or a note of 0 when there is none.
    // A taken request is cleared.
    Request take();

    int pendingNote() const { return mPendingNote.load(std::memory_order_acquire); }

private:
    std::atomic<int> mPendingNote{0};
    std::atomic<int> mRequestKind{kRequestNone};
};
