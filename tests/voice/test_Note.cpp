/*
 * Checks one synthesizer voice at the level of its setters, its start and release rules, its
 * random source and its ramp table. Tests that need wave tables, a program record or rendered
 * sound use VoiceHarness, which gives the voice an owner before any key is pressed. The others
 * build a bare Note, either because the setting needs no owner or to pin down what happens without
 * one. Most settings tests run a table of inputs that includes out-of-range values and NaN, and
 * compare the fields the setter leaves behind.
 */
#include "VoiceHarness.h"

#include "PolyBLEP.h"
#include "WorkingFolder.h" // the binary runs in a folder of its own

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using Kraxwerke::Note;
namespace Types = Kraxwerke::Types;

TEST(NoteSettings, SetWaveformTable)
{
    // The setting selects index = value × 42, so 4.0 / 42 means table 4. Values outside 0 to 1 are
    // held to the ends: 2.0 gives 42 and -1.0 gives 0, while NaN also gives 0. The offset follows
    // the width as 2 × width - 1, so a width of 0.125 goes with -0.75 and a width of 0.5 with 0.
    const struct {
        double value;
        int index;
        bool polyBlep;
        int shape;
        double width;
        double offset;
        bool pulse;
        Types::eNoizeType noise;
    } rows[] = {
        {0.0, 0, true, PolyBLEP::SIN, 0.5, 0.0, false, Types::kNoizeNone},
        {1.0 / 42, 1, true, PolyBLEP::TRI, 0.5, 0.0, false, Types::kNoizeNone},
        {2.0 / 42, 2, false, PolyBLEP::SIN, 0.5, 0.0, false, Types::kNoizeNone},
        {3.0 / 42, 3, true, PolyBLEP::RECT, 0.5, 0.0, true, Types::kNoizeNone},
        {4.0 / 42, 4, true, PolyBLEP::RECT, 0.25, -0.5, true, Types::kNoizeNone},
        {5.0 / 42, 5, true, PolyBLEP::RECT, 0.125, -0.75, true, Types::kNoizeNone},
        {6.0 / 42, 6, true, PolyBLEP::SAW, 0.5, 0.0, false, Types::kNoizeNone},
        {7.0 / 42, 7, false, PolyBLEP::SIN, 0.5, 0.0, false, Types::kNoizeNone},
        {16.0 / 42, 16, false, PolyBLEP::SIN, 0.5, 0.0, false, Types::kNoizePink},
        {17.0 / 42, 17, false, PolyBLEP::SIN, 0.5, 0.0, false, Types::kNoizeWhite},
        {2.0, 42, false, PolyBLEP::SIN, 0.5, 0.0, false, Types::kNoizeNone},
        {-1.0, 0, true, PolyBLEP::SIN, 0.5, 0.0, false, Types::kNoizeNone},
        {std::numeric_limits<double>::quiet_NaN(), 0, true, PolyBLEP::SIN, 0.5, 0.0, false, Types::kNoizeNone},
    };
    VoiceHarness h;
    Note* note = h.note.get();
    const Kraxwerke::WaveformProvider& provider = h.host->getWaveformProvider();
    for (int osc = 1; osc <= 3; ++osc) {
        for (const auto& r : rows) {
            // From a state that differs in every field.
            note->setWaveform(osc, 4.0 / 42);
            // Leaves white noise and table 17 behind, so a row that expects neither fails if
            // setWaveform does not clear them.
            note->setWaveform(osc, 17.0 / 42);
            note->setWaveform(osc, r.value);
            const int k = osc - 1;
            EXPECT_EQ(note->usesPolyBlep(k), r.polyBlep) << osc << " " << r.value;
            EXPECT_EQ(note->isPulse(k), r.pulse) << r.value;
            EXPECT_EQ(note->getBaseWidth(k), r.width) << r.value;
            EXPECT_EQ(note->getNoiseKind(k), r.noise) << r.value;
            for (int u = 0; u < 2; ++u) {
                EXPECT_EQ(note->getPolyBlep(k, u).getWaveform(), r.shape) << r.value;
                EXPECT_EQ(note->getPolyBlep(k, u).getOffset(), r.offset) << r.value;
                EXPECT_EQ(note->getPolyBlep(k, u).getPulseWidth(), r.width) << r.value;
                // Each oscillator owns two neighbouring table oscillators, one per unison copy:
                // oscillator 2, copy 1 is at 1 × 2 + 1 = 3. Addresses are compared, so the voice
                // must point at the provider's own table, and this holds for the PolyBLEP shapes
                // too.
                EXPECT_EQ(note->getWaveTableOsc(k * 2 + u).mWaveTable, &provider.getWaveTable(r.index)) << r.value;
            }
        }
    }
}

TEST(NoteSettings, SetWaveformIgnoresOtherOscillatorNumbers)
{
    VoiceHarness h;
    Note* note = h.note.get();
    for (int k = 1; k <= 3; ++k)
        note->setWaveform(k, 4.0 / 42);
    // The value 17 / 42 would turn the pulse into white noise, so a number that wrongly reached
    // one of the three oscillators shows up in several fields. Even 1001, which is a valid number,
    // must leave these three alone.
    for (int osc : {1001, 7, 0, -1}) {
        note->setWaveform(osc, 17.0 / 42);
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(note->isPulse(k)) << osc;
            EXPECT_EQ(note->getBaseWidth(k), 0.25) << osc;
            EXPECT_EQ(note->getNoiseKind(k), Types::kNoizeNone) << osc;
            EXPECT_EQ(note->getPolyBlep(k, 0).getOffset(), -0.5) << osc;
            EXPECT_EQ(note->getWaveTableOsc(2 * k).mWaveTable, &h.host->getWaveformProvider().getWaveTable(4));
        }
    }
    // 1001 is the sub-oscillator: always table set 0.
    EXPECT_EQ(note->getWaveTableOsc(6).mWaveTable, &h.host->getWaveformProvider().getWaveTable(0));
}

TEST(NoteSettings, SetWaveformWithoutOwnerKeepsTheTablePointers)
{
    auto note = std::make_unique<Note>();
    note->setWaveform(1, 7.0 / 42);
    EXPECT_EQ(note->getWaveTableOsc(0).mWaveTable, nullptr);
    EXPECT_FALSE(note->usesPolyBlep(0));
}

TEST(NoteSettings, UnisonCopiesDetuneOffsetsAndGains)
{
    // The switch to two copies comes at 0.5, and larger values stay at two. The last row leaves
    // the voice with two copies, which the detune check after the loop relies on.
    const struct {
        double value;
        int copies;
    } rows[] = {{0.0, 1}, {0.49, 1}, {0.5, 2}, {1.0, 2}, {3.0, 2}};
    auto note = std::make_unique<Note>();
    for (const auto& r : rows) {
        note->setUnisonVoices(r.value);
        ASSERT_EQ(note->getUnisonVoices(), r.copies) << r.value;
        if (r.copies == 1) {
            EXPECT_EQ(note->getUnisonGain(0), 1.0);
            EXPECT_EQ(note->getDetuneOffset(0), 0.0);
            EXPECT_EQ(note->getPhaseOffset(0), 0.0);
            EXPECT_EQ(note->getUnisonGain(1), 0.0);
        } else {
            EXPECT_EQ(note->getDetuneOffset(0), -1.0);
            EXPECT_EQ(note->getDetuneOffset(1), 1.0);
            EXPECT_EQ(note->getPhaseOffset(0), 0.5);
            // The second copy starts 0.618, the fractional part of the golden ratio, after the
            // first, wrapped into one cycle: 0.5 + 0.618 = 1.118 becomes 0.118.
            EXPECT_DOUBLE_EQ(note->getPhaseOffset(1), 0.6180339887498948 + 0.5 - 1.0);
            // Two copies at equal power: the pair is as loud as one copy.
            EXPECT_EQ(note->getUnisonGain(0), note->getUnisonGain(1));
            // Equal power means 2 × gain² = 1, so each gain is about 0.7071. The small tolerance
            // absorbs the rounding of the square root.
            EXPECT_NEAR(2.0 * note->getUnisonGain(0) * note->getUnisonGain(0), 1.0, 1e-15);
        }
    }
    // The detune setter recomputes without changing the layout.
    note->setUnisonDetune(0.7);
    EXPECT_EQ(note->getUnisonDetune(), 0.7);
    EXPECT_EQ(note->getDetuneOffset(1), 1.0);
}

// Both glides take 5 ms: after 0.005 × rate samples they have covered
// 1 − 1/e of a step. The width glide runs at the rate held to 768 kHz and
// follows at once below 1 Hz; both take 44100 Hz for a rate that is not one.
TEST(NoteSettings, SmootherCoefficientsFollowTheRate)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double rate;
        double widthRate; // 0: follows at once
        double ringRate;
    } rows[] = {
        {44100.0, 44100.0, 44100.0}, {nan, 44100.0, 44100.0}, {0.5, 0.0, 0.5},
        {0.0, 0.0, 44100.0},         {1e7, 768000.0, 1e7},
    };
    // A one-pole glide keeps the fraction coefficient^n of a step after n samples. At 44100 Hz, 5
    // ms is 220.5 samples and the coefficient is exp(-1 / 220.5), about 0.99548, which covers
    // 0.632 of the step. Using pow allows the sample count to be fractional.
    const auto covered = [](double coefficient, double samples) { return 1.0 - std::pow(coefficient, samples); };
    const double timeConstant = 1.0 - std::exp(-1.0);
    auto note = std::make_unique<Note>();
    for (const auto& r : rows) {
        note->setSampleRate(r.rate);
        // Following at once needs its own check, because the formula would give pow(0, 0) = 1 and
        // report that nothing was covered.
        if (r.widthRate == 0.0)
            EXPECT_EQ(note->getWidthSmootherCoef(), 0.0) << r.rate;
        else
            EXPECT_NEAR(covered(note->getWidthSmootherCoef(), 0.005 * r.widthRate), timeConstant, 1e-9) << r.rate;
        EXPECT_NEAR(covered(note->getRingSmootherCoef(), 0.005 * r.ringRate), timeConstant, 1e-9) << r.rate;
    }
}

TEST(NoteSettings, NoteNames)
{
    // The name is key modulo 12 and the octave is key / 12: 61 = 5 × 12 + 1 gives C#5. Keys
    // outside 0 to 127 must leave the buffer untouched, which the preset text reveals.
    const struct {
        int key;
        const char* text;
    } rows[] = {{61, "C#5"}, {0, "C0"}, {127, "G10"}, {60, "C5"}, {69, "A5"}, {11, "B0"}, {128, "keep"}, {-1, "keep"}};
    for (const auto& r : rows) {
        char text[16] = "keep";
        Note::getNoteString(r.key, text, sizeof text);
        EXPECT_EQ(std::string(text), r.text) << r.key;
    }
    // Three bytes hold two characters and the terminator, so C#5 is cut to C# and the string still
    // ends inside the buffer.
    char small[3] = "";
    Note::getNoteString(61, small, sizeof small);
    EXPECT_EQ(std::string(small), "C#");
}

TEST(NoteSettings, NoteModeSelectorsRoundTrip)
{
    for (int m = 0; m < Kraxwerke::kNumNoteModes; ++m)
        EXPECT_EQ(Note::getNoteModeFromSel(Note::getNoteModeSel(static_cast<Kraxwerke::eNoteMode>(m))), m);
    EXPECT_EQ(Note::getNoteModeFromSel(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Note::getNoteModeFromSel(2.0), 14);
    EXPECT_EQ(Note::getNoteModeFromSel(-0.5), 0);
}

TEST(NoteSettings, BlockCapacityOnlyGrowsAndGrowthZeroes)
{
    VoiceHarness h(16);
    h.start();
    h.synthesize(16);
    // Shows that the buffer holds sound. Without this, the zero check after growth could pass on a
    // buffer that was never written.
    EXPECT_NE(h.note->getBuffer(0)[5], 0.0);
    h.note->setBlockSize(8);
    EXPECT_EQ(h.note->getBlockCapacity(), 16);
    EXPECT_NE(h.note->getBuffer(0)[5], 0.0);
    // Only the voice grows here. The harness buses keep the 16 samples they were given at
    // construction, so this test must not process a block of 64.
    h.note->setBlockSize(64);
    EXPECT_EQ(h.note->getBlockCapacity(), 64);
    for (int b = 0; b < 5; ++b)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(h.note->getBuffer(b)[i], 0.0);
}

TEST(NoteSetUp, SecondSetNoteOnAPlayingVoiceChangesNothing)
{
    VoiceHarness h;
    h.prog().kickTransposeMode = Note::getNoteModeSel(Kraxwerke::kNoteModeStandard);
    h.start(69);
    EXPECT_EQ(h.note->getNoteFreq(), 880.0);
    // The voice is already playing after start, so the new key is refused and both the key and its
    // frequency stay. Key 57 is an octave lower, so accepting it would show in both.
    h.note->setNote(57);
    EXPECT_EQ(h.note->getNote(), 69);
    EXPECT_EQ(h.note->getNoteFreq(), 880.0);
}

TEST(NoteSetUp, WithoutOwnerNothingIsSetUpOrRendered)
{
    auto note = std::make_unique<Note>();
    note->setBlockSize(8);
    note->setNote(60);
    EXPECT_EQ(note->getNote(), -1);
    note->keyOn(127);
    // Without an owner, keyOn still marks the voice as playing although setNote left the key at
    // -1. Rendering therefore has to cope with this state, here even with null side buses and a
    // null scope.
    EXPECT_TRUE(note->isPlaying());
    std::vector<double> l(8, 0.0), r(8, 0.0), b(8, 0.0);
    double* out[2] = {l.data(), r.data()};
    for (int i = 0; i < 8; ++i)
        note->synthesize();
    note->process(out, b.data(), nullptr, nullptr, nullptr, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(l[i] + r[i] + b[i], 0.0);
}

TEST(NoteSetUp, KeyOffAfterTheVolumeEnvelopeEndedReleasesOnlyTheFilterEnvelope)
{
    VoiceHarness h;
    h.note->volumeEnvelope().setSustain(0.0);
    h.note->filterEnvelope().setRelease(1.0);
    h.start();
    // The limit of 2000 blocks is 64000 samples, about 1.45 s at 44100 Hz and far beyond the 0.1 s
    // decay. It ends the loop if the envelope never becomes idle, and the assertion below then
    // reports it.
    for (int b = 0; b < 2000 && h.note->getState() != Kraxwerke::ADSR::kStageIdle; ++b)
        h.block(32);
    ASSERT_EQ(h.note->getState(), Kraxwerke::ADSR::kStageIdle);
    // The voice counts as playing even though its volume envelope is idle. That is the state in
    // which keyOff must not restart the volume envelope with a release stage.
    ASSERT_TRUE(h.note->isPlaying());
    h.note->keyOff();
    EXPECT_EQ(h.note->getState(), Kraxwerke::ADSR::kStageIdle);
    EXPECT_EQ(h.note->getFilterEnvelope().getStage(), Kraxwerke::ADSR::kStageRelease);
    EXPECT_TRUE(h.note->isPlaying());
}

TEST(NoteSetUp, AssignmentCopiesOnlyTheNoteIdentity)
{
    VoiceHarness a;
    VoiceHarness b;
    a.prog().kickTransposeMode = 0.0;
    a.start(64, 100);
    a.block(32);
    // Gives the target a setting that the source lacks, so the later check for two copies proves
    // that assignment leaves the unison layout alone.
    b.note->setUnisonVoices(1.0);
    *b.note = *a.note;
    EXPECT_EQ(b.note->getNote(), 64);
    EXPECT_EQ(b.note->getVelocityFactor(), 100 / 127.0);
    EXPECT_EQ(b.note->getSamplesSinceStart(), 32u);
    EXPECT_EQ(b.note->getState(), a.note->getState());
    EXPECT_EQ(b.note->getVolumeEnvelope().getOutput(), a.note->getVolumeEnvelope().getOutput());
    EXPECT_EQ(b.note->getVolumeEnvelope().getName(), "Volume Envelope");
    EXPECT_EQ(b.note->getUnisonVoices(), 2);
    // The frequency is not carried over. The target never had setNote called on it, so it still
    // reads 0 although it now reports key 64.
    EXPECT_EQ(b.note->getNoteFreq(), 0.0);
}

TEST(NoteRandom, VoicesBuiltBackToBackDrawDifferentValues)
{
    auto a = std::make_unique<Note>();
    auto b = std::make_unique<Note>();
    int same = 0;
    // Draws are compared position by position, so two voices with the same seed would match all 16
    // times.
    for (int i = 0; i < 16; ++i)
        same += a->random().next() == b->random().next() ? 1 : 0;
    EXPECT_EQ(same, 0);
}

TEST(NoteRendering, RampTableIsTheParabola)
{
    // The curve rises steeply and flattens out: the first step is 30 / 240 = 0.125 and the last 2
    // / 240. It reaches exactly 1 at entry 15, since 15 × 16 = 240.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Kraxwerke::gKxParabolicInterp16[i], i * (31.0 - i) / 240.0);
    EXPECT_EQ(Kraxwerke::gKxParabolicInterp16[0], 0.0);
    EXPECT_EQ(Kraxwerke::gKxParabolicInterp16[15], 1.0);
    EXPECT_NEAR(Kraxwerke::gKxParabolicInterp16[2], 0.241666666666667, 1e-15);
}
