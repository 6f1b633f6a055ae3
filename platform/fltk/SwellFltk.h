#pragma once

// The window layer's FLTK backend. The program's main calls these; it
// includes no FLTK or X header itself.

#include <functional>

namespace SwellFltk {

// Opens the X display named by DISPLAY for FLTK. False when there is none:
// FLTK's own attempt would end the program from inside the library.
bool openDisplay();

// Makes FLTK the window layer's backend, and the layer's windows the parents
// of editor views (in place of the plain window host's opener); the close
// box of the main window cancels a file dialog and then reaches the window.
// After installFltkHost().
void install();

// Calls the function every interval, also while a dialog, a message box, a
// menu or a file dialog runs its own loop.
void repeat(double seconds, std::function<void()> function);

// Waits for and handles events, at most about the given time.
void waitForEvents(double seconds);

// Handles what is pending, deferred widget deletions included.
void flushEvents();

// Ends the menu that is open, if any (a pop-up, a drop-down list, a menu of
// the menu bar), as Escape does, and the file dialog that is open as its
// Cancel button does. They run loops of their own that look at no request to
// quit: the program's tick calls this once one was made.
void closeMenusAndFileDialogs();

} // namespace SwellFltk
