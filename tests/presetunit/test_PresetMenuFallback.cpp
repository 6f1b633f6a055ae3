/*
 * Checks how the preset menu lays out its items when the groups it was given are invalid or
 * unnamed, or when the preset names themselves mark sections. Each test builds a rig around a
 * small plug-in, sets groups before the menu is attached if it needs them, and then clicks the
 * field and compares the menu that the headless platform recorded. An answer for a menu has to be
 * scripted on the platform before the click that uses it. The plug-in's index and its int state
 * are checked apart, so a test sees both which preset is selected and whose data was loaded.
 */
#include "IGraphics.h"
#include "IPlugPresetProvider.h"
#include "IPlugStandalone.h"
#include "UiPresetMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kraxwerke;
using Snapshot = HeadlessPlatform::MenuItemSnapshot;

namespace {

// A plug-in of a few named presets whose whole state is one int: preset i
// holds the value 100 + i.
class NamedPresetPlug : public IPlugStandalone, public IPlugPresetProvider {
public:
    explicit NamedPresetPlug(const std::vector<std::string>& names)
        : IPlugStandalone(IPlugInstanceInfo{}, 1, "0-1 0-2", static_cast<int>(names.size()), "Test", "", "Maker",
                          0x10900, MakeFourCC("test"), MakeFourCC("Test"), 0, true, true, true, 0)
    {
        // Each chunk holds a single int32 that differs from preset to preset. After "06: Arp" is
        // chosen, index 5 and state 105 together show that the right chunk was read.
        for (std::size_t i = 0; i < names.size(); ++i) {
            ByteChunk chunk;
            const int32_t value = 100 + static_cast<int32_t>(i);
            chunk.Put(&value);
            MakePresetFromChunk(names[i].c_str(), &chunk);
        }
    }

    bool SerializeState(ByteChunk* chunk) override
    {
        chunk->Put(&state);
        return true;
    }
    // A negative position reports a failed read and leaves state as it was; otherwise the result
    // is the position that Get returns.
    int UnserializeState(ByteChunk* chunk, int pos) override { return refuseStates ? -1 : chunk->Get(&state, pos); }

    std::string GetCurrentPresetString() override
    {
        // The index counts from zero and is shown from one without padding: preset 0 gives "1:
        // Kick", while the menu's own items read "01: Kick".
        return std::to_string(GetCurrentPresetIdx() + 1) + ": " + GetPresetName(GetCurrentPresetIdx());
    }

    int32_t state = 0;
    bool refuseStates = false;
};

const std::vector<std::string> kPlainNames{"Kick", "Bass", "Lead", "Pad", "Bell", "Arp"};
// The two section names are ordinary presets and use up an index, so B is preset 2 and D is preset
// 5.
const std::vector<std::string> kSectionNames{"A", "#S1", "B", "C", "#S2", "D"};

// The plug-in in its editor with the menu where the program bar has it.
struct FallbackRig {
    explicit FallbackRig(const std::vector<std::string>& names)
        : plug(names)
    {
        graphics = new IGraphics(&plug, 1260, 835);
        plug.AttachGraphics(graphics);
        const IBitmap bitmap = graphics->LoadIBitmap(2012, "resources/img/kraxwerke/displays/preset_display.png");
        const IText style(11, COLOR_WHITE);
        menu = new IKxPresetMenu(&plug, &plug, 705, 553, &style, &bitmap, COLOR_TRANSPARENT);
    }

    // Kept apart from the constructor so that a test can call setPresetGroups on a menu that is
    // not attached yet. Call it before click(), since mouse events reach only attached controls.
    void attach() { graphics->AttachControl(menu); }
    HeadlessPlatform& platform() { return graphics->GetHeadlessPlatform(); }

    // A left click on the field; the menu as it was shown.
    std::vector<Snapshot> click()
    {
        const IRECT& r = menu->GetRECT();
        graphics->OnMouseDown(r.MW(), r.MH(), IMouseMod(true));
        graphics->OnMouseUp(r.MW(), r.MH(), IMouseMod(true));
        // The platform's log grows with each menu, so the last entry is the newest one. The list
        // is empty if no menu was ever shown.
        const auto menus = platform().calls(HeadlessPlatform::CallKind::Menu);
        return menus.empty() ? std::vector<Snapshot>{} : menus.back().menu;
    }
    std::vector<Snapshot> open()
    {
        // The dismissal is queued first because the menu asks for its answer during the click.
        // Opening the menu this way selects nothing, so a test can look at it without changing the
        // preset.
        platform().dismissMenu();
        return click();
    }

    NamedPresetPlug plug;
    IGraphics* graphics = nullptr; // owned by the plug-in
    IKxPresetMenu* menu = nullptr; // owned by the graphics object
};

std::vector<std::string> texts(const std::vector<Snapshot>& items)
{
    std::vector<std::string> result;
    for (const Snapshot& item : items)
        result.push_back(item.text);
    return result;
}

// The positions of the checked items, as "item" or "submenu/item".
std::vector<std::string> checkMarks(const std::vector<Snapshot>& items)
{
    // Looks one level below the main menu and no deeper. A check on the second item of the submenu
    // at position 1 gives "1/1".
    std::vector<std::string> marks;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].checked)
            marks.push_back(std::to_string(i));
        for (std::size_t k = 0; k < items[i].items.size(); ++k)
            if (items[i].items[k].checked)
                marks.push_back(std::to_string(i) + "/" + std::to_string(k));
    }
    return marks;
}

const std::vector<std::string> kFlatMenu{"01: Kick", "02: Bass", "03: Lead", "04: Pad", "05: Bell", "06: Arp"};

} // namespace

TEST(PresetMenuFallback, InvalidGroupsBuildNothingUntilTheFirstClick)
{
    struct Case {
        const char* what;
        std::vector<PresetMenuGroup> groups;
    };
    // Group ranges are half-open, and for six presets they have to run from 0 to 6 without a gap,
    // an overlap or an empty group. In the last row the groups join at 7 and the final end is 6,
    // so a check of the joins and the last end alone would accept it; the end of the first group
    // has to be tested too.
    const std::vector<Case> cases{
        {"gap", {{"G1", 0, 2}, {"G2", 3, 6}}},
        {"overlap", {{"G1", 0, 3}, {"G2", 2, 6}}},
        {"first not 0", {{"G1", 1, 3}, {"G2", 3, 6}}},
        {"empty group", {{"G1", 0, 3}, {"G2", 3, 3}, {"G3", 3, 6}}},
        {"ends before the count", {{"G1", 0, 3}, {"G2", 3, 5}}},
        {"ends beyond the count", {{"G1", 0, 3}, {"G2", 3, 7}}},
        {"middle group ends beyond", {{"G1", 0, 7}, {"G2", 7, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FallbackRig rig(kPlainNames);
        rig.menu->setPresetGroups(c.groups);
        EXPECT_TRUE(rig.menu->getPresetRanges().empty());
        rig.attach();
        const std::vector<Snapshot> shown = rig.open();
        EXPECT_EQ(texts(shown), kFlatMenu);
        // The flat list is built without ranges, so they are still empty after the menu has been
        // shown.
        EXPECT_TRUE(rig.menu->getPresetRanges().empty());
    }
}

TEST(PresetMenuFallback, UnnamedGroupPutsItsItemsInTheMainMenu)
{
    FallbackRig rig(kPlainNames);
    rig.menu->setPresetGroups({{"Drums", 0, 2}, {nullptr, 2, 4}, {"Keys", 4, 6}});
    const auto& ranges = rig.menu->getPresetRanges();
    // Stops the test here if the count is wrong, as the elements are indexed below.
    ASSERT_EQ(ranges.size(), 3u);
    // The unnamed group follows the first submenu's title in the main menu.
    EXPECT_EQ(ranges[1].itemOffset, 1);
    EXPECT_EQ(ranges[1].firstPreset, 2);
    EXPECT_EQ(ranges[1].endPreset, 4);
    EXPECT_EQ(ranges[0].itemOffset, 0);
    // The first range lies in its own submenu and the unnamed one in the main menu, so the two
    // must name different menus.
    EXPECT_NE(ranges[0].rangeMenu, ranges[1].rangeMenu);

    rig.attach();
    // Preset 3 is the second of the unnamed group. Its item is at offset 1 + (3 - 2) = 2 in the
    // main menu, which is the check mark expected below.
    rig.plug.RestorePreset(3);
    const std::vector<Snapshot> shown = rig.open();
    EXPECT_EQ(texts(shown), (std::vector<std::string>{"Drums", "03: Lead", "04: Pad", "Keys"}));
    EXPECT_TRUE(shown[0].submenu);
    EXPECT_EQ(texts(shown[3].items), (std::vector<std::string>{"05: Bell", "06: Arp"}));
    EXPECT_EQ(checkMarks(shown), std::vector<std::string>{"2"});

    // A main-menu item restores its own preset, not the one at its position.
    rig.platform().chooseMenuItem({"03: Lead"});
    rig.click();
    EXPECT_EQ(rig.plug.GetCurrentPresetIdx(), 2);
    EXPECT_EQ(rig.plug.state, 102);
    // The path names the submenu's title and then the item. Arp is the second item of the group
    // that starts at 4, so preset 4 + 1 = 5 is expected.
    rig.platform().chooseMenuItem({"Keys", "06: Arp"});
    rig.click();
    EXPECT_EQ(rig.plug.GetCurrentPresetIdx(), 5);
    EXPECT_EQ(rig.plug.state, 105);
    EXPECT_TRUE(rig.platform().unscripted().empty());
}

TEST(PresetMenuFallback, SectionNamesBuildSubmenus)
{
    FallbackRig rig(kSectionNames);
    rig.attach();
    // The sections are known as soon as the menu is attached, before any click.
    EXPECT_EQ(rig.menu->getSectionsIdxVector(), (std::vector<int>{1, 4}));

    const std::vector<Snapshot> shown = rig.open();
    // Items keep the number of their preset, so the sections leave holes: 02 and 05 do not appear
    // as numbers.
    ASSERT_EQ(texts(shown), (std::vector<std::string>{"01: A", "#S1", "#S2"}));
    EXPECT_FALSE(shown[0].submenu);
    EXPECT_TRUE(shown[1].submenu);
    EXPECT_TRUE(shown[2].submenu);
    EXPECT_EQ(texts(shown[1].items), (std::vector<std::string>{"03: B", "04: C"}));
    EXPECT_EQ(texts(shown[2].items), std::vector<std::string>{"06: D"});

    // Picks by position: main item 1 is #S1 and its item 1 is C. The section itself is preset 1
    // and its first item preset 2, which makes C preset 3.
    rig.platform().chooseMenuIndex({1, 1});
    rig.click();
    EXPECT_EQ(rig.plug.GetCurrentPresetIdx(), 3);
    EXPECT_EQ(rig.plug.state, 103);
    EXPECT_EQ(checkMarks(rig.open()), std::vector<std::string>{"1/1"});

    rig.platform().chooseMenuItem({"#S2", "06: D"});
    rig.click();
    EXPECT_EQ(rig.plug.GetCurrentPresetIdx(), 5);
    EXPECT_EQ(checkMarks(rig.open()), std::vector<std::string>{"2/0"});

    rig.platform().chooseMenuItem({"01: A"});
    rig.click();
    EXPECT_EQ(rig.plug.GetCurrentPresetIdx(), 0);
    EXPECT_EQ(checkMarks(rig.open()), std::vector<std::string>{"0"});

    // A section preset stands for no item.
    rig.plug.RestorePreset(1);
    EXPECT_TRUE(checkMarks(rig.open()).empty());
    // A section title cannot be chosen.
    rig.platform().chooseMenuItem({"#S1"});
    rig.click();
    EXPECT_EQ(rig.plug.GetCurrentPresetIdx(), 1);
    EXPECT_TRUE(rig.platform().unscripted().empty());
}

TEST(PresetMenuFallback, UnreadablePresetChangesNothing)
{
    FallbackRig rig(kPlainNames);
    rig.attach();
    rig.plug.RestorePreset(1);
    // No preset holds 7, as their values run from 100 to 105, so a state that was loaded after all
    // would show.
    rig.plug.state = 7;
    rig.plug.refuseStates = true;
    rig.platform().chooseMenuItem({"05: Bell"});
    rig.click();
    EXPECT_EQ(rig.plug.GetCurrentPresetIdx(), 1);
    EXPECT_EQ(rig.plug.state, 7);
}
