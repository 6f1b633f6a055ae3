#pragma once

#include "IGraphicsStructs.h"

class IGraphics;

// What the view needs of one FLTK mouse event, read from Fl:: by the view and
// written by hand in tests.
struct FltkMouseEvent {
    int event = 0;  // FL_PUSH, FL_DRAG, ...
    int x = 0, y = 0; // window coordinates (Fl::event_x, Fl::event_y)
    int button = 0; // Fl::event_button
    int clicks = 0; // Fl::event_clicks
    int state = 0;  // Fl::event_state
    int dx = 0, dy = 0; // Fl::event_dx, Fl::event_dy
};

// The graphics object's call an event becomes.
struct MouseCall {
    enum Kind { Ignored, Down, DblClick, Up, Drag, Wheel, Over, Out };

    Kind kind = Ignored;
    int x = 0, y = 0; // editor pixels
    IMouseMod mod;
    int d = 0;        // wheel steps, > 0 up
};

// Maps an event over a view whose origin is (viewX, viewY) in the window.
MouseCall mapMouseEvent(const FltkMouseEvent& e, int viewX, int viewY);

// Makes the call on the graphics object.
void deliverMouseCall(IGraphics& graphics, const MouseCall& call);
