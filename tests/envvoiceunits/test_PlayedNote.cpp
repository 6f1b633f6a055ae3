// The played-note text: a note played through the MIDI entry shows its
// frequency and name at the next timer tick, and only with the text does the
// plug-in keep the last note's frequency.

#include "AllocCounter.h"
#include "EnvVoiceFixture.h"
#include "PlugRun.h"

#include <gtest/gtest.h>

using namespace envvoice;

namespace {

class PlayedNote : public EnvVoiceSuite {
protected:
  void TearDown() override { restart(); }
};

TEST_F(PlayedNote, ANoteShowsItsFrequencyAndNameAtTheNextTick) {
  ITextControl *text = Access::playedNoteText(plug());
  ASSERT_NE(text, nullptr);
  PlugRun run(plug(), 32);
  run.noteOn(60);
  run.block();
  // Nothing on screen before the tick.
  EXPECT_EQ(text->GetText(), "0.0 Hz (-)");
  g().tick();
  // Program 0's note mode plays the fixed F#1 kick.
  EXPECT_EQ(text->GetText(), "46.25Hz [C5]");
  EXPECT_DOUBLE_EQ(Access::lastNoteFrequency(plug()), 46.25);
  run.noteOff(60);
  run.block();
}

TEST_F(PlayedNote, WithoutTheEditorTheFrequencyIsNotKept) {
  const std::unique_ptr<ZorbVexor> headless = Access::make();
  startAsTheProgramDoes(*headless);
  PlugRun run(*headless, 32);
  run.noteOn(60);
  run.block();
  EXPECT_EQ(Access::lastNoteFrequency(*headless), 0.0);
}

TEST_F(PlayedNote, NotesAllocateNothingWithTheEditorBuilt) {
  PlugRun run(plug(), 32);
  AllocCounter::Scope counting;
  for (int b = 0; b < 100; ++b) {
    if (b % 10 == 0)
      run.noteOn(36 + b / 10);
    if (b % 10 == 5)
      run.noteOff(36 + b / 10);
    run.block();
  }
  EXPECT_EQ(counting.stop(), 0u);
  g().tick();
  EXPECT_EQ(Access::playedNoteText(plug())->GetText().find("Hz ["), 5u);
}

} // namespace
