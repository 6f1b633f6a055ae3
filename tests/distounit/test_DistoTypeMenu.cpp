// The distortion type menu: its pop-up, its check mark, its closed text and
// the type it writes.

#include "HeadlessPlatform.h"
#include "IGraphics.h"
#include "IKxDistoPresetMenu.h"
#include "ParameterTags.h"
#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Kraxwerke;
using Access = ZorbVexorTestAccess;
using Snapshot = HeadlessPlatform::MenuItemSnapshot;

namespace {

// Reaches the submenus, to make a choice that no item stands for.
class OpenDistoPresetMenu : public IKxDistoPresetMenu {
public:
    using IKxDistoPresetMenu::IKxDistoPresetMenu;
    using IKxDistoPresetMenu::mSubSections;
};

class DistoTypeMenu : public testing::Test {
protected:
    // The plug-in is declared before the graphics, so it is built first and destroyed last, and
    // the graphics' pointer to it stays good. The style's initializer has run before the
    // constructor's body passes its address to the menu.
    DistoTypeMenu()
        : plug(Access::make())
        , graphics(std::make_unique<IGraphics>(plug.get(), 1260, 835))
    {
        const IBitmap name = graphics->LoadIBitmap(2005, "resources/img/kraxwerke/displays/disto_name_display.png");
        menu = new OpenDistoPresetMenu(plug.get(), plug.get(), 862, 363, &style, &name, COLOR_TRANSPARENT);
        graphics->AttachControl(menu);
        graphics->RenderAll();
    }

    HeadlessPlatform& platform() { return graphics->GetHeadlessPlatform(); }
    // The parameter runs from 0 to 1 in steps of 1/42, so type n is stored as n / 42.
    double type() { return plug->GetParam(Synth::kDistortionType)->Value(); }
    void setType(double value) { plug->SetParameterFromGUI(Synth::kDistortionType, value); }
    void click()
    {
        // The point lies inside the menu's picture, whose top left corner is at 862, 363.
        graphics->OnMouseDown(900, 370, IMouseMod(true));
        graphics->OnMouseUp(900, 370, IMouseMod(true));
    }
    // The menu as the last pop-up showed it.
    std::vector<Snapshot> shown()
    {
        const auto menus = platform().calls(HeadlessPlatform::CallKind::Menu);
        // Takes the latest pop-up in the log, or an empty list when none has opened, so callers
        // must click first.
        return menus.empty() ? std::vector<Snapshot>() : menus.back().menu;
    }
    std::string closedText()
    {
        // The tick gives the menu the chance to take over a changed parameter before its text is
        // read.
        graphics->tick();
        return menu->GetDisplayText();
    }
    // "top 11" or "Hardcore 5" for every check mark shown.
    std::vector<std::string> checks()
    {
        // Collects every mark and not just the first, so a stale one left beside the current one
        // makes the comparison fail. Positions count from 0.
        std::vector<std::string> found;
        const std::vector<Snapshot> items = shown();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].checked)
                found.push_back("top " + std::to_string(i));
            for (std::size_t j = 0; j < items[i].items.size(); ++j)
                if (items[i].items[j].checked)
                    found.push_back(items[i].text + " " + std::to_string(j));
        }
        return found;
    }

    std::unique_ptr<ZorbVexor> plug;
    std::unique_ptr<IGraphics> graphics;
    IText style { 11, COLOR_WHITE, "Helvetica" };
    OpenDistoPresetMenu* menu = nullptr;
};

} // namespace

TEST_F(DistoTypeMenu, TwelveItemsThenSevenSubmenus)
{
    platform().dismissMenu();
    click();
    const std::vector<Snapshot> items = shown();
    // The numbers follow the type values and not the places in the menu: "16" stands eighth and
    // "08" eleventh.
    const char* top[] = { "01: Linear", "02: Compressor", "03: Soft-Knee Compressor", "04: Limiter",
        "05: Soft-Knee Limiter", "06: Warm Saturation", "07: Classic Saturation", "16: Soft-Tube-Distort",
        "17: Tube-Distort", "18: Transistor", "08: Hard-Overload", "19: Full-Clip" };
    const char* sections[] = { "Fuzzy", "Hardcore", "Industrial", "Crunchy", "Experimental", "Noisy", "Producer's" };
    ASSERT_EQ(items.size(), 19u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(items[i].text, top[i]);
        EXPECT_FALSE(items[i].submenu);
    }
    for (std::size_t s = 0; s < 7; ++s) {
        EXPECT_EQ(items[12 + s].text, sections[s]);
        EXPECT_TRUE(items[12 + s].submenu);
    }
    // Entry 18 is 12 + 6, the last submenu, "Producer's".
    EXPECT_EQ(items[18].items.size(), 3u);
    EXPECT_EQ(items[18].items[1].text, "41: Quorrash/P:ELVAR");
    EXPECT_EQ(type(), 0.0) << "dismissed";
}

TEST_F(DistoTypeMenu, ChoicesWriteTheType)
{
    platform().chooseMenuItem({ "18: Transistor" });
    click();
    // The label's number is one above the type value, so "18" writes 17 / 42.
    EXPECT_EQ(type(), 17 / 42.0);
    EXPECT_EQ(closedText(), "18: Transistor");

    // A path by index: entry 15 is 12 + 3, the fourth submenu, and 2 is its third item.
    platform().chooseMenuIndex({ 15, 2 });
    click();
    EXPECT_EQ(shown()[15].text, "Crunchy");
    EXPECT_EQ(type(), 38 / 42.0) << "MadCat";
    EXPECT_EQ(closedText(), "39: MadCat");
}

TEST_F(DistoTypeMenu, CheckMarkFollowsTheCurrentType)
{
    setType(13 / 42.0);
    platform().dismissMenu();
    click();
    // Type 13 is the item labelled "14". It stands at place 5 of Hardcore, which is entry 13 of
    // the menu.
    EXPECT_EQ(checks(), (std::vector<std::string> { "Hardcore 5" }));
    EXPECT_EQ(shown()[13].items[5].text, "14: RAVLOK-Fuzz 1");

    // Opened again after a choice: only the current type is checked.
    platform().chooseMenuItem({ "18: Transistor" });
    // This click makes the choice. The pop-up was filled before it, so the menu must open once
    // more to show the new mark.
    click();
    platform().dismissMenu();
    click();
    EXPECT_EQ(checks(), (std::vector<std::string> { "top 9" }));

    // 1.0 is type 42, one past the last type in the menu, so no item can carry a mark and the
    // closed text falls back to the general name.
    setType(1.0);
    platform().dismissMenu();
    click();
    EXPECT_TRUE(checks().empty());
    EXPECT_EQ(closedText(), "43: Distortion");
}

TEST_F(DistoTypeMenu, UntraceableChoiceWritesNothing)
{
    setType(5 / 42.0);
    platform().dismissMenu();
    click();
    // Fatal, because the lines below index into the sections.
    ASSERT_EQ(menu->mSubSections.size(), 7u);
    // An item beyond its section's items, and a record naming no section.
    menu->mSubSections[5].subMenu->AddItem("extra");
    menu->mSubSections[0].slotTag = 99;
    // Both choices can be found in the pop-up by their text, but neither leads back to a type.
    platform().chooseMenuItem({ "Noisy", "extra" });
    click();
    platform().chooseMenuItem({ "Fuzzy", "20: Fuzz-Drive1" });
    click();
    // With no answers left and none missing, the clicks did open the menu, so the unchanged type
    // is the menu's own refusal.
    EXPECT_EQ(platform().pendingAnswers(), 0);
    EXPECT_TRUE(platform().unscripted().empty());
    EXPECT_EQ(type(), 5 / 42.0);
}

TEST_F(DistoTypeMenu, WithoutProviderOnlyTheBackground)
{
    const IBitmap name = graphics->LoadIBitmap(2005, "resources/img/kraxwerke/displays/disto_name_display.png");
    // The null second argument is the missing provider. This menu is not attached to the graphics,
    // so its methods are called directly.
    IKxDistoPresetMenu orphan(plug.get(), nullptr, 862, 363, &style, &name, COLOR_TRANSPARENT);
    EXPECT_FALSE(orphan.Draw(graphics.get()));
    EXPECT_EQ(orphan.GetDisplayText(), "");
}
