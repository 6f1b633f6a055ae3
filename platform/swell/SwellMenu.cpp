/*
 * Builds, searches, edits and frees menu trees in which an item owns its submenu. A tree comes
 * from a resource table, from a copy or from CreatePopupMenu and InsertMenuItem, and DestroyMenu
 * frees it from the leaves up. Lookups for reading and deleting go through findItem, which returns
 * the menu that directly holds the item, so an edit lands at the right level. SetMenu hands a tree
 * to a window and resizes the window around the bar. The default modal menu is a bare pointer,
 * cleared when its menu is destroyed.
 */
#include "SwellBackend.h"

#include <algorithm>
#include <cstring>

namespace {

HMENU gDefaultModalMenu = nullptr;

HMENU fromResource(const MenuItemResource* items, std::size_t count)
{
    auto* menu = new SwellMenu();
    for (std::size_t i = 0; i < count; ++i) {
        const auto& item = items[i];
        // A null text becomes an empty string, since std::string cannot be built from null.
        // Without a submenu it marks a separator; with one the item stays a nameless submenu.
        SwellMenuItem built{.text = item.text ? item.text : "", .command = item.command,
                            .separator = !item.text && !item.submenu};
        if (item.submenu)
            built.submenu = fromResource(item.submenu, item.submenuCount);
        menu->items.push_back(std::move(built));
    }
    return menu;
}

// The item by position, or by command anywhere below the menu: its menu and
// position.
std::pair<HMENU, std::size_t> findItem(HMENU menu, UINT item, bool byPosition)
{
    if (!menu)
        return {nullptr, 0};
    // A position counts in this menu only and is never looked up in submenus.
    if (byPosition)
        return item < menu->items.size() ? std::pair{menu, static_cast<std::size_t>(item)} : std::pair{nullptr, 0};
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const auto& entry = menu->items[i];
        // Separators and submenu holders are passed over, so a search for command 0 does not stop
        // at a separator. The walk is depth first, and the first match wins when a command occurs
        // twice.
        if (!entry.separator && !entry.submenu && entry.command == static_cast<int>(item))
            return {menu, i};
        if (entry.submenu) {
            const auto inner = findItem(entry.submenu, item, false);
            if (inner.first)
                return inner;
        }
    }
    return {nullptr, 0};
}

void forgetDefault(HMENU menu)
{
    if (gDefaultModalMenu == menu)
        gDefaultModalMenu = nullptr;
}

} // namespace

HMENU SWELL_GetCurrentMenu()
{
    SWELL_Backend().note("SWELL_GetCurrentMenu");
    return SWELL_Backend().currentMenuBar();
}

HMENU SWELL_DuplicateMenu(HMENU menu)
{
    SWELL_Backend().note("SWELL_DuplicateMenu");
    if (!menu)
        return nullptr;
    // The copied items still point at the source's submenus. The loop replaces each with its own
    // copy; otherwise destroying both trees would free the same submenus twice. Each nested copy
    // also adds a line to the backend's log.
    auto* copy = new SwellMenu(*menu);
    for (auto& item : copy->items)
        if (item.submenu)
            item.submenu = SWELL_DuplicateMenu(item.submenu);
    return copy;
}

HMENU SWELL_LoadMenu(int resource)
{
    SWELL_Backend().note("SWELL_LoadMenu(" + std::to_string(resource) + ")");
    const MenuResource* found = SWELL_FindMenuResource(resource);
    return found ? fromResource(found->items.data(), found->items.size()) : nullptr;
}

HMENU CreatePopupMenu() { return new SwellMenu(); }

bool GetMenuItemInfo(HMENU menu, UINT item, bool byPosition, MENUITEMINFO* info)
{
    const auto [owner, position] = findItem(menu, item, byPosition);
    if (!owner || !info)
        return false;
    const auto& entry = owner->items[position];
    if (info->fMask & MIIM_ID)
        info->wID = static_cast<UINT>(entry.command);
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = entry.submenu;
    if (info->fMask & MIIM_TYPE) {
        info->fType = entry.separator ? MFT_SEPARATOR : MFT_STRING;
        if (info->dwTypeData && info->cch > 0) {
            // With the text "Settings" and cch 5, four bytes and the terminator are written,
            // giving "Sett".
            const std::size_t length = std::min<std::size_t>(entry.text.size(), info->cch - 1);
            std::memcpy(info->dwTypeData, entry.text.data(), length);
            info->dwTypeData[length] = '\0';
        }
        // Reports the full length even when the copy was cut or no buffer was given: 8 for
        // "Settings". A caller reusing the struct must set cch again.
        info->cch = static_cast<UINT>(entry.text.size());
    }
    return true;
}

bool InsertMenuItem(HMENU menu, UINT item, bool byPosition, const MENUITEMINFO* info)
{
    if (!menu || !info)
        return false;
    SwellMenuItem entry;
    if (info->fMask & MIIM_TYPE) {
        entry.separator = (info->fType & MFT_SEPARATOR) != 0;
        if (!entry.separator && info->dwTypeData)
            entry.text = info->dwTypeData;
    }
    if (info->fMask & MIIM_ID)
        entry.command = static_cast<int>(info->wID);
    // Only the pointer is stored, so the same submenu must not be inserted twice or destroyed
    // separately by the caller.
    if (info->fMask & MIIM_SUBMENU)
        entry.submenu = info->hSubMenu;
    // Appending is the fallback by command too: a first match inside a submenu, or no match,
    // leaves the position at the end of this menu.
    std::size_t position = menu->items.size();
    if (byPosition) {
        position = std::min<std::size_t>(item, menu->items.size());
    } else if (const auto [owner, found] = findItem(menu, item, false); owner == menu) {
        position = found;
    }
    menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(position), std::move(entry));
    return true;
}

bool DeleteMenu(HMENU menu, UINT item, UINT flags)
{
    const auto [owner, position] = findItem(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!owner)
        return false;
    // The submenu goes first, while the item still holds the only pointer to it here; null is fine
    // for items without one.
    DestroyMenu(owner->items[position].submenu);
    owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

int GetMenuItemCount(HMENU menu) { return menu ? static_cast<int>(menu->items.size()) : -1; }

HMENU GetSubMenu(HMENU menu, int position)
{
    if (!menu || position < 0 || static_cast<std::size_t>(position) >= menu->items.size())
        return nullptr;
    return menu->items[static_cast<std::size_t>(position)].submenu;
}

void DestroyMenu(HMENU menu)
{
    if (!menu)
        return;
    for (auto& item : menu->items)
        DestroyMenu(item.submenu);
    // Runs for submenus as well, so the default is cleared even when it is nested in the tree
    // being freed.
    forgetDefault(menu);
    delete menu;
}

void SetMenu(HWND window, HMENU menu)
{
    if (!window || window->isControl)
        return;
    SWELL_Backend().note("SetMenu");
    // Setting the menu the window already has must not free it, as it is stored again just below.
    if (window->menu && window->menu != menu)
        DestroyMenu(window->menu);
    window->menu = menu;
    const int barHeight = menu ? kSwellMenuBarHeight : 0;
    // 25 when a bar first appears, 0 when one menu replaces another, and -25 when the menu is
    // removed.
    const int growth = barHeight - window->menuBarHeight;
    if (growth != 0) {
        // The window grows upwards by half the bar, so it stays centred, but
        // never above the work area; the client area keeps its size.
        const RECT workArea = SWELL_Backend().screenWorkArea();
        // For a window with top 100 and height 300, a new bar gives growth 25, so top becomes 88,
        // height 325 and bottom 413.
        const int top = std::max(workArea.top, window->rect.top - growth / 2);
        const int height = window->rect.height() + growth;
        window->rect = {window->rect.left, top, window->rect.right, top + height};
        window->menuBarHeight = barHeight;
        SWELL_Backend().moved(window);
    }
    // Also needed when the size stayed the same, since the items may differ.
    SWELL_Backend().menuChanged(window);
}

HMENU GetMenu(HWND window) { return window ? window->menu : nullptr; }

void SWELL_SetDefaultModalWindowMenu(HMENU menu)
{
    SWELL_Backend().note("SWELL_SetDefaultModalWindowMenu");
    gDefaultModalMenu = menu;
}

HMENU SWELL_GetDefaultModalWindowMenu() { return gDefaultModalMenu; }

void SWELL_MenuCommand(HWND window, int command)
{
    // The command is cut to 16 bits, and the high word 0 equals BN_CLICKED.
    if (window)
        SendMessage(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
}
