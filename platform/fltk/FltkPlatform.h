#pragma once

#include "IGraphicsPlatform.h"

#include <string>

class FltkEditorView;
class FltkTextEntry;

// The graphics object's platform in an FLTK window: real pop-up menus, an
// in-place text entry, the desktop's file dialogs, FLTK's tooltips, links
// opened by the desktop, and invalidation of the view's areas.
class FltkPlatform : public IGraphicsPlatform {
public:
    // Drop-downs (at most this high) open their menu below the field; taller
    // areas at the pointer.
    static constexpr int kPulldownMaxHeight = 30;
    // The entry's smallest width; its height is at least the line height plus this.
    static constexpr int kEntryMinWidth = 40;
    static constexpr int kEntryExtraHeight = 4;

    explicit FltkPlatform(FltkEditorView& view);
    ~FltkPlatform() override;
    FltkPlatform(const FltkPlatform&) = delete;
    FltkPlatform& operator=(const FltkPlatform&) = delete;

    std::optional<PopupChoice> popupMenu(IGraphics& graphics, IPopupMenu& menu, const IRECT& rect, int pointerX,
                                         int pointerY) override;
    void beginTextEntry(IGraphics& graphics, const TextEntryRequest& request) override;
    void endTextEntry(IGraphics& graphics) override;
    std::string promptForFile(IGraphics& graphics, EFileAction action, const std::string& path,
                              const std::string& folder, const std::string& extensions) override;
    bool openURL(IGraphics& graphics, const std::string& url, const std::string& title) override;
    void showTooltip(IGraphics& graphics, const IRECT& rect, std::string text) override;
    void hideTooltip(IGraphics& graphics) override;
    void invalidate(IGraphics& graphics, const std::vector<IRECT>& rects) override;
    void beforeTick(IGraphics& graphics) override;

    FltkEditorView& view() { return mView; }
    // Whether a menu or dialog ran since the last call; clears the mark.
    bool takeModalRan();
    // Ticks during the last menu or dialog.
    long lastModalTicks() const { return mLastModalTicks; }
    bool textEntryOpen() const { return mEntry != nullptr; }
    // Whether the window point lies on the open entry.
    bool entryContains(int x, int y) const;

private:
    class ModalScope;

    FltkEditorView& mView;
    FltkTextEntry* mEntry = nullptr;
    bool mModalRan = false;
    long mLastModalTicks = 0;
    // FLTK keeps the tooltip text's pointer: the shown text stays untouched
    // while the next one is written into the other string.
    std::string mTooltips[2];
    int mShownTooltip = 0;
};
