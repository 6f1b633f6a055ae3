// The sync actions seen in the editor: the ring modulator tuned to the
// played note, and the oscillators' LFO rate knobs and captions following
// every tempo sync.

#include "EnvVoiceFixture.h"
#include "KxSync.h"
#include "PlugRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace envvoice;

namespace {

// Index-matched with kSyncs: entry i of both belongs to the oscillator that oscLfoFreqKnob counts
// as i, from 0. Reordering one array alone would pair a sync with the wrong rate.
constexpr int kRates[] = {Tags::kOscModFrequency1, Tags::kOscModFrequency2,
                          Tags::kOscModFrequency3};
constexpr int kSyncs[] = {Tags::kOsc1LfoTempoSync, Tags::kOsc2LfoTempoSync,
                          Tags::kOsc3LfoTempoSync};

// The caption showing the LFO rate of a tag in the editor.
IControl *rateCaption(IGraphics &g, int tag) {
  // The class check is what tells the caption from another control bound to the same parameter,
  // such as the knob. With no match the result is null, so callers assert on it before reading the
  // text.
  for (const ControlInfo &d : describeControls(g))
    if (d.param == tag && d.cls == kKxCaption)
      return g.GetControl(d.index);
  return nullptr;
}

// A parameter and its record field written without any handler.
void preset(ZorbVexor &plug, int tag, double value) {
  // Both copies are written so that parameter and record agree, while the sync itself stays
  // unapplied until the test calls the action it wants to observe.
  plug.GetParam(tag)->SetNormalized(value);
  setRecordField(plug, tag, value);
}

class SyncEditor : public EnvVoiceSuite {
protected:
  void SetUp() override {
    EnvVoiceSuite::SetUp();
    restart();
  }
  void TearDown() override { restart(); }
};

// The expected value is the played note's frequency times the action's factor, over a 4000 Hz
// range: 46.25 * 8 = 370, and 370 / 4000 = 0.0925. The assertion before the action stops the test
// if the note has not set that frequency.
TEST_F(SyncEditor, RingModulatorFollowsThePlayedNote) {
  PlugRun run(plug(), 32);
  run.noteOn(60);
  run.block();
  g().tick();
  ASSERT_DOUBLE_EQ(Access::lastNoteFrequency(plug()), 46.25);
  plug().onSyncAction(Kraxwerke::kKxSyncRingModNote, 8.0);
  EXPECT_NEAR(plug().GetParam(Tags::kRingModulationFrequency)->Value(),
              370.0 / 4000.0, 1e-12);
  run.noteOff(60);
  run.block();
}

// The rate starts at 0.3 so that a move to 0.1 is visible. The knob spans 20 Hz, so 0.1 reads as
// 2.0 Hz, one cycle per beat at 120 beats per minute.
TEST_F(SyncEditor, LfoSyncMovesTheRateKnobAndCaption) {
  plug().SetParameterFromGUI(Tags::kOscModFrequency2, 0.3);
  preset(plug(), Tags::kOsc2LfoTempoSync, 0.5);
  plug().onSyncAction(Kraxwerke::kKxSyncLfo2, 1.0);
  g().RenderAll();
  EXPECT_DOUBLE_EQ(plug().GetParam(Tags::kOscModFrequency2)->Value(), 0.1);
  EXPECT_DOUBLE_EQ(Access::oscLfoFreqKnob(plug(), 1)->GetValue(), 0.1);
  IControl *caption = rateCaption(g(), Tags::kOscModFrequency2);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(controlText(*caption), " 2.0Hz");
}

TEST_F(SyncEditor, WithoutSyncNothingChanges) {
  plug().SetParameterFromGUI(Tags::kOscModFrequency2, 0.3);
  preset(plug(), Tags::kOsc2LfoTempoSync, 0.0);
  // Taken after the setup, so a difference can only come from the sync action.
  const ParamValues before = paramValues(plug());
  plug().onSyncAction(Kraxwerke::kKxSyncLfo2, 1.0);
  EXPECT_EQ(changedParams(before, paramValues(plug())), std::vector<int>{});
  EXPECT_DOUBLE_EQ(Access::oscLfoFreqKnob(plug(), 1)->GetValue(), 0.3);
}

// Only the first oscillator's sync is set; the other two knobs can reach 0.1 only through the
// link.
TEST_F(SyncEditor, LinkedSyncMovesAllThreeRateKnobs) {
  for (int tag : kRates)
    plug().SetParameterFromGUI(tag, 0.3);
  preset(plug(), Tags::kOsc1LfoTempoSync, 0.5);
  preset(plug(), Tags::kOsc1LfoLinkAll, 1.0);
  plug().onSyncAction(Kraxwerke::kKxSyncLfo1, 1.0);
  for (int osc = 0; osc < 3; ++osc)
    EXPECT_DOUBLE_EQ(Access::oscLfoFreqKnob(plug(), osc)->GetValue(), 0.1)
        << osc;
}

// A host at 140 beats per minute; such an object renders no block.
class FastTempoPlug : public ZorbVexor {
public:
  FastTempoPlug()
      : ZorbVexor(IPlugInstanceInfo{.mBundleID = ZorbVexor::kBundleID,
                                    .mHeadless = false}) {}
  double GetTempo() override { return 140.0; }
};

TEST_F(SyncEditor, TempoChangeMovesTheRateKnobsAndTheHostText) {
  FastTempoPlug fast;
  IGraphics &graphics = *Access::graphics(fast);
  fast.RestorePreset(0);
  for (int osc = 0; osc < 3; ++osc) {
    preset(fast, kSyncs[osc], 0.5);
    fast.SetParameterFromGUI(kRates[osc], 0.3);
  }
  // The host text's first draw changes its text and asks for one more.
  graphics.RenderAll();
  graphics.RenderAll();
  ITextControl *host = Access::hostInfoText(fast);
  ASSERT_NE(host, nullptr);
  // A clean control here is what lets the next check prove that the tempo change marked it dirty.
  // That check has to come before the next render, because drawing clears the mark.
  EXPECT_FALSE(host->IsDirty());

  fast.onTempoChanged();
  EXPECT_TRUE(host->IsDirty());
  graphics.RenderAll();
  for (int osc = 0; osc < 3; ++osc) {
    SCOPED_TRACE(osc);
    // 140 beats per minute is 2.333 Hz, and over the 20 Hz range that is 140 / 60 / 20 = 140 /
    // 1200. The caption rounds it to 2.3.
    EXPECT_DOUBLE_EQ(Access::oscLfoFreqKnob(fast, osc)->GetValue(),
                     140.0 / 1200.0);
    IControl *caption = rateCaption(graphics, kRates[osc]);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(controlText(*caption), " 2.3Hz");
  }
  EXPECT_NE(host->GetText().find("TEMPO: 140.000 BPM"), std::string::npos)
      << host->GetText();
}

} // namespace
