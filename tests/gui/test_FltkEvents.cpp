/*
 * Checks how an FLTK mouse event becomes a call for the editor's graphics. Each table row pairs an
 * event built by at() with the kind, buttons, modifiers and wheel amount it should give. The test
 * passes the event and the view's offset to mapMouseEvent and compares the result field by field.
 * The events are plain values, so the test opens no window.
 */
#include "FltkEvents.h"

#include <FL/Enumerations.H>
#include <gtest/gtest.h>

namespace {

// A view at (10, 20) in its window; every event at window point (15, 27),
// which is editor point (5, 7).
constexpr int kViewX = 10, kViewY = 20;

// Rows fill these members by position and leave out trailing ones, which stay false or 0. The
// press with Shift and Ctrl gives true, false, true, true, so reordering the flags would silently
// change what rows expect.
struct Case {
    const char* name;
    FltkMouseEvent event;
    MouseCall::Kind kind;
    bool l = false, r = false, s = false, c = false, a = false;
    int d = 0;
};

FltkMouseEvent at(int event, int button = 0, int clicks = 0, int state = 0, int dx = 0, int dy = 0)
{
    return {.event = event, .x = 15, .y = 27, .button = button, .clicks = clicks, .state = state, .dx = dx, .dy = dy};
}

} // namespace

TEST(FltkEvents, EventsBecomeGraphicsCalls)
{
    using K = MouseCall::Kind;
    // Presses here carry their button in both button and state, releases in button alone and drags
    // in state alone, so the mapping can't rely on one field for every kind.
    const Case cases[] = {
        {"left press", at(FL_PUSH, FL_LEFT_MOUSE, 0, FL_BUTTON1), K::Down, true},
        {"right press", at(FL_PUSH, FL_RIGHT_MOUSE, 0, FL_BUTTON3), K::Down, false, true},
        {"second left press", at(FL_PUSH, FL_LEFT_MOUSE, 1, FL_BUTTON1), K::DblClick, true},
        {"second right press", at(FL_PUSH, FL_RIGHT_MOUSE, 1, FL_BUTTON3), K::DblClick, false, true},
        {"middle press", at(FL_PUSH, FL_MIDDLE_MOUSE, 0, FL_BUTTON2), K::Ignored},
        {"left release", at(FL_RELEASE, FL_LEFT_MOUSE), K::Up, true},
        {"right release", at(FL_RELEASE, FL_RIGHT_MOUSE), K::Up, false, true},
        {"middle release", at(FL_RELEASE, FL_MIDDLE_MOUSE), K::Ignored},
        {"left drag", at(FL_DRAG, 0, 0, FL_BUTTON1), K::Drag, true},
        {"right drag with Shift", at(FL_DRAG, 0, 0, FL_BUTTON3 | FL_SHIFT), K::Drag, false, true, true},
        {"middle drag", at(FL_DRAG, 0, 0, FL_BUTTON2), K::Ignored},
        {"enter", at(FL_ENTER), K::Over},
        {"move", at(FL_MOVE), K::Over},
        {"move with a stale button", at(FL_MOVE, FL_LEFT_MOUSE), K::Over},
        {"leave", at(FL_LEAVE), K::Out},
        {"wheel up", at(FL_MOUSEWHEEL, 0, 0, 0, 0, -1), K::Wheel, false, false, false, false, false, 1},
        {"wheel down two", at(FL_MOUSEWHEEL, 0, 0, 0, 0, 2), K::Wheel, false, false, false, false, false, -2},
        {"horizontal wheel", at(FL_MOUSEWHEEL, 0, 0, 0, 1, 0), K::Ignored},
        {"press with Shift and Ctrl", at(FL_PUSH, FL_LEFT_MOUSE, 0, FL_BUTTON1 | FL_SHIFT | FL_CTRL), K::Down, true,
         false, true, true},
        {"press with Alt", at(FL_PUSH, FL_LEFT_MOUSE, 0, FL_BUTTON1 | FL_ALT), K::Down, true, false, false, false, true},
        {"key", at(FL_KEYBOARD), K::Ignored},
        {"shortcut", at(FL_SHORTCUT), K::Ignored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MouseCall call = mapMouseEvent(c.event, kViewX, kViewY);
        EXPECT_EQ(call.kind, c.kind);
        // For an ignored event the kind is the whole result; the other fields may hold anything.
        if (c.kind == K::Ignored)
            continue;
        EXPECT_EQ(call.x, 5);
        EXPECT_EQ(call.y, 7);
        EXPECT_EQ(call.mod.L, c.l);
        EXPECT_EQ(call.mod.R, c.r);
        EXPECT_EQ(call.mod.S, c.s);
        EXPECT_EQ(call.mod.C, c.c);
        EXPECT_EQ(call.mod.A, c.a);
        // The sign flips: a dy of -1 gives 1, and 2 gives -2.
        EXPECT_EQ(call.d, c.d);
    }
}
