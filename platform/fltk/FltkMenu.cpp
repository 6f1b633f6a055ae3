#include "FltkMenu.h"

#include "IPopupMenu.h"

std::string escapeMenuLabel(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '&' || c == '@')
            out += c;
        out += c;
    }
    return out;
}

FltkMenu::FltkMenu(IPopupMenu& menu)
{
    addLevel(menu);
    terminate();
}

std::optional<PopupChoice> FltkMenu::choiceOf(const Fl_Menu_Item* picked)
{
    if (!picked || !picked->user_data())
        return std::nullopt;
    const auto* record = static_cast<const ItemRecord*>(picked->user_data());
    return PopupChoice{record->menu, record->index};
}

void FltkMenu::addLevel(IPopupMenu& menu)
{
    // A divider belongs to the item before it, and only once another item
    // follows: separators at either end or in a row show nothing.
    int previous = -1;
    bool dividerPending = false;
    for (int i = 0; i < menu.NItems(); ++i) {
        const IPopupMenu::Item* item = menu.GetItem(i);
        if (item->IsSeparator()) {
            dividerPending = previous >= 0;
            continue;
        }
        if (dividerPending)
            mItems[static_cast<size_t>(previous)].flags |= FL_MENU_DIVIDER;
        dividerPending = false;
        previous = size();

        const std::string label = escapeMenuLabel(menu.GetItemDisplayText(i));
        if (IPopupMenu* submenu = item->GetSubmenu()) {
            append(label, FL_SUBMENU, nullptr);
            addLevel(*submenu);
            // Nothing added (no items, or separators only): say so.
            if (size() == previous + 1)
                append(kEmptyText, FL_MENU_INACTIVE, nullptr);
            terminate();
            continue;
        }
        mRecords.push_back({&menu, i});
        append(label, item->GetChecked() ? FL_MENU_TOGGLE | FL_MENU_VALUE : 0, &mRecords.back());
    }
}

void FltkMenu::append(const std::string& label, int flags, ItemRecord* record)
{
    mLabels.push_back(label);
    Fl_Menu_Item item{};
    item.text = mLabels.back().c_str();
    item.user_data_ = record;
    item.flags = flags;
    mItems.push_back(item);
}

void FltkMenu::terminate()
{
    mItems.push_back(Fl_Menu_Item{});
}
