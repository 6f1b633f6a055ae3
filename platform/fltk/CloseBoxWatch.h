#pragma once

// The close boxes pressed on FLTK's windows, seen as Xlib reads them from
// the X server, whoever reads them: the loop FLTK runs around GTK's file
// dialog reads every event of FLTK's and drops all but redraws.

#include <functional>

namespace CloseBoxWatch {

// Calls the function with the X window of every close box read on FLTK's
// connection from now on. It runs inside Xlib, whoever reads: it must call
// no Xlib function, nor fl_find(), which reorders FLTK's list of windows
// that the reader may be walking. Once, after the display is open; later
// calls change nothing.
void install(std::function<void(unsigned long window)> seen);

// Reads what the X server has sent on FLTK's connection, without handling
// it, so that its close boxes are seen.
void read();

// The X window whose close box the X event (an XEvent) is, else 0.
unsigned long closeBoxOf(const void* event);

} // namespace CloseBoxWatch
