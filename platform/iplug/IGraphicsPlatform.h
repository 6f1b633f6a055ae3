#pragma once

#include "IGraphicsStructs.h"

#include <optional>
#include <string>
#include <vector>

class IGraphics;
class IPopupMenu;

// What a text entry asks of the platform: where, with which style, the text
// it starts with and the most characters it takes.
struct TextEntryRequest {
    IRECT rect;
    IText style;
    std::string initial;
    int maxLength = 0;
};

// The item a user chose: the menu that holds it (the top menu or a submenu)
// and its index there.
struct PopupChoice {
    IPopupMenu* menu = nullptr;
    int index = -1;
};

// What the graphics object needs of a window system. Every call comes from the
// main thread. Modal calls return only when the user has answered; while they
// wait the platform keeps calling the graphics object's tick().
class IGraphicsPlatform {
public:
    virtual ~IGraphicsPlatform() = default;

    // Modal. Shows the menu at the rectangle (editor pixels) near the pointer;
    // nothing when dismissed.
    virtual std::optional<PopupChoice> popupMenu(IGraphics& graphics, IPopupMenu& menu, const IRECT& rect,
                                                 int pointerX, int pointerY) = 0;

    // Not modal: the answer arrives later through IGraphics::CommitTextEntry or
    // IGraphics::CancelTextEntry. endTextEntry closes an entry the graphics
    // object gives up (a new entry, its control hidden, the answer taken).
    virtual void beginTextEntry(IGraphics& graphics, const TextEntryRequest& request) = 0;
    virtual void endTextEntry(IGraphics& graphics) = 0;

    // Modal. The chosen full path, or "" when cancelled. `extensions` is a
    // space-separated list such as "kx bgp fxp"; empty allows every file.
    virtual std::string promptForFile(IGraphics& graphics, EFileAction action, const std::string& path,
                                      const std::string& folder, const std::string& extensions) = 0;

    // Opens the address in the system's browser; false when that failed.
    virtual bool openURL(IGraphics& graphics, const std::string& url, const std::string& title) = 0;

    // The text arrives by value: the control may rewrite its own at any time.
    virtual void showTooltip(IGraphics& graphics, const IRECT& rect, std::string text) = 0;
    virtual void hideTooltip(IGraphics& graphics) = 0;

    // The surface changed inside these rectangles.
    virtual void invalidate(IGraphics& graphics, const std::vector<IRECT>& rects) = 0;

    // First step of every tick.
    virtual void beforeTick(IGraphics& graphics) = 0;
};

// A window showing a graphics object, made by the registered view opener
// (IGraphics::SetViewOpener); destroying it closes the window. Its destructor
// must call nothing of the plug-in: it may run while the plug-in is torn down.
class IGraphicsView {
public:
    virtual ~IGraphicsView() = default;
};
