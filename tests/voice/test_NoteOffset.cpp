#include "VoiceEngineRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

using Kraxwerke::VoicePath;

namespace {

constexpr double kRate = 44100.0;
// Long enough for the kick's decay and the pad's attack, decay and LFOs.
constexpr int kHeard = 6000;
constexpr int kBuses = 5;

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

using SetUp = void (*)(TestMasterSynth&, VoiceManager&);

struct Sound {
    const char* name;
    SetUp setUp;
    // Whether the exact path gives the same bits wherever the block grid
    // falls in the note; otherwise only the fast path is held to the bound.
    bool sameBits;
};

void setLfoDepths(TestMasterSynth& host, VoiceManager& voices, double toFreq, double toWidth)
{
    for (Kraxwerke::KXSynthProgram::OscProgram* o : {&host.program.osc1params, &host.program.osc2params, &host.program.osc3params}) {
        o->lfoToFreq = toFreq;
        o->lfoWaveWidth = toWidth;
    }
    pushRecordToVoices(host, voices);
}

// A held pad with every part of the voice on (its LFOs, glides, ring, FM,
// arpeggio and Sallen-Key filters all start with it) but the LFO to pitch:
// the synthesis reads that LFO once per block, as the block before left it.
void applyPadSettings(TestMasterSynth& host, VoiceManager& voices)
{
    applyAllOnSettings(host, voices);
    setLfoDepths(host, voices, 0.0, 0.0);
}

// The pad with its LFOs on the widths: the synthesis looks ahead to their
// values from where the block starts, which rounds their phases otherwise
// than stepping does, so only the null test's bound holds.
void applyWidthPadSettings(TestMasterSynth& host, VoiceManager& voices)
{
    applyAllOnSettings(host, voices);
    setLfoDepths(host, voices, 0.0, 0.5);
}

const Sound kSounds[] = {
    {"kick", applyKickSettings, true}, {"pad", applyPadSettings, true}, {"width pad", applyWidthPadSettings, false}};

struct Buses {
    std::vector<double> bus[kBuses];
};

// Every bus of one note-on at `offset` (counted from the first block's
// first sample, as a host stamps it), `offset + kHeard` samples long.
Buses renderNote(const Sound& sound, VoicePath path, int block, int offset)
{
    VoiceEngineRig rig(kRate, block);
    rig.voices->setPath(path);
    sound.setUp(rig.host, *rig.voices);
    const IMidiMsg on(offset, 0x90, 60, 127);
    rig.midi.onMessageReceived(&on);
    Buses out;
    const std::size_t length = static_cast<std::size_t>(offset + kHeard);
    while (out.bus[0].size() < length) {
        rig.renderBlock(block);
        const std::vector<double>* src[kBuses] = {&rig.left, &rig.right, &rig.bass, &rig.sideA, &rig.sideB};
        for (int k = 0; k < kBuses; ++k)
            out.bus[k].insert(out.bus[k].end(), src[k]->begin(), src[k]->end());
    }
    for (std::vector<double>& b : out.bus)
        b.resize(length);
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

// Where a note starts in a block does not change it: every bus of a note
// started at any sample is the exact path's render of one started at the
// first sample, shifted, silence before it included. The exact path gives
// the same bits where the sound allows it; the fast one stays within the
// null test's bound, -100 dB of the peak (its filters' chunks fall
// elsewhere in the note).
TEST(VoiceNoteOffset, ANoteIsTheSameWhereverItStarts)
{
    static const char* const kNames[kBuses] = {"left", "right", "bass", "sideA", "sideB"};
    constexpr double kFastBoundDb = -100.0;
    for (const Sound& sound : kSounds) {
        const Buses reference = renderNote(sound, VoicePath::kExact, 32, 0);
        double peak[kBuses] = {};
        for (int k = 0; k < kBuses; ++k)
            for (double v : reference.bus[k])
                peak[k] = std::max(peak[k], std::fabs(v));
        ASSERT_GT(peak[0], 0.1) << sound.name;
        for (const VoicePath path : {VoicePath::kExact, VoicePath::kFast}) {
            if (path == VoicePath::kExact && !sound.sameBits)
                continue;
            for (const int block : {32, 4096, 8192}) {
                for (const int offset : {0, 1, 31, 500, 4095}) {
                    const bool exact = path == VoicePath::kExact;
                    SCOPED_TRACE(testing::Message() << sound.name << (exact ? " exact" : " fast") << ", block "
                                                    << block << ", offset " << offset);
                    const Buses out = renderNote(sound, path, block, offset);
                    for (int k = 0; k < kBuses; ++k) {
                        const std::vector<double>& y = out.bus[k];
                        for (int i = 0; i < offset; ++i)
                            ASSERT_EQ(y[static_cast<std::size_t>(i)], 0.0) << kNames[k] << " before the note, at " << i;
                        double worst = 0.0;
                        for (int i = 0; i < kHeard; ++i) {
                            const double x = reference.bus[k][static_cast<std::size_t>(i)];
                            const double v = y[static_cast<std::size_t>(offset + i)];
                            if (exact) {
                                ASSERT_EQ(v, x) << kNames[k] << " at note sample " << i;
                            }
                            worst = std::max(worst, std::fabs(v - x));
                        }
                        if (exact)
                            continue;
                        if (peak[k] == 0.0)
                            EXPECT_EQ(worst, 0.0) << kNames[k];
                        else
                            EXPECT_LT(20.0 * std::log10(std::max(worst / peak[k], 1e-300)), kFastBoundDb) << kNames[k];
                    }
                }
            }
        }
    }
}
