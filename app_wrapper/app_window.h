#pragma once

// The main window: the editor under the menu bar, the About box, the
// preferences and Quit.

#include "Swell.h"

#include <string>

INT_PTR MainDlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
// Opens the plug-in's editor in gHWND; false without a graphics object or
// when the view cannot open.
bool AttachGUI();
// Centres the window in the screen's work area, keeping its top-left corner
// inside it.
void CenterWindow(HWND hwnd);
// The menu, the main window and the editor: the launch's last steps.
void CreateMainWindow();

// The build date with each run of blanks as one ("Dec  4 2026" gives
// "Dec 4 2026").
std::string CollapseBlanks(const std::string& text);
std::string AboutText();
