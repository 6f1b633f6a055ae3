/*
 * Formats a played note as text and passes it between two threads without a lock. The three slot
 * indices stay a permutation of 0, 1 and 2 through each exchange, which holds for one writing and
 * one reading thread only.
 */
#include "PlayedNoteMailbox.h"

#include "NumberText.h"

#include <algorithm>

namespace {

// Appends text at *length, keeping room for the terminator; the rest is cut.
void append(char* out, std::size_t size, std::size_t& length, const char* text)
{
    while (*text != '\0' && length + 1 < size)
        out[length++] = *text++;
    out[length] = '\0';
}

} // namespace

PlayedNoteMailbox::PlayedNoteMailbox() = default;

void PlayedNoteMailbox::post(double hz, const char* name)
{
    char* text = mSlots[mBack];
    const int written = Kraxwerke::NumberText::formatFixed(text, kTextSize, hz, 2);
    std::size_t length = 0;
    if (written > 0)
        length = std::min(static_cast<std::size_t>(written), kTextSize - 1);
    text[length] = '\0';
    append(text, kTextSize, length, "Hz [");
    append(text, kTextSize, length, name);
    append(text, kTextSize, length, "]");

    // The release half publishes the finished characters together with the index. The first post
    // stores 0 | 4 and gets slot 2 back.
    const uint8_t previous = mMiddle.exchange(static_cast<uint8_t>(mBack | kFresh), std::memory_order_acq_rel);
    mBack = previous & kIndexMask;
}

const char* PlayedNoteMailbox::take()
{
    // Relaxed is enough, as only this thread clears the flag and the exchange below does the
    // acquiring.
    if ((mMiddle.load(std::memory_order_relaxed) & kFresh) == 0)
        return nullptr;
    const uint8_t previous = mMiddle.exchange(mFront, std::memory_order_acq_rel);
    mFront = previous & kIndexMask;
    return mSlots[mFront];
}
