#include "app_window.h"

#include "app_dialog.h"
#include "app_main.h"
#include "app_resource.h"
#include "app_server_calls.h"

#include "IGraphics.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr char kMakerName[] = "KraxWerke";
constexpr std::size_t kMenuTextSize = 256;

// The application's menu bar with the program's own File menu merged in and
// its Preferences and Quit items taken out again, leaving an unchanged copy
// of the bar; only a test backend has one on Linux.
HMENU copyCurrentMenuBar(HMENU current)
{
    HMENU menu = SWELL_DuplicateMenu(current);
    HMENU loaded = SWELL_LoadMenu(IDR_MENU1);
    const int count = GetMenuItemCount(loaded);
    for (int i = 0; i < count - 1; ++i) {
        char text[kMenuTextSize] = "";
        MENUITEMINFO info{.fMask = MIIM_TYPE | MIIM_SUBMENU, .dwTypeData = text, .cch = kMenuTextSize};
        if (!GetMenuItemInfo(loaded, static_cast<UINT>(i), true, &info))
            continue;
        MENUITEMINFO inserted{.fMask = MIIM_TYPE | MIIM_SUBMENU, .fType = MFT_STRING,
                              .hSubMenu = SWELL_DuplicateMenu(info.hSubMenu), .dwTypeData = text};
        InsertMenuItem(menu, static_cast<UINT>(i + 1), true, &inserted);
    }
    DestroyMenu(loaded);
    if (HMENU file = GetSubMenu(menu, 1)) {
        DeleteMenu(file, kCommandQuit, MF_BYCOMMAND);
        DeleteMenu(file, kCommandPreferences, MF_BYCOMMAND);
        for (int last = GetMenuItemCount(file) - 1; last >= 0; --last) {
            MENUITEMINFO info{.fMask = MIIM_ID};
            GetMenuItemInfo(file, static_cast<UINT>(last), true, &info);
            if (info.wID != 0)
                break;
            DeleteMenu(file, static_cast<UINT>(last), MF_BYPOSITION);
        }
    }
    DeleteMenu(menu, 1, MF_BYPOSITION);
    return menu;
}

void showAbout()
{
    if (gPluginInstance && gPluginInstance->HostRequestingAboutBox())
        return;
    MessageBox(gHWND, AboutText().c_str(), kProductName, MB_OK);
}

void showPreferences(HWND hwnd)
{
    // The window waits for a step already (its events run meanwhile).
    if (WindowWaitsForServer())
        return;
    // Every list the dialog shows belongs to that step until it returns.
    if (ServerCallPending()) {
        MessageBox(hwnd, "The audio server does not answer.\nChoose Preferences... again once it answers.",
                   kProductName, MB_OK);
        return;
    }
    if (SWELL_DialogBox(IDD_DIALOG_PREF, hwnd, PreferencesDlgProc, 0) == IDOK)
        UpdateINI();
}

// While the window waits for the audio server, or a modal loop runs (the
// close box comes through while a message box is up), the handler that
// waits (a dialog's, the About box's) is still running: the quit is asked
// for, which gives the wait up and ends every modal loop, and the main loop
// then closes the window.
void quit(HWND hwnd)
{
    if (WindowWaitsForServer() || SWELL_ModalLoopRuns())
        SWELL_RequestTermination();
    else
        DestroyWindow(hwnd);
}

} // namespace

std::string CollapseBlanks(const std::string& text)
{
    std::string result;
    for (char c : text)
        if (c != ' ' || result.empty() || result.back() != ' ')
            result += c;
    return result;
}

std::string AboutText() { return std::string(kMakerName) + "\nBuilt on " + CollapseBlanks(__DATE__); }

bool AttachGUI()
{
    IGraphics* graphics = gPluginInstance ? gPluginInstance->GetGUI() : nullptr;
    if (!graphics || !graphics->OpenWindow(gHWND))
        return false;
    gPluginInstance->OnGUIOpen();
    return true;
}

void CenterWindow(HWND hwnd)
{
    if (!hwnd)
        return;
    const RECT area = SWELL_GetScreenWorkArea();
    const RECT window = SWELL_GetWindowRect(hwnd);
    // On a screen smaller than the window, centring alone would put its
    // menu bar above the screen.
    const int left = std::max(area.left, area.left + (area.width() - window.width()) / 2);
    const int top = std::max(area.top, area.top + (area.height() - window.height()) / 2);
    SWELL_SetWindowPosition(hwnd, left, top);
}

INT_PTR MainDlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM /*lParam*/)
{
    switch (uMsg) {
    case WM_INITDIALOG:
        gHWND = hwndDlg;
        if (!AttachGUI())
            std::printf("couldn't attach gui\n");
        CenterWindow(hwndDlg);
        ShowWindow(hwndDlg, SW_SHOW);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kCommandAbout: showAbout(); break;
        case kCommandPreferences: showPreferences(hwndDlg); break;
        case kCommandQuit: quit(hwndDlg); break;
        default: break;
        }
        return 0;
    case WM_CLOSE:
        quit(hwndDlg);
        return 0;
    case WM_DESTROY:
        gHWND = nullptr;
        SWELL_PostQuitMessage(hwndDlg);
        return 0;
    default:
        return 0;
    }
}

void CreateMainWindow()
{
    // Linux has no application menu bar: the window then takes the
    // program's own menu, or Preferences and Quit could never be reached.
    HMENU current = SWELL_GetCurrentMenu();
    HMENU menu = current ? copyCurrentMenuBar(current) : SWELL_LoadMenu(IDR_MENU1);
    SWELL_CreateDialog(IDD_DIALOG_MAIN, nullptr, MainDlgProc, 0);
    if (!gHWND) {
        DestroyMenu(menu);
        return;
    }
    SetMenu(gHWND, menu);
    SWELL_SetDefaultModalWindowMenu(menu);
    if (!AttachGUI())
        std::printf("couldn't attach gui\n");
}
