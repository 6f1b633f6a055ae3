/*
 * Builds a menu's item list, guards access by index, and resets or labels what the list holds. The
 * public adders go through insert, which decides the place, while CheckItem and GetItemDisplayText
 * rely on GetItem for their range check. Submenus are borrowed pointers, so they must still exist
 * whenever the menu is walked.
 */
#include "IPopupMenu.h"

#include <cstdio>

IPopupMenu::Item* IPopupMenu::insert(std::unique_ptr<Item> item, int index)
{
    // Taken before the move empties item; it stays valid as mItems grows, because the vector moves
    // the owning pointers and not the items.
    Item* added = item.get();
    if (index < 0 || index >= NItems())
        mItems.push_back(std::move(item));
    else
        mItems.insert(mItems.begin() + index, std::move(item));
    return added;
}

IPopupMenu::Item* IPopupMenu::AddItem(const char* text, int index)
{
    return insert(std::make_unique<Item>(text ? text : ""), index);
}

IPopupMenu::Item* IPopupMenu::AddItem(const char* text, IPopupMenu* submenu, int index)
{
    return insert(std::make_unique<Item>(text ? text : "", submenu), index);
}

IPopupMenu::Item* IPopupMenu::AddSeparator(int index)
{
    return insert(std::make_unique<Item>("", nullptr, true), index);
}

void IPopupMenu::CheckItem(int index, bool checked)
{
    if (Item* item = GetItem(index))
        item->SetChecked(checked);
}

IPopupMenu::Item* IPopupMenu::GetItem(int index)
{
    return index >= 0 && index < NItems() ? mItems[static_cast<size_t>(index)].get() : nullptr;
}

const IPopupMenu::Item* IPopupMenu::GetItem(int index) const
{
    return index >= 0 && index < NItems() ? mItems[static_cast<size_t>(index)].get() : nullptr;
}

namespace {

void resetChosen(IPopupMenu& menu, int depth)
{
    menu.SetChosenItemIdx(-1);
    if (depth >= IPopupMenu::kMaxDepth)
        return;
    for (int i = 0; i < menu.NItems(); ++i)
        if (IPopupMenu* submenu = menu.GetItem(i)->GetSubmenu())
            resetChosen(*submenu, depth + 1);
}

} // namespace

void IPopupMenu::ResetChosenRecursively()
{
    resetChosen(*this, 0);
}

std::string IPopupMenu::GetItemDisplayText(int index) const
{
    const Item* item = GetItem(index);
    if (!item)
        return {};
    if (mPrefix == 0 || item->IsSeparator())
        return item->GetText();
    char number[16];
    // mPrefix is a minimum width: with 2, index 4 gives "05: " and index 122 gives "123: ".
    // Separators use up a number too, though theirs is not shown.
    std::snprintf(number, sizeof(number), "%0*d: ", mPrefix, index + 1);
    return number + item->GetText();
}
