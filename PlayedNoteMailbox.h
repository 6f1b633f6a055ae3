#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Hands the played note's text from the audio thread to the main thread.
// A triple buffer: the writer fills its own slot and swaps it with the
// middle one; the reader swaps its slot with the middle one only when the
// middle holds a text it has not taken yet. Neither side ever waits, no slot
// is touched by both threads at once, and the newest text wins.
class PlayedNoteMailbox {
public:
    static constexpr std::size_t kTextSize = 128;

    PlayedNoteMailbox();

    PlayedNoteMailbox(const PlayedNoteMailbox&) = delete;
    PlayedNoteMailbox& operator=(const PlayedNoteMailbox&) = delete;

    // Audio thread: "<hz with two decimals>Hz [<name>]", cut to fit. Neither
    // allocates nor depends on the locale.
    void post(double hz, const char* name);

    // Main thread: the text posted last, when it has not been taken yet;
    // null otherwise.
    const char* take();

private:
    static constexpr uint8_t kIndexMask = 0x03;
    static constexpr uint8_t kFresh = 0x04;

    char mSlots[3][kTextSize] = {};
    // Index of the middle slot, with kFresh while the reader has not taken it.
    std::atomic<uint8_t> mMiddle{2};
    uint8_t mBack = 0;  // the writer's slot
    uint8_t mFront = 1; // the reader's slot
};
