#pragma once

#include "EditorRig.h"
#include "SynthProgram.h"
#include "TempDir.h"
#include "UiPresetMenu.h"

#include <string>
#include <utility>
#include <vector>

// The plug-in with its editor and its factory presets, driven through the
// program bar's menu at its position. The factory groups and descriptions
// are read from the catalogue, apart from what the editor made of them.
class PresetMenuRig : public EditorRig {
public:
    PresetMenuRig()
    {
        std::vector<Kraxwerke::SynthProgram> programs = Kraxwerke::SynthProgram::getFreePrograms(&mGroups);
        for (const Kraxwerke::SynthProgram& program : programs)
            mDescriptions.push_back(program.getDescription());
    }

    Kraxwerke::IKxPresetMenu& menu() { return *ZorbVexorTestAccess::presetMenu(plug()); }
    const std::vector<Kraxwerke::PresetMenuGroup>& groups() const { return mGroups; }
    const std::vector<std::string>& descriptions() const { return mDescriptions; }

    // A click on the field; the menu as it was shown (empty when none was).
    std::vector<HeadlessPlatform::MenuItemSnapshot> click(const IMouseMod& mod = IMouseMod(true))
    {
        const std::size_t before = platform().calls(HeadlessPlatform::CallKind::Menu).size();
        clickCentre(menu(), mod);
        const auto menus = platform().calls(HeadlessPlatform::CallKind::Menu);
        return menus.size() > before ? menus.back().menu : std::vector<HeadlessPlatform::MenuItemSnapshot>{};
    }
    void rightClick() { click(IMouseMod(false, true)); }
    // Opens the menu and dismisses it.
    std::vector<HeadlessPlatform::MenuItemSnapshot> open()
    {
        platform().dismissMenu();
        return click();
    }

    // (submenu, item) of a preset in the grouped menu.
    std::pair<int, int> groupItemOf(int preset) const
    {
        for (std::size_t g = 0; g < mGroups.size(); ++g)
            if (mGroups[g].firstIndex <= preset && preset < mGroups[g].endIndex)
                return {static_cast<int>(g), preset - mGroups[g].firstIndex};
        return {-1, -1};
    }

    // Pixels of the live surface's text rectangle bright enough to be text.
    int brightPixelsInField() { return brightPixels(menu().GetTextRect()); }

private:
    std::vector<Kraxwerke::PresetMenuGroup> mGroups;
    std::vector<std::string> mDescriptions;
};
