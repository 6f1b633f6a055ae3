/*
 * Three entry points recompute settings bound to a note or to the tempo: onSyncAction,
 * onTempoChanged and OnActivate. The tests store starting values, call one of them and read back
 * the parameter, the record and in places the unit or the knob. A synced LFO rate is a share of 20
 * Hz, so it comes to bpm * multiplier / 1200, while an unsynced one must keep its start of 0.7,
 * which no synced case here produces.
 */
#include "PlugFixture.h"

#include <gtest/gtest.h>

#include <cstring>

using Kraxwerke::eKxSync;

TEST(SyncAction, RingModulatorFollowsThePlayedNote)
{
    // The value is note * ratio / 4000, so 14080 Hz would give 3.52 and is held to 1.0. The third
    // case returns to 0.11 right after that, so a value stuck at the top would show.
    const struct {
        double noteHz;
        double ratio;
        double value; // 0..1 of 4000 Hz
    } cases[] = {
        {55.0, 8.0, 0.11},  // 440 Hz
        {440.0, 32.0, 1.0}, // 14080 Hz, held to 4000 Hz
        {440.0, 1.0, 0.11},
    };
    CountingPlug plug;
    StandInEditor editor(plug);
    // onNoteOn keeps the frequency only while a text is attached, and the sync needs that
    // frequency.
    Access::setPlayedNoteText(plug, editor.text(plug));
    IControl* knob = editor.boundTo(plug, Tags::kRingModulationFrequency);
    for (const auto& c : cases) {
        plug.onNoteOn(c.noteHz, "A2");
        // Cleared after the note, so that the count covers the sync action alone.
        plug.paramChanges = 0;
        plug.onSyncAction(Kraxwerke::kKxSyncRingModNote, c.ratio);
        EXPECT_DOUBLE_EQ(recordField(plug, Tags::kRingModulationFrequency), c.value);
        EXPECT_DOUBLE_EQ(plug.GetParam(Tags::kRingModulationFrequency)->GetNormalized(), c.value);
        EXPECT_DOUBLE_EQ(Access::ringModulator(plug).getFrequency(), c.value);
        // No tick comes in between, so the action itself must have moved the knob.
        EXPECT_DOUBLE_EQ(knob->GetValue(), c.value);
        EXPECT_EQ(plug.paramChanges, 0) << "set directly, not through the change handlers";
    }
}

TEST(SyncAction, RingModulatorWithoutAPlayedNoteGoesToZero)
{
    auto plug = Access::make();
    // Starting from 0.5 makes the drop visible: with no note the frequency is 0, and 0 times 8 is
    // still 0.
    plug->SetParameterFromGUI(Tags::kRingModulationFrequency, 0.5);
    plug->onSyncAction(Kraxwerke::kKxSyncRingModNote, 8.0);
    EXPECT_EQ(recordField(*plug, Tags::kRingModulationFrequency), 0.0);
    EXPECT_EQ(paramValue(*plug, Tags::kRingModulationFrequency), 0.0);
}

TEST(SyncAction, LfoSyncButtons)
{
    auto plug = Access::make();
    const int rates[3] = {Tags::kOscModFrequency1, Tags::kOscModFrequency2, Tags::kOscModFrequency3};
    const auto presetRates = [&] {
        for (int tag : rates)
            preset(*plug, tag, 0.7);
    };

    presetRates();
    preset(*plug, Tags::kOsc2LfoTempoSync, 0.5); // 1x: 2 Hz at 120 bpm
    // The ratio passed here has no effect on an LFO, whose multiplier comes from its own sync
    // parameter: 1x gives 0.1, where 4x would give 0.4.
    plug->onSyncAction(Kraxwerke::kKxSyncLfo2, 4.0);
    EXPECT_DOUBLE_EQ(paramValue(*plug, rates[1]), 0.1);
    EXPECT_DOUBLE_EQ(recordField(*plug, rates[1]), 0.1);
    EXPECT_EQ(paramValue(*plug, rates[0]), 0.7);

    presetRates();
    preset(*plug, Tags::kOsc2LfoTempoSync, 0.0);
    plug->onSyncAction(Kraxwerke::kKxSyncLfo2, 1.0);
    EXPECT_EQ(paramValue(*plug, rates[1]), 0.7) << "sync off: nothing to do";

    // A linked, synced oscillator 1 sets all three through the link copy.
    presetRates();
    preset(*plug, Tags::kOsc1LfoLinkAll, 1.0);
    preset(*plug, Tags::kOsc1LfoTempoSync, 0.5);
    plug->onSyncAction(Kraxwerke::kKxSyncLfo1, 1.0);
    for (int tag : rates)
        EXPECT_DOUBLE_EQ(paramValue(*plug, tag), 0.1) << "tag " << tag;

    // Kinds outside 0..3 do nothing.
    presetRates();
    // A copy of the whole record also catches a stray write to a field other than the rates.
    const Kraxwerke::KXSynthProgram before = Access::program(*plug);
    for (int kind : {4, -1})
        plug->onSyncAction(static_cast<eKxSync>(kind), 8.0);
    EXPECT_EQ(std::memcmp(&before, &Access::program(*plug), sizeof(before)), 0);
    for (int tag : rates)
        EXPECT_EQ(paramValue(*plug, tag), 0.7);
}

TEST(SyncAction, TempoChangeResyncsAndRetimesTheDelay)
{
    TempoPlug plug(140.0);
    const int rates[3] = {Tags::kOscModFrequency1, Tags::kOscModFrequency2, Tags::kOscModFrequency3};
    for (int tag : rates)
        preset(plug, tag, 0.7);
    preset(plug, Tags::kOsc1LfoTempoSync, 0.5);       // 1x
    preset(plug, Tags::kOsc2LfoTempoSync, 0.0);       // free
    preset(plug, Tags::kOsc3LfoTempoSync, 4.0 / 9.0); // 1/2x

    plug.onTempoChanged();
    // At 140 bpm 1x gives about 0.1167, and the third oscillator's 1/2x gives half of that, about
    // 0.0583.
    EXPECT_DOUBLE_EQ(paramValue(plug, rates[0]), 140.0 * 1.0 / 1200.0);
    EXPECT_EQ(paramValue(plug, rates[1]), 0.7);
    EXPECT_DOUBLE_EQ(paramValue(plug, rates[2]), 140.0 * 0.5 / 1200.0);
    EXPECT_DOUBLE_EQ(Access::tempoDelay(plug).getBeatLength(), 60.0 / 140.0);
}

TEST(SyncAction, ActivationAppliesTheTempo)
{
    TempoPlug plug(140.0);
    StandInEditor editor(plug);
    ITextControl* hostInfo = editor.text(plug);
    Access::setHostInfoText(plug, hostInfo);
    preset(plug, Tags::kOsc1LfoTempoSync, 0.5);
    // The delay is put at 120 bpm, a beat of 0.5 s, so that the 60 / 140 expected below can only
    // come from the activation.
    Access::tempoDelay(plug).setTempo(120.0);

    plug.OnActivate(true);
    EXPECT_TRUE(plug.isPlaying());
    EXPECT_DOUBLE_EQ(paramValue(plug, Tags::kOscModFrequency1), 140.0 / 1200.0);
    EXPECT_DOUBLE_EQ(Access::tempoDelay(plug).getBeatLength(), 60.0 / 140.0);
    EXPECT_TRUE(hostInfo->IsDirty()) << "the host text shows the tempo";

    // Back to 120 bpm, since the delay already holds 140 and a second application would otherwise
    // go unnoticed.
    Access::tempoDelay(plug).setTempo(120.0);
    plug.OnActivate(false);
    EXPECT_DOUBLE_EQ(Access::tempoDelay(plug).getBeatLength(), 0.5) << "deactivation applies nothing";
}
