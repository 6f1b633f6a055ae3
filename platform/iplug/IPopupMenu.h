#pragma once

#include <memory>
#include <string>
#include <vector>

// A pop-up menu: items with a text, a check mark, a separator flag and a
// submenu (not owned), and the index of the item the user chose (-1 none).
class IPopupMenu {
public:
    class Item {
    public:
        Item(std::string text, IPopupMenu* submenu = nullptr, bool separator = false)
            : mText(std::move(text)), mSubmenu(submenu), mSeparator(separator)
        {
        }

        const std::string& GetText() const { return mText; }
        void SetText(const char* text) { mText = text ? text : ""; }
        bool GetChecked() const { return mChecked; }
        void SetChecked(bool checked) { mChecked = checked; }
        IPopupMenu* GetSubmenu() const { return mSubmenu; }
        bool IsSeparator() const { return mSeparator; }
        // Separators and submenu titles cannot be chosen.
        bool IsChoosable() const { return !mSeparator && !mSubmenu; }

    private:
        std::string mText;
        IPopupMenu* mSubmenu;
        bool mSeparator;
        bool mChecked = false;
    };

    // Menus are trees; walks stop this deep, so a menu listed inside itself
    // stays finite.
    static constexpr int kMaxDepth = 32;

    IPopupMenu() = default;
    IPopupMenu(const IPopupMenu&) = delete;
    IPopupMenu& operator=(const IPopupMenu&) = delete;

    // Appends; with an index inside the list, inserts there instead (an index
    // at or past the end, or negative, appends).
    Item* AddItem(const char* text, int index = -1);
    Item* AddItem(const char* text, IPopupMenu* submenu, int index = -1);
    Item* AddSeparator(int index = -1);

    // An index out of range is ignored.
    void CheckItem(int index, bool checked);
    // Null out of range.
    Item* GetItem(int index);
    const Item* GetItem(int index) const;
    int NItems() const { return static_cast<int>(mItems.size()); }

    int GetChosenItemIdx() const { return mChosenItemIdx; }
    void SetChosenItemIdx(int index) { mChosenItemIdx = index; }
    // -1 for this menu and every submenu below it.
    void ResetChosenRecursively();

    // Automatic numbering: 0 none, else the item's number from 1 with this
    // many digits (1 to 3), zero-padded, then ": ".
    void SetPrefix(int digits) { mPrefix = digits >= 0 && digits <= 3 ? digits : 0; }
    int GetPrefix() const { return mPrefix; }
    // The text as a platform shows it: numbered when a prefix is set.
    std::string GetItemDisplayText(int index) const;

private:
    Item* insert(std::unique_ptr<Item> item, int index);

    std::vector<std::unique_ptr<Item>> mItems;
    int mChosenItemIdx = -1;
    int mPrefix = 0;
};
