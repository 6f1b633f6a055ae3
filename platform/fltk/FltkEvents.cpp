/*
 * Turns one FLTK mouse event, passed in as plain values, into at most one call on the graphics
 * object. The mapping reads nothing but its arguments, and the delivery then makes the call it
 * chose. FltkEditorView::handle runs the two in turn and looks at the mapped kind and position in
 * between.
 */
#include "FltkEvents.h"

#include "IGraphics.h"

#include <FL/Enumerations.H>

MouseCall mapMouseEvent(const FltkMouseEvent& e, int viewX, int viewY)
{
    MouseCall call;
    // Window to view coordinates: x 130 over a view at 100 becomes 30. Nothing is clamped, so a
    // position left of or above the view comes out negative.
    call.x = e.x - viewX;
    call.y = e.y - viewY;
    // A press or release names its button; during a drag only the state
    // bits tell which buttons are held.
    const bool pressOrRelease = e.event == FL_PUSH || e.event == FL_RELEASE;
    call.mod.L = (pressOrRelease && e.button == FL_LEFT_MOUSE) || (e.state & FL_BUTTON1);
    call.mod.R = (pressOrRelease && e.button == FL_RIGHT_MOUSE) || (e.state & FL_BUTTON3);
    call.mod.S = (e.state & FL_SHIFT) != 0;
    call.mod.C = (e.state & FL_CTRL) != 0;
    call.mod.A = (e.state & FL_ALT) != 0;

    // The editor uses the left and right buttons only.
    const bool usedButton = e.button == FL_LEFT_MOUSE || e.button == FL_RIGHT_MOUSE;
    switch (e.event) {
    case FL_PUSH:
        // FLTK counts the clicks before this one: 0 is a plain press, 1 a double click. A third
        // quick press (2) is a DblClick again.
        if (usedButton)
            call.kind = e.clicks > 0 ? MouseCall::DblClick : MouseCall::Down;
        break;
    case FL_RELEASE:
        if (usedButton)
            call.kind = MouseCall::Up;
        break;
    case FL_DRAG:
        // A drag with only the middle button held stays Ignored.
        if (call.mod.L || call.mod.R)
            call.kind = MouseCall::Drag;
        break;
    case FL_ENTER:
    case FL_MOVE:
        call.kind = MouseCall::Over;
        break;
    case FL_LEAVE:
        call.kind = MouseCall::Out;
        break;
    case FL_MOUSEWHEEL:
        // FLTK counts scrolling down as positive; horizontal scrolling is not used.
        if (e.dy != 0) {
            call.kind = MouseCall::Wheel;
            call.d = -e.dy;
        }
        break;
    default:
        break;
    }
    return call;
}

void deliverMouseCall(IGraphics& graphics, const MouseCall& call)
{
    switch (call.kind) {
    case MouseCall::Down: graphics.OnMouseDown(call.x, call.y, call.mod); break;
    case MouseCall::DblClick: graphics.OnMouseDblClick(call.x, call.y, call.mod); break;
    case MouseCall::Up: graphics.OnMouseUp(call.x, call.y, call.mod); break;
    case MouseCall::Drag: graphics.OnMouseDrag(call.x, call.y, call.mod); break;
    case MouseCall::Wheel: graphics.OnMouseWheel(call.x, call.y, call.mod, call.d); break;
    case MouseCall::Over: graphics.OnMouseOver(call.x, call.y, call.mod); break;
    case MouseCall::Out: graphics.OnMouseOut(); break;
    case MouseCall::Ignored: break;
    }
}
