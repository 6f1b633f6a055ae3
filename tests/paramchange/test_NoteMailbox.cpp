/*
 * A note's text passes from a writer that posts to a reader that takes it: the newest text
 * replaces an unread one, and take returns null when nothing new has come. Two tests use the
 * mailbox alone on one thread, while the last goes through onNoteOn and the editor's tick, where
 * the control's dirty flag tells whether a text was delivered.
 */
#include "PlayedNoteMailbox.h"
#include "PlugFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(NoteMailbox, ShowsOnlyTheNewestTextOnce)
{
    PlayedNoteMailbox box;
    EXPECT_EQ(box.take(), nullptr) << "nothing posted yet";

    box.post(55.0, "A2");
    box.post(440.0, "A5");
    const char* text = box.take();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "440.00Hz [A5]");
    EXPECT_EQ(box.take(), nullptr) << "a text is taken once";

    // The reader's slot is never the writer's: a text taken stays intact
    // while later ones arrive.
    box.post(880.0, "A6");
    box.post(110.0, "A3");
    // Two posts are made while the text is held, because a single one could happen to land in
    // another slot and prove little.
    EXPECT_STREQ(text, "440.00Hz [A5]");
    EXPECT_STREQ(box.take(), "110.00Hz [A3]");
}

TEST(NoteMailbox, FormatsAndCutsTheText)
{
    // Frequencies are rounded to two decimals: 123.456 becomes 123.46, and 41.2034 keeps its zero
    // as 41.20.
    struct Case {
        double hz;
        const char* name;
        const char* expected;
    } cases[] = {
        {0.0, "C#0", "0.00Hz [C#0]"},
        {41.2034, "E1", "41.20Hz [E1]"},
        {123.456, "B2", "123.46Hz [B2]"},
        {8372.018, "C9", "8372.02Hz [C9]"},
    };
    PlayedNoteMailbox box;
    for (const Case& c : cases) {
        box.post(c.hz, c.name);
        EXPECT_STREQ(box.take(), c.expected) << c.hz;
    }

    // 1e300 has 301 digits before the point: the text is cut to the slot.
    box.post(1e300, "A5");
    const char* text = box.take();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::strlen(text), PlayedNoteMailbox::kTextSize - 1);
    // The cut takes the end of the text, so the leading digits survive.
    EXPECT_EQ(std::string(text, 4), "1000");

    // Here the name is what overflows: the seven characters before it stay whole and the name is
    // cut.
    const std::string longName(300, 'n');
    box.post(1.0, longName.c_str());
    text = box.take();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::strlen(text), PlayedNoteMailbox::kTextSize - 1);
    EXPECT_EQ(std::string(text, 7), "1.00Hz ");
}

TEST(NoteMailbox, TickWithoutANewNoteLeavesTheText)
{
    auto plug = Access::make();
    ITextControl* text = attachPlayedNoteText(*plug);
    plug->onNoteOn(110.0, "A3");
    plug->onNoteOn(220.0, "A4");
    plug->GetGUI()->tick();
    EXPECT_EQ(text->GetText(), "220.00Hz [A4]");
    EXPECT_TRUE(text->IsDirty());

    // The flag is cleared by hand so that only a newly delivered text can raise it again.
    text->SetClean();
    plug->GetGUI()->tick();
    EXPECT_FALSE(text->IsDirty()) << "no new note, no new text";
    EXPECT_EQ(text->GetText(), "220.00Hz [A4]");
}
