#include "CloseBoxWatch.h"

// Xlib's hook into its reading of events; the header's own min and max
// macros stay in this file.
#include <X11/Xlibint.h>
#undef min
#undef max

#include <FL/x.H>

namespace CloseBoxWatch {

namespace {

Atom gProtocols = 0;
Atom gDeleteWindow = 0;
Bool (*gConvert)(Display*, XEvent*, xEvent*) = nullptr;
std::function<void(unsigned long)> gSeen;

unsigned long closeBox(const XEvent& event)
{
    const XClientMessageEvent& message = event.xclient;
    if (event.type != ClientMessage || message.message_type != gProtocols || message.format != 32 ||
        static_cast<Atom>(message.data.l[0]) != gDeleteWindow)
        return 0;
    return message.window;
}

// Xlib's conversion of each client message it reads, then a look at it.
Bool convert(Display* display, XEvent* event, xEvent* wire)
{
    const Bool kept = gConvert(display, event, wire);
    if (kept)
        if (const unsigned long window = closeBox(*event))
            gSeen(window);
    return kept;
}

} // namespace

void install(std::function<void(unsigned long window)> seen)
{
    if (gConvert || !fl_display)
        return;
    gSeen = std::move(seen);
    // Looked up now: the look at an event may not call Xlib.
    gProtocols = XInternAtom(fl_display, "WM_PROTOCOLS", False);
    gDeleteWindow = XInternAtom(fl_display, "WM_DELETE_WINDOW", False);
    gConvert = XESetWireToEvent(fl_display, ClientMessage, convert);
}

void read()
{
    if (!gConvert)
        return;
    // A look for an event that none is: Xlib reads what has come, also
    // while its queue holds events (XEventsQueued would not then).
    XEvent none;
    XCheckIfEvent(fl_display, &none, [](Display*, XEvent*, XPointer) -> Bool { return False; }, nullptr);
}

unsigned long closeBoxOf(const void* event) { return gConvert ? closeBox(*static_cast<const XEvent*>(event)) : 0; }

} // namespace CloseBoxWatch
