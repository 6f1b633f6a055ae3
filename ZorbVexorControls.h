#pragma once

#include "IControl.h"

#include <atomic>
#include <cstdint>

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

    // Main thread. A newer request replaces one not yet taken.
    void request(int note, int kind);

    // Audio thread: the pending request, or a note of 0 when there is none.
    // A taken request is cleared.
    Request take();

    int pendingNote() const { return unpack(mRequest.load(std::memory_order_acquire)).note; }

private:
    // Note and kind in one word, so a request is posted and taken whole: a
    // click between reading the note and the kind cannot pair them wrongly
    // or be cleared unseen.
    static std::uint64_t pack(int note, int kind);
    static Request unpack(std::uint64_t word);

    std::atomic<std::uint64_t> mRequest{0};
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
};
