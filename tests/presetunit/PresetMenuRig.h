#pragma once

#include "IGraphics.h"
#include "SynthProgram.h"
#include "TempDir.h"
#include "UiPresetMenu.h"
#include "ZorbVexorTestAccess.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The real plug-in with its factory presets and its preset menu in the
// editor, driven by clicks at the menu's position.
class PresetMenuRig {
public:
    PresetMenuRig()
        : mPlug(ZorbVexorTestAccess::make())
    {
        std::vector<Kraxwerke::SynthProgram> programs = Kraxwerke::SynthProgram::getFreePrograms(&mGroups);
        for (const Kraxwerke::SynthProgram& program : programs)
            mDescriptions.push_back(program.getDescription());
        mGraphics = new IGraphics(mPlug.get(), 1260, 835);
        mPlug->AttachGraphics(mGraphics);
        const IBitmap bitmap = mGraphics->LoadIBitmap(2012, "resources/img/kraxwerke/displays/preset_display.png");
        const IText style(11, COLOR_WHITE, Kraxwerke::UI::Const::KxDefaultFont);
        mMenu = new Kraxwerke::IKxPresetMenu(mPlug.get(), mPlug.get(), 705, 553, &style, &bitmap, COLOR_TRANSPARENT);
        mMenu->setPresetGroups(mGroups);
        mMenu->setPresetDescriptions(mDescriptions);
        mGraphics->AttachControl(mMenu);
        ZorbVexorTestAccess::setPresetMenu(*mPlug, mMenu);
        mGraphics->RenderAll();
        platform().clearLog();
    }

    ZorbVexor& plug() { return *mPlug; }
    IGraphics& graphics() { return *mGraphics; }
    HeadlessPlatform& platform() { return mGraphics->GetHeadlessPlatform(); }
    Kraxwerke::IKxPresetMenu& menu() { return *mMenu; }
    const std::vector<Kraxwerke::PresetMenuGroup>& groups() const { return mGroups; }
    const std::vector<std::string>& descriptions() const { return mDescriptions; }

    // A click on the field; the menu as it was shown (empty when none was).
    std::vector<HeadlessPlatform::MenuItemSnapshot> click(const IMouseMod& mod = IMouseMod(true))
    {
        const std::size_t before = platform().calls(HeadlessPlatform::CallKind::Menu).size();
        const IRECT& r = mMenu->GetRECT();
        mGraphics->OnMouseDown(r.MW(), r.MH(), mod);
        mGraphics->OnMouseUp(r.MW(), r.MH(), mod);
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
    int brightPixelsInField() const
    {
        const IRECT& r = mMenu->GetTextRect();
        const lice::Surface& surface = mGraphics->GetSurface();
        surface.flush();
        int count = 0;
        for (int y = r.T; y < r.B; ++y)
            for (int x = r.L; x < r.R; ++x) {
                const lice::Color c = surface.pixel(x, y);
                if (c.r > 200 && c.g > 200 && c.b > 200)
                    ++count;
            }
        return count;
    }

private:
    std::unique_ptr<ZorbVexor> mPlug;
    std::vector<Kraxwerke::PresetMenuGroup> mGroups;
    std::vector<std::string> mDescriptions;
    IGraphics* mGraphics = nullptr;            // owned by the plug-in
    Kraxwerke::IKxPresetMenu* mMenu = nullptr; // owned by the graphics object
};
