#pragma once

#include "IPlugPresetProvider.h"
#include "PresetMenuGroup.h"
#include "UiControls.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kraxwerke {

// The drop-down list of the plug-in's presets. Closed, it shows the current
// preset's number and name, with its description as tooltip; a left click
// opens the presets grouped by their menu groups and restores the chosen one;
// a right click renames the current preset.
//
// Without valid groups the menu is built from the preset names at the first
// click instead: names holding "#" become submenu titles over the presets
// that follow them.
class IKxPresetMenu : public IKxDropDownMenu {
public:
    // The items of one group: item k of rangeMenu, counted from itemOffset,
    // stands for preset firstPreset + k.
    struct PresetMenuRange {
        IPopupMenu* rangeMenu = nullptr; // not owned
        int32_t itemOffset = 0;
        int32_t firstPreset = 0;
        int32_t endPreset = 0;
    };

    static constexpr int kDisplayLength = 42;
    // The longest name a preset slot holds, in bytes.
    static constexpr int kMaxNameLength = 255;
    static constexpr const char* kDefaultTooltip = "Drop-Down Factory Preset Selection";
    static constexpr char kSectionMark = '#';

    IKxPresetMenu(IPlugBase* plug, IPlugPresetProvider* presetProvider, int x, int y, const IText* text,
                  const IBitmap* bitmap, const IColor& textBgColor);
    ~IKxPresetMenu() override;

    // Builds the grouped menu once. Groups that do not cover the presets
    // exactly, in order and without empty ones, build nothing.
    void setPresetGroups(const std::vector<PresetMenuGroup>& groups);
    // Entry i describes preset i.
    void setPresetDescriptions(const std::vector<std::string>& descriptions);
    void updatePresetTooltip();

    // "01: name" for preset 0.
    static std::string getFormattedPresetString(const char* name, int index);
    static std::string getFormattedSectionString(const char* name);
    // The presets whose names hold the section mark, ascending.
    std::vector<int> getSectionsIdxVector() const;

    // The closed field's text for the current preset, cut as it is drawn.
    std::string currentDisplayString() const;
    // Marks the field dirty, without writing a parameter, when the current
    // preset's text differs from what it last drew: the preset switches and
    // file loads change the preset behind the menu's back. True when marked.
    bool followCurrentPreset();

    bool Draw(IGraphics* graphics) override;
    void OnMouseDown(int x, int y, const IMouseMod& mod) override;
    void TextFromTextEntry(const char* text) override;
    void doPopupMenu() override;
    void checkCurrentPreset() override;
    void displayMenuAndWaitForUserAction() override;

    const std::vector<PresetMenuRange>& getPresetRanges() const { return mPresetRanges; }
    const std::vector<std::string>& getPresetDescriptions() const { return mPresetDescriptions; }

protected:
    std::vector<std::string> mPresetDescriptions;
    std::vector<PresetMenuRange> mPresetRanges;
    // The group submenus, or the section submenus of the fallback form.
    std::vector<std::unique_ptr<IPopupMenu>> mGroupMenus;
    IPlugPresetProvider* mPresetProvider; // not owned

private:
    bool groupsCoverPresets(const std::vector<PresetMenuGroup>& groups) const;
    void buildFallbackMenu();
    void refreshItemTexts();
    bool isSection(int preset) const;
    void checkInRanges(int preset);
    void checkInFallback(int preset);
    // The preset a pop-up's answer stands for, or -1.
    int presetInRanges(const IPopupMenu* returned) const;
    int presetInFallback(const IPopupMenu* returned) const;
};

} // namespace Kraxwerke
