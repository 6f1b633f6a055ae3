#include "KXSynthProgram.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <set>

using Kraxwerke::KXMidiParamSet;
using Kraxwerke::KXSynthProgram;

namespace {

constexpr int kDoubles = 167;
constexpr int kNone = -1;

// Default of every tag 0..143, in tag order, written from the sound
// designer's tables rather than from the record's code.
const double kDefaultByTag[144] = {
    // oscillator 1: on, waveform, phase, freq, volume, sat, pan, pitch
    1.0, 0.0, 0.5, 0.5, 1.0, 0.0, 0.5, 0.5,
    // balance, cutoff (normalised), resonance, type L, type R (3 of 11)
    0.0, 1.0, 0.0, 0.0, 0.2727272727272727,
    // LFO: rate, link, sync, mode, to volume, width, to freq, to filter, to pan
    0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
    // oscillator 2 (off)
    0.0, 0.0, 0.5, 0.5, 1.0, 0.0, 0.5, 0.5,
    0.0, 1.0, 0.0, 0.0, 0.2727272727272727,
    0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
    // oscillator 3 (off)
    0.0, 0.0, 0.5, 0.5, 1.0, 0.0, 0.5, 0.5,
    0.0, 1.0, 0.0, 0.0, 0.2727272727272727,
    0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
    // 66-72 volume envelope, 73-79 filter envelope
    0.01, 0.5, 0.2, 0.05, 0.2, 1.0, 1.0,
    0.01, 0.5, 0.2, 0.05, 0.2, 1.0, 1.0,
    // 80 env to distortion, 81 env to dyn shaper, 82 shape
    0.0, 0.0, 0.3,
    // 83-87 bass layer
    0.0, 0.0, 0.0, 0.0, 0.0,
    // 88 transpose, 89 note mode 5/14, 90 bend range 1/6
    0.5, 0.35714285714285715, 0.16666666666666666,
    // 91-95 pitch envelope
    1.0, 0.0, 0.0, 0.0, 0.0,
    // 96 unison voices, 97 detune, 98 ring mod osc 2, 99 FM
    0.0, 0.125, 0.0, 0.0,
    // 100-102 equaliser, 103 dump/expand
    0.5, 0.5, 0.5, 0.5,
    // 104-108 distortion: on, amount, type, mode, interpolation
    1.0, 0.0, 0.0, 0.5, 1.0,
    // 109-113 dynamic shaper
    0.0, 0.0, 0.0, 0.0, 0.0,
    // 114 quantisation, 115 sample rate, 116 gate
    1.0, 1.0, 0.0,
    // 117 filter on, 118 drive, 119 balance, 120 cutoff Hz, 121 resonance, 122, 123 types, 124 transition
    1.0, 0.0, 0.0, 21000.0, 0.0, 0.0, 0.0, 1.0,
    // 125 modulation on, 126-128 ring mod, 129-132 phaser
    0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
    // 133-136 tempo delay: amount, feedback, dump, spread
    0.0, 0.0, 1.0, 0.5,
    // 137 bypass, 138 limiter mode, 139 pan, 140 saturation, 141 dry/wet
    0.0, 1.0, 0.5, 0.0, 1.0,
    // 142 volume -3 dB, 143 limiter level -2 dB
    0.7079457843841379, 0.7943282347242815,
};

// The tag stored in each of the 167 doubles, in record order; kNone for the
// spares and the transpose factor.
const int kTagAtDouble[kDoubles] = {
    0, 1, 2, 7, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
    22, 23, 24, 29, 25, 26, 27, 28, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
    44, 45, 46, 51, 47, 48, 49, 50, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65,
    66, 67, 68, 69, 70, 71, 72,
    73, 74, 75, 76, 77, 78, 79,
    80, 81, 82,
    83, 84, 85, 86, 87,
    91, 92, 93, 94, 95,
    96, 97, 98, 99,
    88, 89, 90,
    100, 101, 102, 103, kNone,
    114, 115, 116,
    117, 118, 119, 120, 121, 122, 123, 124,
    104, 105, 106, 107, 108,
    109, 110, 111, 112, 113,
    126, 127, 128,
    129, 130, 131, 132,
    125,
    133, 134, 135, 136,
    137, 139, 140, 141, 143, 138, 142,
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    kNone, // transpose factor
};

const double* doubles(const KXSynthProgram& r) { return reinterpret_cast<const double*>(&r); }

void fill(KXSynthProgram& r, double v)
{
    double all[kDoubles];
    for (double& d : all)
        d = v;
    std::memcpy(static_cast<void*>(&r), all, sizeof all);
}

void expectDefaults(const KXSynthProgram& r)
{
    for (int t = 0; t < 144; ++t) {
        const double* field = r.getParamField(t);
        ASSERT_NE(field, nullptr) << "tag " << t;
        EXPECT_EQ(*field, kDefaultByTag[t]) << "tag " << t;
    }
}

} // namespace

TEST(KXSynthProgram, DefaultsByTag)
{
    const KXSynthProgram r;
    expectDefaults(r);
    EXPECT_EQ(r.transposeFactor, 1.0);
    for (double s : r.spare)
        EXPECT_EQ(s, 0.0);
    // Selector defaults written as fractions equal the stored literals.
    EXPECT_EQ(r.kickTransposeMode, 0.35714285714285715);
    EXPECT_EQ(r.pitchBendRange, 0.16666666666666666);
    EXPECT_EQ(r.osc1params.filterTypeR, 0.2727272727272727);
}

TEST(KXSynthProgram, AccessorFollowsRecordOrder)
{
    KXSynthProgram r;
    const double* base = doubles(r);
    ASSERT_EQ(sizeof r, kDoubles * sizeof(double));

    std::set<const double*> seen;
    for (int i = 0; i < kDoubles; ++i)
        if (kTagAtDouble[i] != kNone) {
            EXPECT_EQ(r.getParamField(kTagAtDouble[i]), base + i) << "tag " << kTagAtDouble[i] << " at double " << i;
            seen.insert(base + i);
        }
    EXPECT_EQ(seen.size(), 144u) << "each tag has its own field";

    const KXSynthProgram& cr = r;
    for (int t = 0; t < 144; ++t)
        EXPECT_EQ(cr.getParamField(t), r.getParamField(t));
    for (int t : {-1, 144, 150, 156, 157, 1000})
        EXPECT_EQ(r.getParamField(t), nullptr) << "tag " << t;
}

TEST(KXSynthProgram, Layout)
{
    using Osc = KXSynthProgram::OscProgram;
    constexpr std::size_t d = sizeof(double);
    EXPECT_EQ(offsetof(Osc, pitch), 3 * d);
    EXPECT_EQ(offsetof(Osc, freq), 4 * d);
    EXPECT_EQ(sizeof(Osc), 22 * d);
    EXPECT_EQ(offsetof(KXSynthProgram, osc2params), 22 * d);
    EXPECT_EQ(offsetof(KXSynthProgram, osc3params), 44 * d);
    EXPECT_EQ(offsetof(KXSynthProgram, spareAfterDumpExpand), 104 * d);
    EXPECT_EQ(offsetof(KXSynthProgram, spare), 145 * d);
    EXPECT_EQ(offsetof(KXSynthProgram, transposeFactor), 166 * d);
}

TEST(KXSynthProgram, ConstructionEqualsInitInEveryDouble)
{
    // Build over poisoned memory, so a double the constructor leaves unset
    // shows up in the comparison. Volatile stores cannot be dropped.
    alignas(KXSynthProgram) unsigned char storage[sizeof(KXSynthProgram)];
    volatile unsigned char* poison = storage;
    for (std::size_t i = 0; i < sizeof storage; ++i)
        poison[i] = 0xAB;
    const KXSynthProgram* fresh = new (storage) KXSynthProgram;

    KXSynthProgram reference;
    reference.init();
    EXPECT_EQ(std::memcmp(fresh, &reference, sizeof reference), 0);
    EXPECT_EQ(fresh->spareAfterDumpExpand, 0.0);
}

TEST(KXSynthProgram, InitRestoresAChangedRecord)
{
    KXSynthProgram r;
    fill(r, 7.0);
    r.init();
    expectDefaults(r);
    for (double s : r.spare)
        EXPECT_EQ(s, 0.0);
    EXPECT_EQ(r.transposeFactor, 1.0);
    EXPECT_EQ(r.spareAfterDumpExpand, 7.0) << "init leaves this spare alone";
}

TEST(KXSynthProgram, NestedInitsRestoreOnlyTheirBlock)
{
    const KXSynthProgram defaults;

    KXSynthProgram r;
    fill(r, 7.0);
    r.osc2params.init();
    EXPECT_EQ(r.osc2params.onOff, 1.0) << "a block on its own starts switched on";
    EXPECT_EQ(r.osc2params.filterTypeR, 3.0 / 11.0);
    for (int t = 23; t < 44; ++t)
        EXPECT_EQ(*r.getParamField(t), kDefaultByTag[t]) << "tag " << t;
    EXPECT_EQ(r.osc1params.onOff, 7.0);
    EXPECT_EQ(r.osc3params.onOff, 7.0);

    fill(r, 7.0);
    r.distortionProgram.init();
    const double distortion[5] = {1.0, 0.0, 0.0, 0.5, 1.0};
    EXPECT_EQ(std::memcmp(&r.distortionProgram, distortion, sizeof distortion), 0);
    EXPECT_EQ(r.filterTransition, 7.0);
    EXPECT_EQ(r.dynamicShaperProgram.dynShaper, 7.0);

    fill(r, 7.0);
    r.dynamicShaperProgram.init();
    const double shaper[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    EXPECT_EQ(std::memcmp(&r.dynamicShaperProgram, shaper, sizeof shaper), 0);
    EXPECT_EQ(r.distortionProgram.distortionInterpMode, 7.0);
    EXPECT_EQ(r.ringMod.amount, 7.0);
}

TEST(KXSynthProgram, CopyIsWhole)
{
    KXSynthProgram a;
    a.filterCutoff = 440.0;
    a.spare[20] = -3.0;
    const KXSynthProgram b = a;
    EXPECT_EQ(b.filterCutoff, 440.0);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST(KXMidiParamSet, Init)
{
    KXMidiParamSet m;
    m.pitchBendFactor = 1.5;
    for (double& s : m.spare)
        s = 7.0;
    m.init();
    EXPECT_EQ(m.pitchBendFactor, 1.0);
    const double rest[4] = {1.0, 0.5, 0.0, 1.0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.spare[i], rest[i]) << i;
}
