/*
 * Exercises the program bar's preset menu through a headless platform that records menus and text
 * entries and plays back prepared answers. An answer has to be queued before the click that opens
 * the menu or entry, and a tick is needed before a typed text or a changed field can be observed.
 * The tests cover the grouped menu and its check mark, choosing and dismissing, renaming with its
 * length limits, the tooltip, and when the field counts as changed. Expected numbers and groups
 * are worked out apart from the menu's own code. Each test has its own rig, so renamed or edited
 * presets do not carry over.
 */
#include "PresetMenuRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Kraxwerke;
using Snapshot = HeadlessPlatform::MenuItemSnapshot;

namespace {

const std::vector<std::string> kGroupTitles{"Basic Kicks",  "Hardcore Kicks",     "Industrial Kicks", "Drums & FX",
                                            "Basses",       "String Instruments", "Wind Instruments", "Pads",
                                            "Synth Sounds", "Mallet and Bells",   "Chord Sounds",     "Arpeggiators"};

// "NN: " with the global number of preset i, written out independently of
// the menu's own formatting.
std::string numberOf(int i)
{
    // Only numbers below ten are padded: index 0 gives "01: ", index 9 gives "10: " and index 99
    // gives "100: ".
    const int n = i + 1;
    std::string text = n < 10 ? "0" : "";
    text += std::to_string(n);
    text += ": ";
    return text;
}

// (submenu, item) of every checked item.
std::vector<std::pair<int, int>> checkMarks(const std::vector<Snapshot>& menu)
{
    std::vector<std::pair<int, int>> marks;
    for (int g = 0; g < static_cast<int>(menu.size()); ++g) {
        // A checked top-level entry is reported with -1 as its submenu, so a mark on a group title
        // cannot pass for one on a preset.
        if (menu[g].checked)
            marks.emplace_back(-1, g);
        for (int k = 0; k < static_cast<int>(menu[g].items.size()); ++k)
            if (menu[g].items[k].checked)
                marks.emplace_back(g, k);
    }
    return marks;
}

double changedValue(double normalized)
{
    // The result is at least 0.4 away from the input (0.5 gives 0.9, 0.6 gives 0.1), so an edit is
    // sure to differ from the stored value.
    return normalized > 0.5 ? 0.1 : 0.9;
}

} // namespace

TEST(PresetMenu, TwelveGroupSubmenusOfGloballyNumberedPresets)
{
    PresetMenuRig rig;
    const std::vector<Snapshot> shown = rig.open();

    // The count must match before the loop, which indexes the titles and the groups by submenu.
    ASSERT_EQ(shown.size(), kGroupTitles.size());
    const auto& groups = rig.groups();
    for (std::size_t g = 0; g < shown.size(); ++g) {
        SCOPED_TRACE(kGroupTitles[g]);
        EXPECT_EQ(shown[g].text, kGroupTitles[g]);
        EXPECT_TRUE(shown[g].submenu);
        // endIndex is one past the group's last preset, so the difference is the number of items.
        ASSERT_EQ(static_cast<int>(shown[g].items.size()), groups[g].endIndex - groups[g].firstIndex);
        for (int k = 0; k < static_cast<int>(shown[g].items.size()); ++k) {
            const int preset = groups[g].firstIndex + k;
            EXPECT_EQ(shown[g].items[static_cast<std::size_t>(k)].text,
                      numberOf(preset) + rig.plug().GetPresetName(preset));
        }
    }
    EXPECT_EQ(shown[0].items[0].text, "01: Basic Bass Drum 1");
    // The second group counts on from the first.
    EXPECT_EQ(shown[1].items[0].text.substr(0, 4), numberOf(groups[0].endIndex));

    // Preset 99 reads "100: ...", wherever its group is.
    bool found = false;
    for (std::size_t g = 0; g < shown.size(); ++g)
        if (groups[g].firstIndex <= 99 && 99 < groups[g].endIndex) {
            EXPECT_EQ(shown[g].items[static_cast<std::size_t>(99 - groups[g].firstIndex)].text,
                      std::string("100: ") + rig.plug().GetPresetName(99));
            found = true;
        }
    // Guards against the case where no group contains preset 99 and the loop checked nothing.
    EXPECT_TRUE(found);
}

TEST(PresetMenu, OneCheckMarkOnTheCurrentPreset)
{
    PresetMenuRig rig;
    ASSERT_TRUE(rig.plug().RestorePreset(37));
    const auto at37 = rig.groupItemOf(37);
    const auto at90 = rig.groupItemOf(90);
    // The choice is queued by position, so this test does not depend on preset names.
    rig.platform().chooseMenuIndex({at90.first, at90.second});
    const std::vector<Snapshot> first = rig.click();
    // The snapshot shows the menu as it opened, before the choice took effect: the mark is still
    // on 37 although the current preset is 90 by the next line.
    EXPECT_EQ(checkMarks(first), (std::vector<std::pair<int, int>>{at37}));
    EXPECT_EQ(rig.plug().GetCurrentPresetIdx(), 90);

    // The mark moved: never left on the item chosen before.
    EXPECT_EQ(checkMarks(rig.open()), (std::vector<std::pair<int, int>>{at90}));
    EXPECT_TRUE(rig.platform().unscripted().empty());
}

TEST(PresetMenu, ChoiceRestoresThePresetAndTheFieldFollows)
{
    PresetMenuRig rig;
    const int hardcore = rig.groups()[1].firstIndex;
    const std::string third = numberOf(hardcore + 2) + rig.plug().GetPresetName(hardcore + 2);
    // Here the item is found by its text, which therefore has to match the menu's number and name
    // exactly.
    rig.platform().chooseMenuItem({"Hardcore Kicks", third});
    rig.click();
    EXPECT_EQ(rig.plug().GetCurrentPresetIdx(), hardcore + 2);
    rig.graphics().tick();
    EXPECT_EQ(rig.menu().GetDisplayText(), rig.plug().GetCurrentPresetString());
    EXPECT_EQ(rig.menu().GetDisplayText(), third);
}

TEST(PresetMenu, ChoosingTheCurrentPresetDiscardsEdits)
{
    PresetMenuRig rig;
    ASSERT_TRUE(rig.plug().RestorePreset(5));
    const double stored = rig.plug().GetParam(4)->GetNormalized();
    rig.plug().SetParameterFromGUI(4, changedValue(stored));
    // Makes sure the edit took hold; otherwise the final comparison would pass without anything
    // being discarded.
    ASSERT_NE(rig.plug().GetParam(4)->GetNormalized(), stored);

    const auto at5 = rig.groupItemOf(5);
    rig.platform().chooseMenuIndex({at5.first, at5.second});
    rig.click();
    EXPECT_EQ(rig.plug().GetCurrentPresetIdx(), 5);
    // The index was 5 before and after, so only the parameter can reveal that the preset was
    // loaded again.
    EXPECT_EQ(rig.plug().GetParam(4)->GetNormalized(), stored);
}

TEST(PresetMenu, DismissedMenuChangesNothing)
{
    PresetMenuRig rig;
    ASSERT_TRUE(rig.plug().RestorePreset(12));
    const double edited = changedValue(rig.plug().GetParam(4)->GetNormalized());
    rig.plug().SetParameterFromGUI(4, edited);
    // The value is read back instead of using the one passed in, since the parameter may not hold
    // exactly that number.
    const double kept = rig.plug().GetParam(4)->GetNormalized();
    const std::string name = rig.plug().GetPresetName(12);

    rig.open();
    EXPECT_EQ(rig.plug().GetCurrentPresetIdx(), 12);
    EXPECT_EQ(rig.plug().GetParam(4)->GetNormalized(), kept);
    EXPECT_EQ(rig.plug().GetPresetName(12), name);
}

TEST(PresetMenu, RightClickRenamesTheCurrentPreset)
{
    PresetMenuRig rig;
    rig.platform().enterText("My Kick");
    rig.rightClick();
    const auto entries = rig.platform().calls(HeadlessPlatform::CallKind::TextEntry);
    ASSERT_EQ(entries.size(), 1u);
    // The entry opens with the bare name, without the "01: " that the field shows in front of it.
    EXPECT_EQ(entries[0].text, "Basic Bass Drum 1");
    EXPECT_EQ(entries[0].rect, rig.menu().GetRECT());
    // The scripted text arrives at the next tick, as a window's would.
    rig.graphics().tick();
    // The first tick delivers the typed text; this further one lets the field be brought up to
    // date before it is read.
    rig.graphics().tick();
    EXPECT_EQ(std::string(rig.plug().GetPresetName(0)), "My Kick");
    EXPECT_EQ(rig.menu().GetDisplayText(), "01: My Kick");
    EXPECT_EQ(rig.open()[0].items[0].text, "01: My Kick");
}

TEST(PresetMenu, EmptyRenameKeepsTheNameAndStoresTheSound)
{
    PresetMenuRig rig;
    const double stored = rig.plug().GetParam(4)->GetNormalized();
    rig.plug().SetParameterFromGUI(4, changedValue(stored));
    const double edited = rig.plug().GetParam(4)->GetNormalized();

    rig.platform().enterText("");
    rig.rightClick();
    rig.graphics().tick();
    EXPECT_EQ(std::string(rig.plug().GetPresetName(0)), "Basic Bass Drum 1");

    // Going to preset 1 and back makes preset 0 load from its stored values. Had the empty rename
    // not stored the edit, the parameter would return to its former value.
    ASSERT_TRUE(rig.plug().RestorePreset(1));
    ASSERT_TRUE(rig.plug().RestorePreset(0));
    EXPECT_EQ(rig.plug().GetParam(4)->GetNormalized(), edited);
}

TEST(PresetMenu, LongNamesAreCutAtACharacter)
{
    PresetMenuRig rig;
    const std::string e = "\xC3\xA9"; // é
    std::string manyE;
    for (int i = 0; i < 200; ++i)
        manyE += e;

    struct Case {
        const char* what;
        std::string text;
        bool throughEntry;
        std::string stored;
    };
    // Limits count bytes, not characters: 255 when handed over and 253 when typed. The third text
    // has 400 bytes; a cut at 255 would split the 128th "é", so 127 whole ones remain, which is
    // 254 bytes.
    const std::vector<Case> cases{
        {"300 ASCII characters, handed over", std::string(300, 'a'), false, std::string(255, 'a')},
        {"300 ASCII characters, typed", std::string(300, 'b'), true, std::string(253, 'b')},
        {"200 two-byte characters, handed over", manyE, false, manyE.substr(0, 254)},
    };
    // The cases share one rig and rename the same preset, each replacing the name left by the one
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.throughEntry) {
            rig.platform().enterText(c.text);
            rig.rightClick();
            rig.graphics().tick();
        } else {
            rig.menu().TextFromTextEntry(c.text.c_str());
        }
        EXPECT_EQ(std::string(rig.plug().GetPresetName(0)), c.stored);
    }
}

TEST(PresetMenu, NameEndingInHalfACharacterStillDraws)
{
    // A preset file written elsewhere may keep 27 bytes of the name in its
    // header: 13 whole "é" and half of the 14th. (Ours cuts before the 14th.)
    PresetMenuRig rig;
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string name;
    for (int i = 0; i < 14; ++i)
        name += "\xC3\xA9";
    const std::string path = dir.file("e.fxp");
    ASSERT_TRUE(rig.plug().SaveProgAsFXP(path));
    std::vector<unsigned char> file = readFile(path);
    constexpr std::size_t kNameOffset = 28;
    ASSERT_GT(file.size(), kNameOffset + 28);
    // Bytes 28 to 54 of the file are overwritten, which is 13 pairs and the first byte of the
    // 14th. The size check above keeps the copy inside the buffer.
    std::copy_n(name.begin(), 27, file.begin() + kNameOffset);
    writeFile(path, file);
    // A different name in between proves that the one read afterwards came from the file.
    rig.menu().TextFromTextEntry("Other");
    ASSERT_TRUE(rig.plug().LoadProgFromFXP(path));
    // The stored name keeps the broken last byte; coping with it is left to the drawing.
    EXPECT_EQ(std::string(rig.plug().GetPresetName(0)), name.substr(0, 27));

    rig.menu().followCurrentPreset();
    rig.graphics().tick();
    // The field shows the whole characters; a text of the same style drawn
    // afterwards still paints.
    EXPECT_EQ(rig.menu().GetDisplayText().substr(0, 4), "01: ");
    // An exact picture is not required, only that some text was painted despite the incomplete
    // character.
    EXPECT_GT(rig.brightPixelsInField(), 0);
    rig.menu().TextFromTextEntry("Plain");
    rig.graphics().tick();
    EXPECT_EQ(rig.menu().GetDisplayText(), "01: Plain");
    EXPECT_GT(rig.brightPixelsInField(), 0);
}

TEST(PresetMenu, TooltipIsTheCurrentPresetsDescription)
{
    PresetMenuRig rig;
    const std::vector<std::string>& descriptions = rig.descriptions();
    ASSERT_EQ(descriptions.size(), 128u);
    for (int i = 0; i < 128; ++i) {
        ASSERT_TRUE(rig.plug().RestorePreset(i));
        // The tooltip is read after a tick because RestorePreset() changes the plug-in, and the
        // menu takes that up later.
        rig.graphics().tick();
        ASSERT_EQ(rig.menu().GetTooltip(), descriptions[static_cast<std::size_t>(i)]) << "preset " << i;
    }

    std::vector<std::string> withGap = descriptions;
    // An empty description falls back to the general text instead of leaving the field without a
    // tooltip.
    withGap[3].clear();
    rig.menu().setPresetDescriptions(withGap);
    ASSERT_TRUE(rig.plug().RestorePreset(3));
    rig.graphics().tick();
    EXPECT_EQ(rig.menu().GetTooltip(), "Drop-Down Factory Preset Selection");

    ASSERT_TRUE(rig.plug().RestorePreset(4));
    rig.graphics().tick();
    const std::string shown = rig.menu().GetTooltip();
    // With no descriptions at all the tooltip is left alone: moving from preset 4 to 6 still shows
    // the text of preset 4.
    rig.menu().setPresetDescriptions({});
    ASSERT_TRUE(rig.plug().RestorePreset(6));
    rig.graphics().tick();
    EXPECT_EQ(rig.menu().GetTooltip(), shown);
}

TEST(PresetMenu, FieldIsRedrawnOnlyWhenItsTextChanges)
{
    // The field shows 42 bytes of the text; a longer name must not look
    // changed at every tick.
    PresetMenuRig rig;
    rig.menu().TextFromTextEntry(std::string(60, 'n').c_str());
    rig.graphics().tick();
    // The prefix "01: " takes 4 of the 42 bytes, which leaves 38 for the name.
    EXPECT_EQ(rig.menu().GetDisplayText(), "01: " + std::string(38, 'n'));
    rig.graphics().tick();
    // The return value tells whether the field's text changed. Comparing the full 64-byte text
    // with the 42 bytes shown would report a change on every call.
    EXPECT_FALSE(rig.menu().followCurrentPreset());

    ASSERT_TRUE(rig.plug().RestorePreset(7));
    // The first call after the switch reports the change, and the one after the tick finds nothing
    // new.
    EXPECT_TRUE(rig.menu().followCurrentPreset());
    rig.graphics().tick();
    EXPECT_FALSE(rig.menu().followCurrentPreset());
}
