#pragma once

// The file dialogs run loops that look at no request to quit. The desktop's
// (GTK's, which FLTK loads at run time) runs GTK's loop, where FLTK's timers
// stand still and FLTK only redraws; FLTK's own chooser, used where GTK is
// missing, runs FLTK's loop but ends only on its buttons. While one is open,
// the program's repeated functions keep running and may cancel it.

#include <functional>

namespace FileDialogLoop {

// Calls the function every interval while a file dialog runs GTK's loop.
void repeat(double seconds, std::function<void()> function);

// The time a file dialog is open; an inner scope changes nothing.
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    bool mOuter = false;
};

// Ends the open file dialog, and a prompt it shows over itself, as their
// Cancel buttons do; nothing when no file dialog is open.
void cancel();

// Whether a file dialog is open.
bool open();

// Runs the function from FLTK's loop once no file dialog is open: by then
// the code that opened the dialog has returned from it, unless it runs a
// loop of its own.
void afterClose(std::function<void()> function);

} // namespace FileDialogLoop
