#include "VoiceEngineRig.h"
#include "VoiceHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

using Kraxwerke::Note;

namespace {

// Oscillator 1 alone through the level path: filters off, no click.
void plainOsc1(VoiceHarness& h)
{
    h.bypassFilters();
    h.prog().bassLayerClick = 0.0;
    h.prog().osc1params.volume = 1.0;
    h.prog().osc1params.saturation = 0.0;
}

// Renders until the voice has ended after its key was released.
void finishNote(VoiceHarness& h)
{
    h.note->keyOff();
    for (int guard = 0; h.note->isPlaying() && guard < 100000; ++guard)
        h.block(32);
    ASSERT_FALSE(h.note->isPlaying());
}

struct Channels {
    std::vector<double> left, right;
};

Channels render(VoiceHarness& h, int blocks)
{
    Channels c;
    h.renderInto(blocks, 32, c.left, c.right);
    return c;
}

} // namespace

// A glide set back to 0 must end on 0, not on a subnormal value that keeps
// the saturation stage switched on for every later note of the voice.
TEST(VoiceMends, SaturationSetBackToZeroLeavesLaterNotesUnshaped)
{
    constexpr int kBlocksAt03 = 256;
    constexpr int kBlocksAt0 = 1500; // past the 33000 samples to the subnormals
    VoiceHarness used;
    VoiceHarness fresh;
    for (VoiceHarness* h : {&used, &fresh}) {
        plainOsc1(*h);
        h->prog().osc1params.volume = 0.708;
        h->start();
    }
    used.prog().osc1params.saturation = 0.3;
    render(used, kBlocksAt03);
    render(fresh, kBlocksAt03);
    used.prog().osc1params.saturation = 0.0;
    render(used, kBlocksAt0);
    render(fresh, kBlocksAt0);
    finishNote(used);
    finishNote(fresh);

    used.start();
    fresh.start();
    const Channels a = render(used, 64);
    const Channels b = render(fresh, 64);
    double peak = 0.0;
    for (std::size_t i = 0; i < a.left.size(); ++i) {
        ASSERT_EQ(a.left[i], b.left[i]) << i;
        ASSERT_EQ(a.right[i], b.right[i]) << i;
        peak = std::max(peak, std::fabs(b.left[i]));
    }
    EXPECT_GT(peak, 0.3);
}

// Hold key 60 in one chord mode, release it in another: every voice the key
// started ends, whatever the intervals of the mode in force at the release.
TEST(VoiceMends, ChordReleasedInAnotherChordModeEndsAllItsNotes)
{
    const struct {
        Kraxwerke::eNoteMode held;
        Kraxwerke::eNoteMode released;
    } rows[] = {
        {Kraxwerke::kNoteModeMajorChord, Kraxwerke::kNoteModeMinorChord},
        {Kraxwerke::kNoteModeMinorChord, Kraxwerke::kNoteModePowerChord},
        {Kraxwerke::kNoteModePowerChord, Kraxwerke::kNoteModeStandard},
    };
    for (const auto& r : rows) {
        VoiceEngineRig rig;
        Kraxwerke::KXSynthProgram& p = rig.host.program;
        p.init();
        p.volumeEnv.sustain = p.filterEnv.sustain = 1.0;
        p.volumeEnv.release = p.filterEnv.release = 0.01;
        pushRecordToVoices(rig.host, *rig.voices);
        p.kickTransposeMode = Note::getNoteModeSel(r.held);
        rig.voices->onNoteOn(60, 100, 0);
        const int started = rig.voices->getPlayingCount();
        ASSERT_GT(started, 1);
        for (int b = 0; b < 64; ++b)
            rig.renderBlock(32);
        ASSERT_EQ(rig.voices->getPlayingCount(), started);

        p.kickTransposeMode = Note::getNoteModeSel(r.released);
        rig.voices->onNoteOff(60, 0);
        // The release lasts 0.01 of a 0.2 s duration: a second is plenty.
        for (int b = 0; b < 44100 / 32; ++b)
            rig.renderBlock(32);
        EXPECT_EQ(rig.voices->getPlayingCount(), 0) << r.held << " -> " << r.released;
    }
}

// At pan 0.5 both channels carry the same signal from a voice's very first
// sample, on its first note as on every later one.
TEST(VoiceMends, FirstNoteOfAVoiceStartsAtItsPan)
{
    VoiceHarness h;
    plainOsc1(h);
    h.prog().osc1params.pan = 0.5;
    for (int note = 0; note < 2; ++note) {
        h.start();
        const Channels c = render(h, 32);
        double peak = 0.0;
        for (std::size_t i = 0; i < c.left.size(); ++i) {
            ASSERT_EQ(c.left[i], c.right[i]) << "note " << note << " sample " << i;
            peak = std::max(peak, std::fabs(c.left[i]));
        }
        EXPECT_GT(peak, 0.1);
        finishNote(h);
    }
}

// Every value a first note reads starts defined: a voice built in memory
// full of stray bytes sounds as one built in zeroed memory.
TEST(VoiceMends, FirstNoteDoesNotDependOnTheMemoryTheVoiceWasBuiltIn)
{
    Channels out[2];
    const int fills[2] = {0x00, 0x41}; // 0x41...: doubles near 2e6
    for (int k = 0; k < 2; ++k) {
        void* raw = ::operator new(sizeof(Note));
        std::memset(raw, fills[k], sizeof(Note));
        VoiceHarness h(32, 44100.0, std::unique_ptr<Note>(new (raw) Note()));
        h.prog().osc1params.saturation = 0.0;
        h.start();
        out[k] = render(h, 8);
    }
    EXPECT_EQ(out[0].left, out[1].left);
    EXPECT_EQ(out[0].right, out[1].right);
}
