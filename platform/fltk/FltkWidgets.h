#pragma once

class Fl_Widget;

// Marks code of the window host that FLTK called (an event handler, a
// callback, the timer), so a widget removed there is deleted only once FLTK
// has left it.
class FltkDispatchScope {
public:
    FltkDispatchScope() { ++sDepth; }
    ~FltkDispatchScope() { --sDepth; }
    FltkDispatchScope(const FltkDispatchScope&) = delete;
    FltkDispatchScope& operator=(const FltkDispatchScope&) = delete;

    static bool active() { return sDepth > 0; }

private:
    static inline int sDepth = 0;
};

// Takes the widget out of its parent and deletes it: at once outside the
// host's own handlers, else by FLTK's deferred deletion.
void destroyWidget(Fl_Widget* widget);
