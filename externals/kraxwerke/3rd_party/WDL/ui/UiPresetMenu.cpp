/*
 * Shows the current preset's text and lets the user pick a preset with a click or rename the
 * current one with the right button. The menu is built once, in one of two forms: from the groups
 * given to setPresetGroups, or at the first pop-up from the preset names, where marked names
 * become sections. Whether mPresetRanges is empty tells the two forms apart, and checking and
 * reading a choice both branch on it. Groups must arrive before the first pop-up, because they are
 * ignored once the main menu has items.
 */
#include "UiPresetMenu.h"

#include "IGraphics.h"
#include "IPlugBase.h"
#include "Utf8Text.h"

#include <cstdio>
#include <cstring>

namespace Kraxwerke {

IKxPresetMenu::IKxPresetMenu(IPlugBase* plug, IPlugPresetProvider* presetProvider, int x, int y, const IText* text,
                             const IBitmap* bitmap, const IColor& textBgColor)
    : IKxDropDownMenu(plug, x, y, text, bitmap, textBgColor)
    , mPresetProvider(presetProvider)
{
}

IKxPresetMenu::~IKxPresetMenu()
{
    // The base's records point into the submenus; drop them first.
    mSubSections.clear();
    // The ranges hold plain pointers to the group menus as well, so they go before the menus'
    // owners.
    mPresetRanges.clear();
    mGroupMenus.clear();
}

// The groups must follow one another from 0 to the preset count without gap, overlap or empty
// group. With 25 presets, 0..10 and 10..25 pass, while 0..10 and 12..25 fail because 12 is not the
// expected 10. The list must not be empty, since front and back are read first.
bool IKxPresetMenu::groupsCoverPresets(const std::vector<PresetMenuGroup>& groups) const
{
    const int count = mPlug->NPresets();
    if (groups.front().firstIndex != 0 || groups.back().endIndex != count)
        return false;
    int expectedFirst = 0;
    for (const PresetMenuGroup& group : groups) {
        if (group.firstIndex != expectedFirst || group.firstIndex >= group.endIndex || group.endIndex > count)
            return false;
        expectedFirst = group.endIndex;
    }
    return true;
}

void IKxPresetMenu::setPresetGroups(const std::vector<PresetMenuGroup>& groups)
{
    // The test for an empty list has to come before groupsCoverPresets. Refused groups leave the
    // menu empty, so the first pop-up builds the fallback form instead.
    if (mMainMenu.NItems() > 0 || groups.empty() || !groupsCoverPresets(groups))
        return;
    for (const PresetMenuGroup& group : groups) {
        IPopupMenu* menu = &mMainMenu;
        if (group.name && group.name[0]) {
            // Each menu is allocated on its own, so its address stays valid in the records when
            // the vector grows.
            mGroupMenus.push_back(std::make_unique<IPopupMenu>());
            menu = mGroupMenus.back().get();
            mMainMenu.AddItem(group.name, menu);
            mSubSections.push_back({.firstValue = group.firstIndex, .slotTag = 0, .subMenu = menu});
        }
        // A menu can already hold items. If a named group 0..10 comes first, an unnamed group
        // 10..12 starts at main menu item 1, after the submenu's entry, and preset 11 is item 2.
        const int offset = menu->NItems();
        // The texts are written at every pop-up, from the presets' current names.
        for (int i = group.firstIndex; i < group.endIndex; ++i)
            menu->AddItem("");
        mPresetRanges.push_back(
            {.rangeMenu = menu, .itemOffset = offset, .firstPreset = group.firstIndex, .endPreset = group.endIndex});
    }
}

// An empty list leaves the present tooltip as it is, because updatePresetTooltip then returns
// early.
void IKxPresetMenu::setPresetDescriptions(const std::vector<std::string>& descriptions)
{
    if (&descriptions != &mPresetDescriptions)
        mPresetDescriptions = descriptions;
    updatePresetTooltip();
}

void IKxPresetMenu::updatePresetTooltip()
{
    if (mPresetDescriptions.empty())
        return;
    const int preset = mPlug->GetCurrentPresetIdx();
    const bool described = preset >= 0 && preset < static_cast<int>(mPresetDescriptions.size()) &&
                           !mPresetDescriptions[static_cast<std::size_t>(preset)].empty();
    // The conditional yields a temporary string, which this reference keeps alive to the end of
    // the function.
    const std::string& wanted =
        described ? mPresetDescriptions[static_cast<std::size_t>(preset)] : std::string(kDefaultTooltip);
    // This runs at every draw, so the tooltip is set only when its text differs.
    if (GetTooltip() != wanted)
        SetTooltip(wanted.c_str());
}

// Numbers shown start at 1 and have at least two digits: index 0 gives "01: " and index 99 gives
// "100: ".
std::string IKxPresetMenu::getFormattedPresetString(const char* name, int index)
{
    char number[16];
    std::snprintf(number, sizeof(number), "%02d: ", index + 1);
    return std::string(number) + (name ? name : "");
}

std::string IKxPresetMenu::getFormattedSectionString(const char* name)
{
    return std::string(">> ") + (name ? name : "");
}

bool IKxPresetMenu::isSection(int preset) const
{
    // The mark counts anywhere in the name, not just at its start.
    return std::strchr(mPlug->GetPresetName(preset), kSectionMark) != nullptr;
}

std::vector<int> IKxPresetMenu::getSectionsIdxVector() const
{
    std::vector<int> sections;
    for (int i = 0; i < mPlug->NPresets(); ++i)
        if (isSection(i))
            sections.push_back(i);
    return sections;
}

std::string IKxPresetMenu::currentDisplayString() const
{
    if (!mPresetProvider)
        return mDisplayText;
    // Cut to the same length as in Draw. Otherwise a longer text would never equal mDisplayText,
    // and followCurrentPreset would report a change at every call.
    return std::string(utf8Prefix(mPresetProvider->GetCurrentPresetString(), kDisplayLength));
}

// Compares with the text last drawn, so it keeps returning true until a draw has taken over the
// new one.
bool IKxPresetMenu::followCurrentPreset()
{
    if (!mPresetProvider || currentDisplayString() == mDisplayText)
        return false;
    SetDirty(false);
    return true;
}

bool IKxPresetMenu::Draw(IGraphics* graphics)
{
    updatePresetTooltip();
    DrawBackground(graphics);
    // Without a provider the previous text is drawn again; a copy, since the
    // draw rewrites the text it is handed.
    const std::string text = currentDisplayString();
    DrawDisplayText(graphics, text.c_str(), kDisplayLength);
    DrawHighlightOverlay(graphics);
    return true;
}

void IKxPresetMenu::OnMouseDown(int /*x*/, int /*y*/, const IMouseMod& mod)
{
    if (mod.R) {
        // The entry starts with the current name; the edited text comes back through
        // TextFromTextEntry.
        if (IGraphics* graphics = GetGUI())
            graphics->CreateTextEntry(this, mText, mRECT, mPlug->GetPresetName(mPlug->GetCurrentPresetIdx()));
    } else {
        doPopupMenu();
    }
    SetRedraw();
    SetDirty(true);
}

void IKxPresetMenu::TextFromTextEntry(const char* text)
{
    // Cut at a character's start, so a long name never ends in half of one.
    const std::string name(utf8Prefix(text ? text : "", kMaxNameLength));
    mPlug->ModifyCurrentPreset(name.c_str());
    mPlug->InformHostOfProgramChange();
    mPlug->DirtyParameters();
    SetDirty(false);
}

void IKxPresetMenu::refreshItemTexts()
{
    for (const PresetMenuRange& range : mPresetRanges)
        for (int i = range.firstPreset; i < range.endPreset; ++i)
            if (IPopupMenu::Item* item = range.rangeMenu->GetItem(range.itemOffset + (i - range.firstPreset)))
                item->SetText(getFormattedPresetString(mPlug->GetPresetName(i), i).c_str());
}

// Plain items come first, so a main menu index equals its preset number. With 10 presets and
// sections at 3 and 7, presets 0 to 2 are plain, the first submenu holds 4 to 6 and the second 8
// and 9. A section preset only titles its submenu and can't be picked.
void IKxPresetMenu::buildFallbackMenu()
{
    const int count = mPlug->NPresets();
    for (int i = 0; i < count && !isSection(i); ++i)
        mMainMenu.AddItem(getFormattedPresetString(mPlug->GetPresetName(i), i).c_str());
    for (const int section : getSectionsIdxVector()) {
        mGroupMenus.push_back(std::make_unique<IPopupMenu>());
        IPopupMenu* menu = mGroupMenus.back().get();
        for (int i = section + 1; i < count && !isSection(i); ++i)
            menu->AddItem(getFormattedPresetString(mPlug->GetPresetName(i), i).c_str());
        mMainMenu.AddItem(mPlug->GetPresetName(section), menu);
        mSubSections.push_back({.firstValue = section + 1, .slotTag = 0, .subMenu = menu});
    }
}

void IKxPresetMenu::doPopupMenu()
{
    if (!mPresetRanges.empty()) {
        refreshItemTexts();
        resetChosenAndUncheckItems();
    } else if (mMainMenu.NItems() > 0) {
        resetChosenAndUncheckItems();
    } else {
        buildFallbackMenu();
    }
    // Marking comes after the reset, which would clear the mark, and before the menu is shown. A
    // menu built just now has no marks to reset.
    checkCurrentPreset();
    displayMenuAndWaitForUserAction();
}

void IKxPresetMenu::checkInRanges(int preset)
{
    for (const PresetMenuRange& range : mPresetRanges) {
        if (range.firstPreset <= preset && preset < range.endPreset) {
            range.rangeMenu->CheckItem(preset - range.firstPreset + range.itemOffset, true);
            return;
        }
    }
}

void IKxPresetMenu::checkInFallback(int preset)
{
    // The main menu's plain items are the presets before the first section.
    const int plainItems = mMainMenu.NItems() - static_cast<int>(mSubSections.size());
    // Each submenu has one entry in the main menu and one record, so the difference is the number
    // of plain items. A current preset that is itself a section matches neither test and gets no
    // mark.
    if (preset < plainItems) {
        mMainMenu.CheckItem(preset, true);
        return;
    }
    for (const KxSubSection& section : mSubSections) {
        if (section.firstValue <= preset && preset < section.firstValue + section.subMenu->NItems()) {
            section.subMenu->CheckItem(preset - section.firstValue, true);
            return;
        }
    }
}

void IKxPresetMenu::checkCurrentPreset()
{
    const int preset = mPlug->GetCurrentPresetIdx();
    if (!mPresetRanges.empty())
        checkInRanges(preset);
    else
        checkInFallback(preset);
}

int IKxPresetMenu::presetInRanges(const IPopupMenu* returned) const
{
    for (const PresetMenuRange& range : mPresetRanges) {
        if (range.rangeMenu != returned)
            continue;
        // Several ranges can share the main menu, so a matching menu is not enough and the search
        // goes on until the item fits. Chosen item 2 with offset 1 and first preset 10 gives d =
        // 1, preset 11. With nothing chosen, index -1 makes d negative and no range fits.
        const int d = returned->GetChosenItemIdx() - range.itemOffset;
        if (d >= 0 && d < range.endPreset - range.firstPreset)
            return range.firstPreset + d;
    }
    return -1;
}

int IKxPresetMenu::presetInFallback(const IPopupMenu* returned) const
{
    // The main menu's plain items are presets 0 onward; a section's items
    // count from the preset after the section.
    const Choice choice = locateChoice(returned);
    switch (choice.kind) {
    case Choice::kTopLevel:
        return choice.index;
    case Choice::kValue:
        return choice.value;
    case Choice::kNone:
        break;
    }
    return -1;
}

void IKxPresetMenu::displayMenuAndWaitForUserAction()
{
    IGraphics* graphics = GetGUI();
    if (!graphics)
        return;
    const IPopupMenu* returned = graphics->CreateIPopupMenu(mMainMenu, mRECT);
    if (!returned)
        return;
    const int preset = mPresetRanges.empty() ? presetInFallback(returned) : presetInRanges(returned);
    // The host is told only after the preset has been restored; a dismissed menu or a failed
    // restore changes nothing here.
    if (preset < 0 || !mPlug->RestorePreset(preset))
        return;
    mPlug->InformHostOfProgramChange();
    mPlug->DirtyParameters();
}

} // namespace Kraxwerke
