#pragma once

// What a backend of the window layer sees: the layer's own model of windows,
// controls and menus, and the calls through which the backend mirrors it.
// The model is the truth: texts, selections and checks are read from it,
// never from a widget.

#include "Swell.h"

#include <memory>
#include <string>
#include <vector>

struct SwellMenuItem {
    std::string text;
    int command = 0;
    bool separator = false;
    // Owned.
    HMENU submenu = nullptr;
};

struct SwellMenu {
    std::vector<SwellMenuItem> items;
};

// A top-level window (a dialog) or one of its controls.
struct SwellWindow {
    // Top level: the owner (parent given at creation). Control: its dialog.
    HWND parent = nullptr;
    bool isControl = false;

    // Dialog.
    int resource = 0;
    std::string title;
    int flags = 0;
    RECT rect;
    int menuBarHeight = 0;
    DLGPROC proc = nullptr;
    HMENU menu = nullptr;
    bool visible = false;
    // Shown by SWELL_DialogBox.
    bool modal = false;
    bool modalEnded = false;
    INT_PTR modalResult = 0;
    std::vector<std::unique_ptr<SwellWindow>> controls;
    std::vector<std::function<void()>> destroyHooks;
    // What the procedure returned for WM_INITDIALOG.
    INT_PTR initDialogResult = 0;

    // Control: rectangle in client coordinates.
    ControlKind kind = ControlKind::label;
    int id = 0;
    std::string text;
    std::vector<std::string> items;
    int selection = -1;
    bool checked = false;

    // The backend's widget for this window or control.
    void* widget = nullptr;
};

class SwellBackend {
public:
    virtual ~SwellBackend() = default;

    // The model's window and controls exist; build the widgets.
    virtual void created(HWND window) = 0;
    virtual void shown(HWND window, bool visible) = 0;
    // Position, size or client area changed.
    virtual void moved(HWND window) = 0;
    virtual void menuChanged(HWND window) = 0;
    // Items or selection of a combo, or a check box's check.
    virtual void controlChanged(HWND control) = 0;
    // The window leaves: drop its widgets (the model goes after the call).
    virtual void destroyed(HWND window) = 0;
    // Runs until the dialog's modalEnded or a termination request. Returns
    // false when it ended otherwise (the headless script ran out).
    virtual bool runModal(HWND dialog) = 0;
    virtual int messageBox(HWND owner, const std::string& text, const std::string& title) = 0;
    virtual RECT screenWorkArea() = 0;
    virtual HMENU currentMenuBar() { return nullptr; }
    // Every layer call, for the headless backend's log.
    virtual void note(const std::string& /*call*/) {}
};

// The backend in use; the headless one unless another was installed. The
// layer does not own it.
SwellBackend& SWELL_Backend();
void SWELL_SetBackend(SwellBackend* backend);

// Clears the quit message and the termination request (tests).
void SWELL_ResetRunState();

// The user's actions, as a backend reports them; each notifies the dialog
// with WM_COMMAND. A pick notifies also for the item already shown.
void SWELL_ComboPicked(HWND combo, int index);
void SWELL_ButtonClicked(HWND control);
// Flips the check, then notifies as a click.
void SWELL_CheckToggled(HWND checkBox);
// The close box or Escape of a dialog: IDCANCEL as a click.
void SWELL_CancelPressed(HWND dialog);

// The height the layer gives a window's menu bar.
inline constexpr int kSwellMenuBarHeight = 25;
