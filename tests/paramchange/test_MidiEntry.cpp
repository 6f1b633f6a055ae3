/*
 * These tests follow a played note to the text control and to the stored last-note frequency. The
 * text arrives in two steps, since onNoteOn only leaves it waiting and the editor's tick shows it;
 * notes sent as MIDI also need frames rendered before that tick. The last test works by
 * comparison: two plug-ins get the same note, one also gets controller messages, and sound, record
 * and parameters must stay identical.
 */
#include "PlugFixture.h"
#include "SameBits.h"
#include "Ulps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr double kRate = 44100.0;

std::string noteName(int key)
{
    char name[8] = {};
    Kraxwerke::Note::getNoteString(key, name, sizeof(name));
    return name;
}

} // namespace

TEST(MidiEntry, NoteOnShowsFrequencyAndName)
{
    auto plug = Access::make();
    ITextControl* text = attachPlayedNoteText(*plug);
    EXPECT_EQ(text->GetText(), "") << "nothing before the first note";

    plug->onNoteOn(440.0, "A5");
    plug->GetGUI()->tick();
    EXPECT_EQ(text->GetText(), "440.00Hz [A5]");
    EXPECT_EQ(Access::lastNoteFrequency(*plug), 440.0);

    // The transpose factor is applied once to the shown frequency.
    plug->SetParameterFromGUI(Tags::kGlobalTranspose, 1.0);
    // Full transpose doubles the frequency: 440 becomes 880, and applying the factor twice would
    // show 1760. The name is passed through as given.
    plug->onNoteOn(440.0, "A5");
    plug->GetGUI()->tick();
    EXPECT_EQ(text->GetText(), "880.00Hz [A5]");
    // The factor is computed, so the product may miss 880 by rounding. Neighbouring doubles near
    // 880 lie about 1.1e-13 apart, which makes the allowance about 4.5e-13.
    EXPECT_TRUE(withinUlps(Access::lastNoteFrequency(*plug), 880.0, 4));
}

TEST(MidiEntry, WithoutTheTextNothingChanges)
{
    auto plug = Access::make();
    plug->onNoteOn(440.0, "A5");
    // The frequency is not kept either when no text is attached, so it still reads 0 and not 440.
    EXPECT_EQ(Access::lastNoteFrequency(*plug), 0.0);

    // Attached later, the text has nothing waiting for it.
    ITextControl* text = attachPlayedNoteText(*plug);
    plug->GetGUI()->tick();
    EXPECT_EQ(text->GetText(), "");
    EXPECT_FALSE(text->IsDirty());
}

TEST(MidiEntry, HugeFrequencyIsCutToTheBuffer)
{
    auto plug = Access::make();
    ITextControl* text = attachPlayedNoteText(*plug);
    plug->onNoteOn(1e300, "A5");
    plug->GetGUI()->tick();
    // One place of the buffer belongs to the terminating zero.
    EXPECT_EQ(text->GetText().size(), PlayedNoteMailbox::kTextSize - 1);
}

TEST(MidiEntry, PlayedKeysReportTheirVoices)
{
    auto plug = Access::make();
    Access::start(*plug, kRate, 32);
    ITextControl* text = attachPlayedNoteText(*plug);
    plug->SetParameterFromGUI(Tags::kNoteTransposeMode, 0.0);
    plug->SetParameterFromGUI(Tags::kEnvSustain, 1.0); // voices stay busy while held

    // Key 69 sounds an octave above concert pitch in this engine.
    sendMidi(*plug, 0x90, 69, 100);
    renderFrames(*plug, 32, 32);
    plug->GetGUI()->tick();
    EXPECT_EQ(text->GetText(), "880.00Hz [A5]");
    // The first note takes voice 0, and the stored frequency must be exactly the one that this
    // voice plays.
    EXPECT_EQ(Access::lastNoteFrequency(*plug), Access::voices(*plug).getVoice(0).getNoteFreq());

    // 64 more keys: the last finds every voice busy.
    for (int key = 0; key < 64; ++key)
        sendMidi(*plug, 0x90, key, 100);
    renderFrames(*plug, 32, 32);
    // Key 69 holds one voice and keys 0 to 62 take the other 63, which leaves none for key 63. Its
    // name is still shown, with a frequency of 0.
    ASSERT_EQ(Access::voices(*plug).getPlayingCount(), 64);
    plug->GetGUI()->tick();
    EXPECT_EQ(text->GetText(), "0.00Hz [" + noteName(63) + "]");
    EXPECT_EQ(Access::lastNoteFrequency(*plug), 0.0);
}

TEST(MidiEntry, ControllersChangeNothing)
{
    auto touched = Access::make();
    auto twin = Access::make();
    for (ZorbVexor* plug : {touched.get(), twin.get()}) {
        Access::start(*plug, kRate, 32);
        sendMidi(*plug, 0x90, 48, 110);
    }
    for (int value : {0, 64, 127}) {
        sendMidi(*touched, 0xB0, 7, value);  // volume
        sendMidi(*touched, 0xB0, 10, value); // pan
    }
    // Both plug-ins have had the same start and the same note, so any difference in these 4096
    // frames comes from the controllers.
    const Rendered a = renderFrames(*touched, 4096, 32);
    const Rendered b = renderFrames(*twin, 4096, 32);
    EXPECT_TRUE(sameBits(a.left, b.left) && sameBits(a.right, b.right));
    // Comparing the whole record byte by byte also catches a change in a field that no parameter
    // shows.
    EXPECT_EQ(std::memcmp(&Access::program(*touched), &Access::program(*twin), sizeof(Kraxwerke::KXSynthProgram)),
              0);
    for (int tag = 0; tag < Tags::kNumParams; ++tag)
        EXPECT_EQ(touched->GetParam(tag)->Value(), twin->GetParam(tag)->Value()) << "tag " << tag;
}
