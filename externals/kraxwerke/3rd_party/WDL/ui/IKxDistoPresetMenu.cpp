/*
 * Shows the current distortion type and lets the user pick another from a pop-up with submenus.
 * The pop-up is filled from the presenter on first use, then only its check marks are renewed.
 * Item order in the menus matches the presenter's, so a chosen index leads straight back to a
 * type, which is sent to the plug-in as a parameter value.
 */
#include "IKxDistoPresetMenu.h"

#include "IGraphics.h"
#include "IPlugBase.h"
#include "ParameterTags.h"
#include "SelectorIndex.h"

namespace Kraxwerke {

IKxDistoPresetMenu::IKxDistoPresetMenu(IPlugBase* plug, IDistoDataProvider* distoDataProvider, int x, int y,
    const IText* text, const IBitmap* bitmap, const IColor& textBgColor)
    : IKxDropDownMenu(plug, x, y, text, bitmap, textBgColor)
    , mDistoDataProvider(distoDataProvider)
    , mPresenter(std::make_unique<DistoDataPresenter>())
{
}

IKxDistoPresetMenu::~IKxDistoPresetMenu()
{
    // The model first, then the submenus the main menu points to.
    mPresenter.reset();
    // The records hold plain pointers into mSectionMenus, so they go before the menus they point
    // to.
    mSubSections.clear();
    mSectionMenus.clear();
}

bool IKxDistoPresetMenu::Draw(IGraphics* graphics)
{
    DrawBackground(graphics);
    if (!mDistoDataProvider)
        return false;
    // A number that names no type still draws: 42 shows as "43: Distortion".
    const auto type = static_cast<Types::eDistortionType>(mDistoDataProvider->getDistortionType());
    DrawDisplayText(graphics, DistoDataPresenter::getDistoItemName(type).c_str(), kDisplayTextLimit);
    return DrawHighlightOverlay(graphics);
}

void IKxDistoPresetMenu::doPopupMenu()
{
    if (mMainMenu.NItems() == 0) {
        for (const DistoDataItem& item : mPresenter->items)
            mMainMenu.AddItem(item.getName().c_str());
        for (int s = 0; s < mPresenter->getSectionCount(); ++s) {
            const DistoDataSection& section = *mPresenter->getSection(s);
            auto subMenu = std::make_unique<IPopupMenu>();
            for (const DistoDataItem& item : section.items)
                subMenu->AddItem(item.getName().c_str());
            // The main menu and the record take the raw pointer before the move below empties
            // subMenu; the menu object itself stays at the same address.
            mMainMenu.AddItem(section.name.c_str(), subMenu.get());
            mSubSections.push_back({ .firstValue = section.position, .slotTag = s, .subMenu = subMenu.get() });
            mSectionMenus.push_back(std::move(subMenu));
        }
    } else {
        resetChosenAndUncheckItems();
    }
    checkCurrentPreset();
    displayMenuAndWaitForUserAction();
}

// Only sets a mark and clears none, so old marks must be gone before it runs.
void IKxDistoPresetMenu::checkCurrentPreset()
{
    if (!mDistoDataProvider)
        return;
    const auto type = static_cast<Types::eDistortionType>(mDistoDataProvider->getDistortionType());
    const int own = mPresenter->hasItem(type);
    if (own >= 0) {
        mMainMenu.CheckItem(own, true);
        return;
    }
    for (const KxSubSection& record : mSubSections) {
        const DistoDataSection* section = mPresenter->getSection(record.slotTag);
        const int j = section ? section->hasItem(type) : -1;
        if (j >= 0 && record.subMenu) {
            record.subMenu->CheckItem(j, true);
            return;
        }
    }
}

int IKxDistoPresetMenu::chosenType() const
{
    const int c = mMainMenu.GetChosenItemIdx();
    // Top-level types fill indices 0 to 11; the submenu titles after them stand for no type.
    if (c >= 0)
        return c < static_cast<int>(mPresenter->items.size()) ? mPresenter->items[static_cast<std::size_t>(c)].type
                                                              : -1;
    // With no top-level choice, the first submenu that reports one decides.
    for (const KxSubSection& record : mSubSections) {
        const int chosen = record.subMenu ? record.subMenu->GetChosenItemIdx() : -1;
        if (chosen < 0)
            continue;
        const DistoDataSection* section = mPresenter->getSection(record.slotTag);
        if (!section || chosen >= static_cast<int>(section->items.size()))
            return -1;
        return section->items[static_cast<std::size_t>(chosen)].type;
    }
    return -1;
}

void IKxDistoPresetMenu::displayMenuAndWaitForUserAction()
{
    IGraphics* graphics = GetGUI();
    // The returned menu only tells whether something was chosen; chosenType() reads the choice
    // from the menus themselves.
    if (!graphics || !graphics->CreateIPopupMenu(mMainMenu, mRECT))
        return;
    const int type = chosenType();
    if (type < 0 || !mPlug)
        return;
    // Type 17, for example, is written as 17 / 42, about 0.405.
    mPlug->SetParameterFromGUI(Synth::kDistortionType, selectorValue(type, kTypePositions));
}

} // namespace Kraxwerke
