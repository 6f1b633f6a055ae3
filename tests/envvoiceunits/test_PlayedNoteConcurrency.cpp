// The played-note text while the audio thread plays notes over every key:
// the main thread ticks and redraws the editor meanwhile, and every text it
// shows is a whole one.

#include "EnvVoiceFixture.h"
#include "PlugRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <string>
#include <thread>

using namespace envvoice;

namespace {

class PlayedNoteConcurrency : public EnvVoiceSuite {};

// Whether the text reads ^[0-9]+\.[0-9]{2}Hz \[[A-G]#?[0-9]+\]$.
bool isWholeNoteText(const std::string &text) {
  std::size_t i = 0;
  // Moves the shared position i over at most atMost digits and tells whether there were at least
  // atLeast. Every helper continues where the one before it stopped.
  const auto digits = [&](std::size_t atLeast, std::size_t atMost) {
    std::size_t n = 0;
    while (i < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[i])) && n < atMost) {
      ++i;
      ++n;
    }
    return n >= atLeast;
  };
  // May stop halfway through a mismatch with i already moved on, which does no harm because the
  // caller then gives up at once.
  const auto literal = [&](const char *s) {
    for (; *s != '\0'; ++s, ++i)
      if (i >= text.size() || text[i] != *s)
        return false;
    return true;
  };
  // Exactly two decimals: with a third, the digit would be met where "Hz [" has to begin.
  if (!digits(1, text.size()) || !literal(".") || !digits(2, 2) ||
      !literal("Hz ["))
    return false;
  if (i >= text.size() || text[i] < 'A' || text[i] > 'G')
    return false;
  ++i;
  // At most one sharp is skipped, so "C##5" fails at the digits that must follow.
  if (i < text.size() && text[i] == '#')
    ++i;
  return digits(1, text.size()) && literal("]") && i == text.size();
}

TEST_F(PlayedNoteConcurrency, TextsAreWholeWhileNotesArePlayed) {
  constexpr int kBlock = 32;
  plug().RestorePreset(0);
  Access::start(plug(), 44100.0, kBlock);
  // Standard MIDI: every key gives its own frequency and name.
  plug().SetParameterFromGUI(Tags::kNoteTransposeMode, 0.0);

  std::atomic<bool> done{false};
  // The thread has its own PlugRun and plays 3 rounds of 128 keys with two blocks each, 768 blocks
  // in all, while the main thread keeps ticking.
  std::thread audio([&] {
    PlugRun run(plug(), kBlock);
    for (int round = 0; round < 3; ++round)
      for (int key = 0; key < 128; ++key) {
        run.noteOn(key, 100);
        run.block();
        run.noteOff(key);
        run.block();
      }
    done.store(true);
  });

  ITextControl *text = Access::playedNoteText(plug());
  ASSERT_NE(text, nullptr);
  int seen = 0;
  std::string last;
  while (!done.load()) {
    g().tick();
    const std::string shown = text->GetText();
    // The starting text is not a note, and a text that stays over several ticks is counted once.
    if (shown != "0.0 Hz (-)" && shown != last) {
      ++seen;
      EXPECT_TRUE(isWholeNoteText(shown)) << shown;
      last = shown;
    }
  }
  audio.join();
  // One more tick after the join, so the last note is shown even if it came after the loop's final
  // tick.
  g().tick();
  const std::string final = text->GetText();
  EXPECT_TRUE(isWholeNoteText(final)) << final;
  EXPECT_GT(seen, 0);
}

TEST(PlayedNoteConcurrencyTexts, WholeTextPattern) {
  for (const char *good :
       {"46.25Hz [C5]", "8.18Hz [C0]", "12543.85Hz [G#10]", "0.00Hz [A5]"})
    EXPECT_TRUE(isWholeNoteText(good)) << good;
  for (const char *bad :
       {"46.2Hz [C5]", "46.25Hz [H5]", "46.25Hz [C]", "46.25Hz [C5",
        ".25Hz [C5]", "46.25Hz [C5]x", "0.0 Hz (-)", "46.25Hz [C##5]"})
    EXPECT_FALSE(isWholeNoteText(bad)) << bad;
}

} // namespace
