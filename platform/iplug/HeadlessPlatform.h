#pragma once

#include "IGraphicsPlatform.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A platform without a window: modal calls are answered from a script, and
// every call is logged, so tests can drive menus, prompts and text entries.
//
// Each modal call (menu, file prompt) first runs one tick() of the graphics
// object, as a window's timer does while a modal window is open, then calls
// the modal hook. A call whose next scripted answer is of another kind, or
// that finds the script empty, is answered "dismissed" or "cancelled" and
// recorded as unscripted. A scripted text entry is delivered from
// beforeTick(), at the tick after the entry opened.
class HeadlessPlatform : public IGraphicsPlatform {
public:
    // One menu item as it was shown.
    struct MenuItemSnapshot {
        std::string text; // with the menu's numbering prefix
        bool checked = false;
        bool separator = false;
        bool submenu = false;
        std::vector<MenuItemSnapshot> items; // the submenu's, when there is one
    };

    enum class CallKind { Menu, File, TextEntry, TextEntryEnd, URL, TooltipShow, TooltipHide, Invalidate };

    // One logged call; only the fields of its kind are filled.
    struct Call {
        CallKind kind = CallKind::Menu;
        std::vector<MenuItemSnapshot> menu{}; // Menu
        IRECT rect{};                         // Menu, TextEntry, TooltipShow
        std::string text{};                   // TextEntry: initial text; URL: address; TooltipShow: text
        std::string title{};                  // URL
        int maxLength = 0;                  // TextEntry
        EFileAction action = kFileOpen;     // File
        std::string path{}, folder{}, extensions{}; // File
        std::vector<IRECT> rects{};           // Invalidate
    };

    // The script, answered in order.
    // A menu choice by item texts, one per level ({"Drums & FX", "mail@home"}).
    void chooseMenuItem(std::vector<std::string> textPath);
    // A menu choice by item indices, one per level.
    void chooseMenuIndex(std::vector<int> indexPath);
    void dismissMenu();
    // "" cancels.
    void chooseFile(std::string path);
    void cancelFile() { chooseFile(""); }
    void enterText(std::string text);
    void cancelTextEntry();
    // Answers the next openURL (true when nothing is scripted for it).
    void answerURL(bool opened);

    // Scripted answers not yet used.
    int pendingAnswers() const { return static_cast<int>(mScript.size()); }
    // One line per call that found no answer of its kind ("menu", "file", "text entry").
    const std::vector<std::string>& unscripted() const { return mUnscripted; }

    const std::vector<Call>& log() const { return mLog; }
    // The logged calls of one kind, in order.
    std::vector<Call> calls(CallKind kind) const;
    void clearLog() { mLog.clear(); }

    // Called inside every modal call, after its tick.
    std::function<void(IGraphics&)> onModal;
    // Whether a text entry is open.
    bool textEntryOpen() const { return mEntryOpen; }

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

    static std::vector<MenuItemSnapshot> snapshot(const IPopupMenu& menu);

private:
    enum class AnswerKind { MenuTexts, MenuIndices, MenuDismiss, File, Text, TextCancel, URL };
    struct Answer {
        AnswerKind kind;
        std::vector<std::string> texts{};
        std::vector<int> indices{};
        std::string text{};
        bool opened = true;
    };

    // The next answer when it is one of the kinds; else records the call as unscripted.
    std::optional<Answer> take(std::initializer_list<AnswerKind> kinds, const char* what);
    void modalTick(IGraphics& graphics);

    std::deque<Answer> mScript;
    std::vector<std::string> mUnscripted;
    std::vector<Call> mLog;
    bool mEntryOpen = false;
    // The answer for the open entry, delivered at the next beforeTick: a text,
    // or nothing for a cancel.
    std::optional<std::optional<std::string>> mEntryAnswer;
};
