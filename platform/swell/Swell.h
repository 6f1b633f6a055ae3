#pragma once

// The window layer: Win32-style dialogs, controls and menus over a backend
// (FLTK for the program, a headless one for tests). Main thread only.

#include "SwellResource.h"

#include <cstdint>
#include <functional>
#include <string>

struct SwellWindow;
struct SwellMenu;

using HWND = SwellWindow*;
using HMENU = SwellMenu*;
using UINT = unsigned int;
using WORD = uint16_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using INT_PTR = intptr_t;
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr UINT WM_DESTROY = 2;
inline constexpr UINT WM_CLOSE = 16;
inline constexpr UINT WM_INITDIALOG = 272;
inline constexpr UINT WM_COMMAND = 273;

inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD BN_CLICKED = 0;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr UINT MB_OK = 0;
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

constexpr WORD LOWORD(uintptr_t value) { return static_cast<WORD>(value & 0xffff); }
constexpr WORD HIWORD(uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xffff); }
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16); }

struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const RECT&) const = default;
};

// ---------------------------------------------------------------------------
// Windows

// A modeless dialog from a registered resource; WM_INITDIALOG is sent before
// this returns. Null when the resource is unknown.
HWND SWELL_CreateDialog(int resource, HWND parent, DLGPROC proc, LPARAM param);
// A modal dialog: WM_INITDIALOG, then the backend's modal loop until
// EndDialog. Returns EndDialog's code; 0 when a termination request ended the
// loop; -1 when the resource is unknown or the loop ended otherwise.
INT_PTR SWELL_DialogBox(int resource, HWND parent, DLGPROC proc, LPARAM param);
void EndDialog(HWND dialog, INT_PTR result);
// Runs the window's destroy hooks, sends WM_DESTROY, then removes it.
void DestroyWindow(HWND window);
void ShowWindow(HWND window, int command);
// True while the window exists.
bool IsWindow(HWND window);
bool IsWindowVisible(HWND window);
INT_PTR SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
void SWELL_PostQuitMessage(HWND window);
bool SWELL_QuitPosted();
// A plain OK box on the owner; returns IDOK.
int MessageBox(HWND owner, const char* text, const char* title, UINT type);
HWND GetDlgItem(HWND dialog, int id);
// The dialog a control belongs to; null for a top-level window.
HWND GetParent(HWND window);
const std::string& SWELL_GetWindowTitle(HWND window);
int SWELL_GetResourceNumber(HWND window);

// Screen coordinates of the whole window, menu bar included.
RECT SWELL_GetWindowRect(HWND window);
void SWELL_SetWindowPosition(HWND window, int x, int y);
// The area below the menu bar, in window coordinates.
RECT SWELL_GetClientArea(HWND window);
RECT SWELL_GetScreenWorkArea();

// Called first when the window is destroyed, in the order added.
void SWELL_AddDestroyHook(HWND window, std::function<void()> hook);

// A request to end the program (a termination signal). Every modal loop ends
// on it; the caller's outer loop does the rest.
void SWELL_RequestTermination();
bool SWELL_TerminationRequested();
// A modal dialog's or a message box's loop runs: a window that would close
// now is still in use by the code that waits for the loop, so a quit asks
// for termination instead, which ends the loop first.
bool SWELL_ModalLoopRuns();

// ---------------------------------------------------------------------------
// Combo boxes and check boxes. An index of -1, or one outside the list,
// means no selection.

void ComboReset(HWND combo);
void ComboAdd(HWND combo, const std::string& text);
void ComboSelect(HWND combo, int index);
int ComboSelection(HWND combo);
int ComboCount(HWND combo);
// The item's text as added; empty for an index outside the list.
std::string ComboText(HWND combo, int index);
void CheckSet(HWND checkBox, bool checked);
bool CheckGet(HWND checkBox);

// ---------------------------------------------------------------------------
// Menus

inline constexpr UINT MIIM_ID = 0x2;
inline constexpr UINT MIIM_SUBMENU = 0x4;
inline constexpr UINT MIIM_TYPE = 0x10;
inline constexpr UINT MFT_STRING = 0x0;
inline constexpr UINT MFT_SEPARATOR = 0x800;
inline constexpr UINT MF_BYCOMMAND = 0x0;
inline constexpr UINT MF_BYPOSITION = 0x400;

struct MENUITEMINFO {
    UINT fMask = 0;
    UINT fType = MFT_STRING;
    UINT wID = 0;
    HMENU hSubMenu = nullptr;
    // In: the text to insert. Out: filled up to cch - 1 bytes, terminated.
    char* dwTypeData = nullptr;
    UINT cch = 0;
};

// The application's current menu bar, or null (always null on Linux).
HMENU SWELL_GetCurrentMenu();
HMENU SWELL_DuplicateMenu(HMENU menu);
HMENU SWELL_LoadMenu(int resource);
HMENU CreatePopupMenu();
bool GetMenuItemInfo(HMENU menu, UINT item, bool byPosition, MENUITEMINFO* info);
// The submenu becomes the menu's own. A position past the end appends.
bool InsertMenuItem(HMENU menu, UINT item, bool byPosition, const MENUITEMINFO* info);
// By command the search goes into submenus. An item's submenu is destroyed
// with it.
bool DeleteMenu(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
void DestroyMenu(HMENU menu);
// The window owns the menu from now on and shows it above its client area.
void SetMenu(HWND window, HMENU menu);
HMENU GetMenu(HWND window);
void SWELL_SetDefaultModalWindowMenu(HMENU menu);
HMENU SWELL_GetDefaultModalWindowMenu();
// A picked menu item reaches the window as WM_COMMAND with its command.
void SWELL_MenuCommand(HWND window, int command);
