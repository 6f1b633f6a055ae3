#include "FltkMenu.h"

#include "IPopupMenu.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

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
            mTitles.push_back(mItems.size());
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

// FLTK 1.3's menu loop (Fl_Menu_Item::pulldown) ends at the release of a
// click on an active current item, a submenu's title included: it returns
// the title, which picks nothing, and the whole menu closes. Since hovering
// opens a submenu first, a person's click on its title always did that.
// FLTK keeps its loop going for an inactive item, so the titles are marked
// inactive only while it handles a release: nothing is drawn meanwhile.
// Enter and Space end FLTK's loop at once, on a title too. They are handled
// as such a release instead, which ends the loop on an item or with nothing
// current and keeps it going on a title; from a title they then move into
// its submenu, as the Right key does.
class FltkMenu::LoopScope {
public:
    explicit LoopScope(FltkMenu& menu)
        : mMenu(menu), mOuter(sInnermost), mPreviousDispatch(Fl::event_dispatch())
    {
        sInnermost = this;
        Fl::event_dispatch(dispatch);
    }
    ~LoopScope()
    {
        Fl::event_dispatch(mPreviousDispatch);
        sInnermost = mOuter;
    }
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;

private:
    static int dispatch(int event, Fl_Window* window)
    {
        if (!sInnermost)
            return Fl::handle_(event, window);
        LoopScope& scope = *sInnermost;
        if (event == FL_RELEASE)
            return scope.releaseWithTitlesInactive([&] { return scope.forward(event, window); });
        if (event == FL_KEYBOARD && isChoosingKey(Fl::event_key()))
            return scope.choose(window);
        return scope.forward(event, window);
    }

    static bool isChoosingKey(int key) { return key == FL_Enter || key == FL_KP_Enter || key == ' '; }

    template <class Release>
    int releaseWithTitlesInactive(Release release)
    {
        std::vector<Fl_Menu_Item>& items = mMenu.mItems;
        for (const size_t title : mMenu.mTitles)
            items[title].flags |= FL_MENU_INACTIVE;
        const int handled = release();
        for (const size_t title : mMenu.mTitles)
            items[title].flags &= ~FL_MENU_INACTIVE;
        return handled;
    }

    int choose(Fl_Window* window)
    {
        // The loop grabs every event for its first menu window.
        Fl_Window* menu = Fl::grab();
        if (!menu || !menu->menu_window())
            return forward(FL_KEYBOARD, window);
        // A release that is no click ends the loop on any active item.
        const int event = Fl::e_number;
        const int click = Fl::e_is_click;
        Fl::e_number = FL_RELEASE;
        Fl::e_is_click = 0;
        releaseWithTitlesInactive([&] { return menu->handle(FL_RELEASE); });
        Fl::e_number = event;
        Fl::e_is_click = click;
        // An ending loop hides its windows at once; the Right key would
        // still move the item it returns.
        if (!menu->shown())
            return 1;
        const int key = Fl::e_keysym;
        Fl::e_keysym = FL_Right;
        const int handled = forward(FL_KEYBOARD, window);
        Fl::e_keysym = key;
        return handled;
    }

    int forward(int event, Fl_Window* window) const
    {
        return mPreviousDispatch ? mPreviousDispatch(event, window) : Fl::handle_(event, window);
    }

    static inline LoopScope* sInnermost = nullptr;
    FltkMenu& mMenu;
    LoopScope* mOuter;
    Fl_Event_Dispatch mPreviousDispatch;
};

const Fl_Menu_Item* FltkMenu::popup(int x, int y)
{
    LoopScope scope(*this);
    return mItems.data()->popup(x, y);
}

const Fl_Menu_Item* FltkMenu::pulldown(int x, int y, int w, int h)
{
    LoopScope scope(*this);
    return mItems.data()->pulldown(x, y, w, h);
}

bool closeOpenFltkMenu()
{
    // The loop grabs every event for its first menu window.
    Fl_Window* menu = Fl::grab();
    if (!menu || !menu->menu_window())
        return false;
    const int event = Fl::e_number;
    const int key = Fl::e_keysym;
    Fl::e_number = FL_KEYBOARD;
    Fl::e_keysym = FL_Escape;
    Fl::handle(FL_KEYBOARD, menu);
    Fl::e_number = event;
    Fl::e_keysym = key;
    return true;
}
