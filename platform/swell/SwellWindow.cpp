/*
 * Keeps top-level windows in one map keyed by their address; calls such as ShowWindow and
 * SendMessage look a handle up there before following it. A dialog is built from its resource,
 * announced to the backend and then sent WM_INITDIALOG; a modal one is also centred, shown, run
 * until EndDialog or a termination request, and destroyed. User input takes the opposite way: the
 * control's state changes first, then its dialog gets WM_COMMAND. The quit and termination flags
 * are shared by the whole process and stay set until SWELL_ResetRunState.
 */
#include "SwellBackend.h"
#include "SwellHeadless.h"
#include "SwellViewHost.h"

#include <algorithm>
#include <map>

namespace {

SwellBackend* gBackend = nullptr;
bool gQuitPosted = false;
bool gTerminationRequested = false;
// Modal loops under way, nested ones included.
int gModalLoops = 0;

// Counts a modal loop while it runs.
class ModalLoop {
public:
    // The count is tied to scope, so early returns and exceptions lower it as well.
    ModalLoop() { ++gModalLoops; }
    ~ModalLoop() { --gModalLoops; }
    // A copy would lower the count on destruction without having raised it.
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;
};

// The top-level windows that exist; controls belong to them.
std::map<HWND, std::unique_ptr<SwellWindow>>& liveWindows()
{
    static std::map<HWND, std::unique_ptr<SwellWindow>> windows;
    return windows;
}

// Looks the address up without reading through it, so a handle that was already destroyed may be
// asked about. Controls are not in the map and count as not live.
bool isLive(HWND window) { return window && liveWindows().count(window) != 0; }

// Null marks a message that SendMessage passes on without a note.
const char* messageName(UINT msg)
{
    switch (msg) {
    case WM_INITDIALOG: return "WM_INITDIALOG";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_DESTROY: return "WM_DESTROY";
    default: return nullptr;
    }
}

// Turns a resource into a window with its controls, hands it to the map and returns its address as
// the handle. Nothing is shown or sent yet.
HWND build(const DialogResource& resource, HWND parent, DLGPROC proc)
{
    auto window = std::make_unique<SwellWindow>();
    window->parent = parent;
    window->resource = resource.number;
    window->title = resource.title;
    window->flags = resource.flags;
    window->rect = {0, 0, resource.width, resource.height};
    window->proc = proc;
    for (const auto& control : resource.controls) {
        auto made = std::make_unique<SwellWindow>();
        made->parent = window.get();
        made->isControl = true;
        made->kind = control.kind;
        made->id = control.id;
        // A std::string must not be made from a null pointer.
        made->text = control.text ? control.text : "";
        // The resource gives position and size, the window keeps edges: x 10 with width 80 becomes
        // left 10, right 90.
        made->rect = {control.x, control.y, control.x + control.width, control.y + control.height};
        window->controls.push_back(std::move(made));
    }
    // Read before the move empties the pointer. The object itself stays where it is, so the
    // controls' parent pointers remain valid.
    HWND handle = window.get();
    liveWindows()[handle] = std::move(window);
    return handle;
}

// A window 300 wide on an area from 100 with width 800 gets left 100 + 250 = 350. One that is
// wider than the area sticks out on both sides.
void centreOn(HWND window, const RECT& area)
{
    const int width = window->rect.width();
    const int height = window->rect.height();
    const int left = area.left + (area.width() - width) / 2;
    const int top = area.top + (area.height() - height) / 2;
    window->rect = {left, top, left + width, top + height};
}

// Reads through the pointer, unlike isLive, so the control's dialog must still exist.
bool isCombo(HWND control) { return control && control->isControl && control->kind == ControlKind::combo; }

} // namespace

// Without a backend the headless one is chosen and kept until SWELL_SetBackend replaces it;
// setting null brings the headless one back at the next call.
SwellBackend& SWELL_Backend()
{
    if (!gBackend)
        gBackend = &SwellHeadless::backend();
    return *gBackend;
}

void SWELL_SetBackend(SwellBackend* backend) { gBackend = backend; }

void SWELL_ResetRunState()
{
    gQuitPosted = false;
    gTerminationRequested = false;
}

// An unknown resource gives null before anything is built. The backend hears of the window before
// its procedure does, so the procedure can already use calls that reach the backend.
HWND SWELL_CreateDialog(int resource, HWND parent, DLGPROC proc, LPARAM param)
{
    SWELL_Backend().note("SWELL_CreateDialog(" + std::to_string(resource) + ")");
    const DialogResource* found = SWELL_FindDialogResource(resource);
    if (!found)
        return nullptr;
    HWND window = build(*found, parent, proc);
    SWELL_Backend().created(window);
    window->initDialogResult = SendMessage(window, WM_INITDIALOG, 0, param);
    return isLive(window) ? window : nullptr;
}

// Returns EndDialog's value, 0 when a termination request ended the dialog, and -1 when the
// resource is unknown, the dialog was destroyed on the way or the loop returned for neither
// reason.
INT_PTR SWELL_DialogBox(int resource, HWND parent, DLGPROC proc, LPARAM param)
{
    SWELL_Backend().note("SWELL_DialogBox(" + std::to_string(resource) + ")");
    const DialogResource* found = SWELL_FindDialogResource(resource);
    if (!found)
        return -1;
    HWND dialog = build(*found, parent, proc);
    dialog->modal = true;
    // The position is settled before the backend is told of the window. Without a live parent the
    // screen's work area serves instead.
    centreOn(dialog, isLive(parent) ? parent->rect : SWELL_Backend().screenWorkArea());
    SWELL_Backend().created(dialog);
    dialog->initDialogResult = SendMessage(dialog, WM_INITDIALOG, 0, param);
    if (!isLive(dialog))
        return -1;
    dialog->visible = true;
    SWELL_Backend().shown(dialog, true);
    // EndDialog may have been called during WM_INITDIALOG; the loop would then wait for an end
    // that has already come.
    if (!dialog->modalEnded && !gTerminationRequested) {
        const ModalLoop loop;
        SWELL_Backend().runModal(dialog);
    }
    // A handler may have destroyed the dialog inside the loop, so this check comes before its
    // fields are read.
    if (!isLive(dialog))
        return -1;
    // A result given by EndDialog wins over a termination request. It is copied out here because
    // DestroyWindow frees the dialog.
    INT_PTR result = -1;
    if (dialog->modalEnded)
        result = dialog->modalResult;
    else if (gTerminationRequested)
        result = 0;
    DestroyWindow(dialog);
    return result;
}

// Only records the end and the result; SWELL_DialogBox reads them once runModal returns, and
// destroys the window itself. A second call before that replaces the result.
void EndDialog(HWND dialog, INT_PTR result)
{
    SWELL_Backend().note("EndDialog(" + std::to_string(result) + ")");
    if (!isLive(dialog))
        return;
    dialog->modalEnded = true;
    dialog->modalResult = result;
}

void DestroyWindow(HWND window)
{
    if (!isLive(window))
        return;
    SWELL_Backend().note("DestroyWindow");
    // The object lives on in owned until the function returns, while the map already reports it
    // gone. A DestroyWindow for the same handle from a hook or the procedure therefore returns at
    // once.
    auto owned = std::move(liveWindows()[window]);
    liveWindows().erase(window);
    // The hooks first: a hosted view must go while the window still stands.
    auto hooks = std::move(window->destroyHooks);
    for (auto& hook : hooks)
        hook();
    // Called directly, since SendMessage would turn away a window that has left the map.
    if (window->proc) {
        SWELL_Backend().note("WM_DESTROY");
        window->proc(window, WM_DESTROY, 0, 0);
    }
    SWELL_Backend().destroyed(window);
    DestroyMenu(window->menu);
    window->menu = nullptr;
    // Windows owned by this one go with it.
    std::vector<HWND> ownedWindows;
    // Collected first, because each DestroyWindow erases from the map being walked. Windows owned
    // by those go in the nested calls.
    for (const auto& [handle, other] : liveWindows())
        if (other->parent == window)
            ownedWindows.push_back(handle);
    for (HWND child : ownedWindows)
        DestroyWindow(child);
}

void ShowWindow(HWND window, int command)
{
    if (!isLive(window))
        return;
    SWELL_Backend().note(command == SW_HIDE ? "ShowWindow(hide)" : "ShowWindow");
    window->visible = command != SW_HIDE;
    SWELL_Backend().shown(window, window->visible);
}

bool IsWindow(HWND window) { return isLive(window); }

bool IsWindowVisible(HWND window) { return isLive(window) && window->visible; }

// Runs the procedure on the caller's stack and returns its answer; 0 for a dead window or one
// without a procedure.
INT_PTR SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!isLive(window) || !window->proc)
        return 0;
    if (const char* name = messageName(msg)) {
        std::string entry = name;
        if (msg == WM_COMMAND)
            entry += '(' + std::to_string(LOWORD(wParam)) + ", " + std::to_string(HIWORD(wParam)) + ")";
        SWELL_Backend().note(entry);
    }
    return window->proc(window, msg, wParam, lParam);
}

void SWELL_PostQuitMessage(HWND /*window*/)
{
    SWELL_Backend().note("SWELL_PostQuitMessage");
    gQuitPosted = true;
}

bool SWELL_QuitPosted() { return gQuitPosted; }

int MessageBox(HWND owner, const char* text, const char* title, UINT /*type*/)
{
    // A message box counts as a modal loop too, so SWELL_ModalLoopRuns is true while it is open.
    const ModalLoop loop;
    return SWELL_Backend().messageBox(owner, text ? text : "", title ? title : "");
}

HWND GetDlgItem(HWND dialog, int id)
{
    if (!isLive(dialog))
        return nullptr;
    // Id 0 never matches, and of several controls with one id the first is returned. The dialog
    // keeps ownership of it.
    for (const auto& control : dialog->controls)
        if (control->id == id && id != 0)
            return control.get();
    return nullptr;
}

// Answers for controls only: a top-level window gives null even when it has an owner.
HWND GetParent(HWND window) { return window && window->isControl ? window->parent : nullptr; }

const std::string& SWELL_GetWindowTitle(HWND window)
{
    // The caller receives a reference, so the fallback must outlive the call.
    static const std::string none;
    return window ? window->title : none;
}

int SWELL_GetResourceNumber(HWND window) { return window ? window->resource : 0; }

RECT SWELL_GetWindowRect(HWND window) { return isLive(window) ? window->rect : RECT{}; }

void SWELL_SetWindowPosition(HWND window, int x, int y)
{
    if (!isLive(window))
        return;
    SWELL_Backend().note("SetWindowPosition(" + std::to_string(x) + ", " + std::to_string(y) + ")");
    // Keeps the size: a window from 10 to 310 moved to x 50 ends at 350.
    window->rect = {x, y, x + window->rect.width(), y + window->rect.height()};
    SWELL_Backend().moved(window);
}

RECT SWELL_GetClientArea(HWND window)
{
    if (!isLive(window))
        return {};
    // In the window's own coordinates, below the menu bar: height 400 with a bar of 20 gives 20 to
    // 400.
    return {0, window->menuBarHeight, window->rect.width(), window->rect.height()};
}

RECT SWELL_GetScreenWorkArea() { return SWELL_Backend().screenWorkArea(); }

// Hooks run in the order they were added; one for a dead window is dropped without being run.
void SWELL_AddDestroyHook(HWND window, std::function<void()> hook)
{
    if (isLive(window))
        window->destroyHooks.push_back(std::move(hook));
}

void SWELL_RequestTermination() { gTerminationRequested = true; }

bool SWELL_TerminationRequested() { return gTerminationRequested; }

bool SWELL_ModalLoopRuns() { return gModalLoops > 0; }

void ComboReset(HWND combo)
{
    if (!isCombo(combo))
        return;
    combo->items.clear();
    combo->selection = -1;
    SWELL_Backend().controlChanged(combo);
}

void ComboAdd(HWND combo, const std::string& text)
{
    if (!isCombo(combo))
        return;
    combo->items.push_back(text);
    SWELL_Backend().controlChanged(combo);
}

void ComboSelect(HWND combo, int index)
{
    if (!isCombo(combo))
        return;
    // With three items index 2 is kept, while 3 or -1 clears the selection. The dialog gets no
    // message; SWELL_ComboPicked adds that.
    combo->selection = index >= 0 && index < static_cast<int>(combo->items.size()) ? index : -1;
    SWELL_Backend().controlChanged(combo);
}

int ComboSelection(HWND combo) { return isCombo(combo) ? combo->selection : -1; }

int ComboCount(HWND combo) { return isCombo(combo) ? static_cast<int>(combo->items.size()) : 0; }

std::string ComboText(HWND combo, int index)
{
    if (!isCombo(combo) || index < 0 || index >= static_cast<int>(combo->items.size()))
        return {};
    return combo->items[static_cast<std::size_t>(index)];
}

void CheckSet(HWND checkBox, bool checked)
{
    if (!checkBox || !checkBox->isControl)
        return;
    checkBox->checked = checked;
    SWELL_Backend().controlChanged(checkBox);
}

bool CheckGet(HWND checkBox) { return checkBox && checkBox->isControl && checkBox->checked; }

void SWELL_ComboPicked(HWND combo, int index)
{
    if (!isCombo(combo))
        return;
    // Stored before the message goes out, so the handler of CBN_SELCHANGE reads the new choice.
    ComboSelect(combo, index);
    SendMessage(combo->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(combo->id), CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(combo));
}

void SWELL_ButtonClicked(HWND control)
{
    if (!control || !control->isControl)
        return;
    SendMessage(control->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->id), BN_CLICKED),
                reinterpret_cast<LPARAM>(control));
}

void SWELL_CheckToggled(HWND checkBox)
{
    if (!checkBox || !checkBox->isControl)
        return;
    // Toggled before the click is reported, so the handler sees the new state through CheckGet.
    CheckSet(checkBox, !checkBox->checked);
    SWELL_ButtonClicked(checkBox);
}

// Sends what a cancel button would, with no control in lParam. Whether the dialog ends is up to
// its procedure.
void SWELL_CancelPressed(HWND dialog)
{
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), BN_CLICKED), 0);
}
