#include "FileDialogLoop.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cmath>
#include <deque>
#include <dlfcn.h>
#include <optional>
#include <vector>

namespace FileDialogLoop {

namespace {

// The part of GLib's and GTK's C interface used here. FLTK loads the
// libraries globally for its chooser, so they are found by name once it has;
// they are never linked, as a desktop without GTK still runs the program.
struct Gtk {
    unsigned int (*timeoutAdd)(unsigned int milliseconds, int (*function)(void*), void* data);
    int (*sourceRemove)(unsigned int source);
    void* (*listToplevels)();
    void (*listForeach)(void* list, void (*function)(void* item, void* data), void* data);
    void (*listFree)(void* list);
    void* (*objectRef)(void* object);
    void (*objectUnref)(void* object);
    unsigned long (*dialogType)();
    int (*instanceIsA)(void* instance, unsigned long type);
    int (*widgetVisible)(void* widget);
    void (*dialogResponse)(void* dialog, int response);
};

// GTK_RESPONSE_CANCEL: what the dialogs' Cancel buttons send.
constexpr int kResponseCancel = -6;
// G_SOURCE_CONTINUE: the timeout stays.
constexpr int kKeepSource = 1;

template <class Function>
bool lookUp(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
    return function != nullptr;
}

std::optional<Gtk> loadedGtk()
{
    Gtk gtk{};
    const bool all = lookUp(gtk.timeoutAdd, "g_timeout_add") && lookUp(gtk.sourceRemove, "g_source_remove") &&
                     lookUp(gtk.listToplevels, "gtk_window_list_toplevels") &&
                     lookUp(gtk.listForeach, "g_list_foreach") && lookUp(gtk.listFree, "g_list_free") &&
                     lookUp(gtk.objectRef, "g_object_ref") && lookUp(gtk.objectUnref, "g_object_unref") &&
                     lookUp(gtk.dialogType, "gtk_dialog_get_type") &&
                     lookUp(gtk.instanceIsA, "g_type_check_instance_is_a") &&
                     lookUp(gtk.widgetVisible, "gtk_widget_get_visible") &&
                     lookUp(gtk.dialogResponse, "gtk_dialog_response");
    if (!all)
        return std::nullopt;
    return gtk;
}

struct Repeat {
    unsigned int milliseconds;
    std::function<void()> function;
    unsigned int source = 0;
};

// Addresses stay put as repeats are added: GLib holds them.
std::deque<Repeat> gRepeats;
bool gOpen = false;
std::optional<Gtk> gGtk;
std::vector<std::function<void()>> gAfterClose;

void runAfterClose(void*)
{
    // A function may open a dialog and add to the list.
    std::vector<std::function<void()>> functions;
    functions.swap(gAfterClose);
    for (auto& function : functions)
        function();
}

int fire(void* data)
{
    static_cast<Repeat*>(data)->function();
    return kKeepSource;
}

// GTK's file dialog, and the confirmation or error it runs over itself with
// a loop of its own, are its dialogs on screen. Each is held while the
// responses run, as a response may destroy one.
void cancelGtkDialogs(const Gtk& gtk)
{
    void* list = gtk.listToplevels();
    std::vector<void*> windows;
    gtk.listForeach(
        list, [](void* window, void* found) { static_cast<std::vector<void*>*>(found)->push_back(window); },
        &windows);
    gtk.listFree(list);
    for (void* window : windows)
        gtk.objectRef(window);
    for (void* window : windows)
        if (gtk.instanceIsA(window, gtk.dialogType()) && gtk.widgetVisible(window))
            gtk.dialogResponse(window, kResponseCancel);
    for (void* window : windows)
        gtk.objectUnref(window);
}

} // namespace

void repeat(double seconds, std::function<void()> function)
{
    gRepeats.push_back({static_cast<unsigned int>(std::lround(seconds * 1000.0)), std::move(function)});
}

Scope::Scope()
{
    if (gOpen)
        return;
    mOuter = true;
    gOpen = true;
    // GTK's loop wakes for GLib's timeouts only.
    gGtk = loadedGtk();
    if (gGtk)
        for (Repeat& r : gRepeats)
            r.source = gGtk->timeoutAdd(r.milliseconds, fire, &r);
}

Scope::~Scope()
{
    if (!mOuter)
        return;
    if (gGtk)
        for (Repeat& r : gRepeats)
            if (r.source != 0)
                gGtk->sourceRemove(r.source);
    for (Repeat& r : gRepeats)
        r.source = 0;
    gGtk.reset();
    gOpen = false;
    if (!gAfterClose.empty())
        Fl::add_timeout(0.0, runAfterClose);
}

void cancel()
{
    if (!gOpen)
        return;
    if (gGtk)
        cancelGtkDialogs(*gGtk);
    // FLTK's chooser, and the question whether to replace a file that it
    // asks after it, are modal windows whose close box means Cancel.
    if (Fl_Window* modal = Fl::modal())
        modal->do_callback();
}

bool open() { return gOpen; }

void afterClose(std::function<void()> function)
{
    gAfterClose.push_back(std::move(function));
    if (!gOpen)
        Fl::add_timeout(0.0, runAfterClose);
}

} // namespace FileDialogLoop
