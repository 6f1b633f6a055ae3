/*
 * Sends notes, wheel events and setter calls to one shared manager, then checks which voices start
 * and stop, what the host is told and how the bend moves. Since the manager outlives each fixture
 * test, SetUp has to undo whatever the previous one left: program, playing voices, reports, wheel
 * range and bend. Tests can then count on voices being handed out from index 0. Wheel events take
 * effect in nextSample, so a test must advance before it reads the bend.
 */
#include "VoiceEngineRig.h"

#include "AllocCounter.h"
#include "ChordProvider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using Kraxwerke::Note;

namespace {

// One manager for the whole suite: each holds 64 voices with their click
// tables, so building one per test would dominate the run time.
class VoiceManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sRig = new VoiceEngineRig(); }
    static void TearDownTestSuite()
    {
        delete sRig;
        sRig = nullptr;
    }

    void SetUp() override
    {
        // The order matters. The program is reset before it is pushed to the voices and before
        // setMode writes into it, and the wheel range is restored before the centring wheel event,
        // because with a range of 0 the wheel has no effect.
        rig().host.program.init();
        pushRecordToVoices(rig().host, vm());
        releaseAll();
        vm().resetMidiEvents();
        rig().host.reportCount = 0;
        rig().host.pitchBend.range = 2.0;
        setMode(Kraxwerke::kNoteModeStandard);
        // Settle the bend back to 1 from whatever the last test left.
        vm().onPitchWheel(0, 0.0);
        // The bend covers half its way in about 31 samples, as PitchWheelSetsASmoothedTarget
        // shows, so 3000 is ample.
        for (int i = 0; i < 3000; ++i)
            vm().nextSample();
    }

    // Every voice back to idle at once.
    void releaseAll()
    {
        for (int i = 0; i < VoiceManager::kNumVoices; ++i) {
            Note& v = vm().getVoice(i);
            v.volumeEnvelope().setStage(Kraxwerke::ADSR::kStageIdle);
            v.filterEnvelope().setStage(Kraxwerke::ADSR::kStageIdle);
        }
    }

    // Writes only the host's record, with no push to the voices; the next onNoteOn already follows
    // the new mode.
    void setMode(Kraxwerke::eNoteMode mode) { rig().host.program.kickTransposeMode = Note::getNoteModeSel(mode); }

    static VoiceEngineRig& rig() { return *sRig; }
    static VoiceManager& vm() { return *sRig->voices; }
    // SetUp resets the count but not the entries, so an index at or past reportCount may show an
    // earlier test's report.
    const TestMasterSynth::NoteOnReport& report(std::size_t i) { return rig().host.reports[i]; }

    static VoiceEngineRig* sRig;
};

VoiceEngineRig* VoiceManagerTest::sRig = nullptr;

} // namespace

TEST_F(VoiceManagerTest, NoteOnReportsFrequencyAndName)
{
    // The name follows the key alone, with key / 12 as the octave: 69 = 5 * 12 + 9 is A5. The
    // frequency depends on the mode: the standard one puts key 69 at 880 Hz, the octave modes
    // halve or double that, and the kick and drum modes give one fixed pitch whatever the key.
    const struct {
        Kraxwerke::eNoteMode mode;
        int key;
        double freq;
        const char* name;
    } rows[] = {
        {Kraxwerke::kNoteModeStandard, 69, 880.0, "A5"},
        {Kraxwerke::kNoteModeOctaveDown, 69, 440.0, "A5"},
        {Kraxwerke::kNoteModeOctaveUp, 69, 1760.0, "A5"},
        {Kraxwerke::kNoteModeStandard, 60, 880.0 * std::pow(2.0, -9.0 / 12.0), "C5"},
        {Kraxwerke::kNoteModeKickFSharp1, 0, 46.25, "C0"},
        {Kraxwerke::kNoteModeKickFSharp1, 60, 46.25, "C5"},
        {Kraxwerke::kNoteModeKickFSharp1, 127, 46.25, "G10"},
        {Kraxwerke::kNoteModeKickE1, 40, 41.2034, "E3"},
        {Kraxwerke::kNoteModeKickF1, 40, 43.65, "E3"},
        {Kraxwerke::kNoteModeKickG1, 40, 49.0, "E3"},
        {Kraxwerke::kNoteModeKickGSharp1, 40, 51.91, "E3"},
        {Kraxwerke::kNoteModeKickA1, 40, 55.0, "E3"},
        {Kraxwerke::kNoteModeDrumBodyC2, 40, 65.4, "E3"},
    };
    for (const auto& r : rows) {
        setMode(r.mode);
        const std::size_t before = rig().host.reportCount;
        vm().onNoteOn(r.key, 100, 0);
        ASSERT_EQ(rig().host.reportCount, before + 1);
        EXPECT_NEAR(report(before).freq, r.freq, 1e-9 * r.freq) << r.mode << " " << r.key;
        EXPECT_EQ(std::string(report(before).name), r.name);
    }
}

TEST_F(VoiceManagerTest, ChordNotesStartAndStopTogether)
{
    setMode(Kraxwerke::kNoteModeMajorChord);
    vm().onNoteOn(60, 100, 0);
    ASSERT_EQ(vm().getPlayingCount(), 3);
    EXPECT_EQ(vm().getVoice(0).getNote(), 60);
    EXPECT_EQ(vm().getVoice(1).getNote(), 64);
    EXPECT_EQ(vm().getVoice(2).getNote(), 67);
    EXPECT_EQ(rig().host.reportCount, 1u); // only the root is reported
    vm().onNoteOff(60, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vm().getVoice(i).getState(), Kraxwerke::ADSR::kStageRelease) << i;
}

TEST_F(VoiceManagerTest, ChordReleaseAlsoReleasesAnotherKeysVoice)
{
    setMode(Kraxwerke::kNoteModeMajorChord);
    vm().onNoteOn(64, 100, 0); // voices 0..2: 64, 68, 71
    vm().onNoteOn(60, 100, 0); // voices 3..5: 60, 64, 67
    // The release goes by note number, not by the key that started a voice. Key 60's chord covers
    // 60, 64 and 67, so voice 0, playing 64 for its own key, is released too, while 68 and 71 play
    // on.
    vm().onNoteOff(60, 0);
    EXPECT_EQ(vm().getVoice(0).getState(), Kraxwerke::ADSR::kStageRelease);
    EXPECT_NE(vm().getVoice(1).getState(), Kraxwerke::ADSR::kStageRelease);
    EXPECT_NE(vm().getVoice(2).getState(), Kraxwerke::ADSR::kStageRelease);
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(vm().getVoice(i).getState(), Kraxwerke::ADSR::kStageRelease) << i;
}

TEST_F(VoiceManagerTest, NoStealingWhenVoicesRunOut)
{
    for (int i = 0; i < 63; ++i)
        vm().triggerNoteStart(i, 100, 0);
    // Voices in release count as busy.
    vm().triggerNoteStop(5, 0);
    setMode(Kraxwerke::kNoteModeMajorChord);
    // The chord asks for three voices and one is left. The root gets it and the other two notes
    // are not played.
    vm().onNoteOn(100, 100, 0);
    EXPECT_EQ(vm().getPlayingCount(), 64);
    EXPECT_EQ(vm().getVoice(63).getNote(), 100);
    EXPECT_EQ(vm().findFreeNote(), nullptr);

    rig().host.reportCount = 0;
    vm().onNoteOn(101, 100, 0);
    ASSERT_EQ(rig().host.reportCount, 1u);
    EXPECT_EQ(report(0).freq, 0.0);
    EXPECT_EQ(std::string(report(0).name), "F8");
    for (int i = 0; i < 64; ++i)
        EXPECT_NE(vm().getVoice(i).getNote(), 101);
}

TEST_F(VoiceManagerTest, PitchWheelSetsASmoothedTarget)
{
    // Full deflection over a range of 2 semitones gives a target of 2^(2/12), about 1.1225. The
    // target is set at once, but the bend passes the halfway point, about 1.061, only at the 31st
    // sample.
    vm().onPitchWheel(0, 1.0);
    for (int i = 0; i < 30; ++i)
        vm().nextSample();
    const double target = std::pow(2.0, 2.0 / 12.0);
    EXPECT_DOUBLE_EQ(vm().getBendTarget(), target);
    EXPECT_LT(vm().getBend() - 1.0, 0.5 * (target - 1.0));
    vm().nextSample();
    EXPECT_GT(vm().getBend() - 1.0, 0.5 * (target - 1.0));
    EXPECT_EQ(rig().host.midiParams.pitchBendFactor, vm().getBend());
}

TEST_F(VoiceManagerTest, WheelEventsThatChangeNothing)
{
    // Range 0: the wheel has no effect.
    rig().host.pitchBend.range = 0.0;
    vm().onPitchWheel(0, 1.0);
    vm().nextSample();
    EXPECT_EQ(vm().getBendTarget(), 1.0);
    rig().host.pitchBend.range = 2.0;
    // setBlockSize discards what is pending.
    vm().onPitchWheel(0, 1.0);
    vm().setBlockSize(32);
    vm().nextSample();
    EXPECT_EQ(vm().getBendTarget(), 1.0);
    // Controllers do nothing at all.
    vm().onNoteOn(60, 100, 0);
    vm().onControlChange(0, 1, 1.0);
    // Controller 123 is MIDI's All Notes Off, yet the voice must go on playing.
    vm().onControlChange(0, 123, 0.0);
    vm().nextSample();
    EXPECT_EQ(vm().getBendTarget(), 1.0);
    EXPECT_EQ(vm().getPlayingCount(), 1);
}

TEST_F(VoiceManagerTest, NinthWheelEventInOneSampleIsDropped)
{
    // Eight events fit in the queue, so 0.9 is lost and 0.8 is the last one applied: 1.6
    // semitones, a factor of about 1.097.
    for (int i = 1; i <= 9; ++i)
        vm().onPitchWheel(0, i / 10.0);
    vm().nextSample();
    EXPECT_DOUBLE_EQ(vm().getBendTarget(), std::pow(1.0594630943592953, 0.8 * 2.0));
    // All eight slots are free again.
    for (int i = 0; i < 8; ++i)
        vm().onPitchWheel(0, -1.0);
    vm().nextSample();
    EXPECT_DOUBLE_EQ(vm().getBendTarget(), std::pow(1.0594630943592953, -2.0));
}

TEST_F(VoiceManagerTest, DelayedWheelEventWaitsItsOffset)
{
    vm().onPitchWheel(3, 1.0);
    // An offset of 3 lets three samples pass; the fourth call applies the event.
    for (int i = 0; i < 3; ++i) {
        vm().nextSample();
        EXPECT_EQ(vm().getBendTarget(), 1.0) << i;
    }
    vm().nextSample();
    EXPECT_GT(vm().getBendTarget(), 1.0);
}

TEST_F(VoiceManagerTest, SettersReachEveryVoice)
{
    vm().setAttack(0.3);
    vm().setFilterSustain(0.7);
    vm().setUnisonVoices(1.0);
    // The setter counts modulators from 1 and the getter below from 0, so 3 here is index 2 there.
    vm().setFmAmount(3, 0.25);
    vm().setFilterTypeR(2, 10.0 / 11.0);
    const Note& last = vm().getVoice(63);
    EXPECT_DOUBLE_EQ(last.getVolumeEnvelope().getAttackLength(),
                     0.3 * last.getVolumeEnvelope().getDuration() * 44100.0);
    EXPECT_EQ(last.getFilterEnvelope().getSustain(), 0.7);
    EXPECT_EQ(vm().getUnisonVoices(), 2);
    EXPECT_EQ(last.getUnisonVoices(), 2);
    EXPECT_EQ(last.getFmModulator(2).getAmount(), 0.25);
    EXPECT_EQ(vm().getRightFilterUnitDescription(2),
              Kraxwerke::OscFilterBank::getFilterName(Kraxwerke::Types::kOscFilterSallenKeyLP));
    EXPECT_EQ(vm().getFilterUnitShortDescription(2),
              vm().getLeftFilterUnitDescription(2) + "/" + vm().getRightFilterUnitDescription(2));
}

TEST_F(VoiceManagerTest, ScopeKeepsTheLastPlayingVoicesLfo)
{
    vm().onNoteOn(60, 100, 0);
    vm().onNoteOn(62, 100, 0);
    vm().getVoice(0).setLfoFrequency(1, 0.2);
    vm().getVoice(1).setLfoFrequency(1, 0.7);
    rig().renderBlock(32);
    // Voice 1 is the last one playing, and its setting of 0.7 means 14 Hz. The expected sine
    // starts at phase 0 with the block.
    const double inc = 14.0 / 44100.0;
    for (int i = 0; i < 32; ++i)
        EXPECT_NEAR(rig().scope[i].values[0], std::sin(2.0 * std::numbers::pi * i * inc), 1e-12) << i;
}

TEST_F(VoiceManagerTest, HandlersAndDrivingAllocateNothing)
{
    setMode(Kraxwerke::kNoteModeMinorChord);
    AllocCounter::Scope scope;
    for (int k = 0; k < 20; ++k)
        vm().onNoteOn(40 + k, 100, 0);
    vm().onPitchWheel(0, 0.5);
    for (int b = 0; b < 20; ++b)
        rig().renderBlock(32);
    // Twenty three-note chords hold 60 voices, within the limit of 64. One block after the
    // note-offs all of them are still in release and count as playing.
    for (int k = 0; k < 20; ++k)
        vm().onNoteOff(40 + k, 0);
    rig().renderBlock(32);
    EXPECT_EQ(scope.stop(), 0u);
    EXPECT_EQ(vm().getPlayingCount(), 60);
}

TEST(VoiceManagerChords, IntervalLists)
{
    // The lists leave out the root: {4, 7} turns key 60 into 60, 64 and 67. An empty list means a
    // single note.
    const struct {
        int mode;
        std::vector<int> intervals;
    } rows[] = {{10, {4, 7}}, {11, {3, 7}}, {12, {7, 12}}, {13, {}}, {0, {}}, {5, {}}};
    for (const auto& r : rows)
        EXPECT_EQ(VoiceManager::getChordIntervals(r.mode), r.intervals) << r.mode;
    const Kraxwerke::ChordProvider& c = Kraxwerke::ChordProvider::GetInstance();
    EXPECT_EQ(c.mMajorOctaveDown, (std::vector<int>{-12, 4, 7}));
    EXPECT_EQ(c.mMinorOctaveDown, (std::vector<int>{-12, 3, 7}));
    EXPECT_EQ(c.mPowerOctaveDown, (std::vector<int>{-12, 7, 12}));
    EXPECT_EQ(&c, &Kraxwerke::ChordProvider::GetInstance());
}
