#include "VoiceEngineRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Left channel of `blocks` blocks of 32 after a kick's note-on at `offset`
// in the first block.
std::vector<double> renderFromOffset(int offset, int blocks)
{
    VoiceEngineRig rig;
    applyKickSettings(rig.host, *rig.voices);
    const IMidiMsg on(offset, 0x90, 60, 127);
    rig.midi.onMessageReceived(&on);
    std::vector<double> out;
    for (int b = 0; b < blocks; ++b) {
        rig.renderBlock(32);
        out.insert(out.end(), rig.left.begin(), rig.left.end());
    }
    return out;
}

} // namespace

// A note-on inside a block is silent before its sample and sounds from the
// sample after it (the first sample of a note is 0, as at offset 0).
TEST(VoiceNoteOffset, SilentBeforeItsSampleAndSoundingFromIt)
{
    for (const int offset : {0, 1, 13, 31}) {
        SCOPED_TRACE(offset);
        const std::vector<double> out = renderFromOffset(offset, 2);
        for (int i = 0; i <= offset; ++i)
            ASSERT_EQ(out[i], 0.0) << "sound before the note's first sample, at " << i;
        EXPECT_GT(out[offset + 1], 0.1);
    }
}
