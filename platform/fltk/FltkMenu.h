#pragma once

#include "IGraphicsPlatform.h"

#include <FL/Fl_Menu_Item.H>

#include <deque>
#include <optional>
#include <string>
#include <vector>

class IPopupMenu;

// The text with every "&" and "@" doubled, so FLTK shows it as typed instead
// of underlining a shortcut letter or drawing a symbol.
std::string escapeMenuLabel(const std::string& text);

// A pop-up menu as FLTK's item array, built by hand (Fl_Menu_::add would
// split texts at "/", read "\" and a leading "_", and merge equal texts).
// The object owns every label and every item's record; the array stays valid
// as long as the object lives.
class FltkMenu {
public:
    // What an item's user_data points to: the menu holding it and its index.
    struct ItemRecord {
        IPopupMenu* menu = nullptr;
        int index = -1;
    };

    // The only item, inactive, of an empty submenu.
    static constexpr const char* kEmptyText = "(empty)";

    explicit FltkMenu(IPopupMenu& menu);
    FltkMenu(const FltkMenu&) = delete;
    FltkMenu& operator=(const FltkMenu&) = delete;

    const Fl_Menu_Item* items() const { return mItems.data(); }
    // Every entry including the terminators.
    int size() const { return static_cast<int>(mItems.size()); }

    // The menu and index of a picked item; nothing for null or an item
    // that is not choosable.
    static std::optional<PopupChoice> choiceOf(const Fl_Menu_Item* picked);

    // FLTK's menu loop at the point (popup) or below the area (pulldown), in
    // window coordinates of the current event's window: the picked item, or
    // null. A click on a submenu's title opens that submenu, or keeps it
    // open, and Enter or Space there moves into it; the menu stays up until
    // an item is picked, Escape is pressed or a click lands outside.
    const Fl_Menu_Item* popup(int x, int y);
    const Fl_Menu_Item* pulldown(int x, int y, int w, int h);

private:
    class LoopScope;

    void addLevel(IPopupMenu& menu);
    void append(const std::string& label, int flags, ItemRecord* record);
    void terminate();

    std::vector<Fl_Menu_Item> mItems;
    std::deque<std::string> mLabels;
    std::deque<ItemRecord> mRecords;
    // The entries that are submenu titles.
    std::vector<size_t> mTitles;
};

// Ends the FLTK menu whose loop runs (a pop-up, a drop-down list, a menu of
// the menu bar) as Escape does, with nothing picked; false when none is
// open. That loop returns only once an event ended it, so a request to quit
// that arrives meanwhile (a timer sees it) has to end it this way.
bool closeOpenFltkMenu();

inline FltkMenu buildFltkMenu(IPopupMenu& menu)
{
    return FltkMenu(menu);
}
