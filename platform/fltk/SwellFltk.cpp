#include "SwellFltk.h"

#include "CloseBoxWatch.h"
#include "FileDialogLoop.h"
#include "FltkHost.h"
#include "FltkMenu.h"
#include "IGraphics.h"
#include "SwellBackend.h"
#include "SwellViewHost.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SwellFltk {

namespace {

constexpr int kTextSize = 12;
constexpr int kControlHeight = 20;
// Where a group box's frame starts below its top, so its title sits on it.
constexpr int kGroupTitleOffset = 6;
constexpr int kGroupTitleIndent = 8;

// FLTK's item array with its own labels; a replaced array is kept until the
// next rebuild, as a widget's callback may have replaced the array it runs
// from.
struct ItemArray {
    std::vector<Fl_Menu_Item> items;
    // Addresses stay put while the deque grows.
    std::deque<std::string> labels;
    // Each item's label, -1 for a terminator.
    std::vector<int> labelOf;

    // Points the items at their labels once the array is complete.
    void finish()
    {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (labelOf[i] >= 0)
                items[i].text = labels[static_cast<std::size_t>(labelOf[i])].c_str();
    }
};

struct ItemArrays {
    ItemArray current;
    ItemArray previous;

    ItemArray& rebuild()
    {
        previous = std::move(current);
        current = {};
        return current;
    }
};

// The menu bar's labels keep "&" as the shortcut mark; only "@" is doubled.
std::string menuBarLabel(const std::string& text)
{
    std::string result;
    for (char c : text) {
        result += c;
        if (c == '@')
            result += '@';
    }
    return result;
}

void appendItem(ItemArray& array, const std::string& label, int flags, void* userData)
{
    array.labels.push_back(label);
    array.labelOf.push_back(static_cast<int>(array.labels.size()) - 1);
    Fl_Menu_Item item{};
    item.flags = flags;
    item.user_data_ = userData;
    array.items.push_back(item);
}

void terminate(ItemArray& array)
{
    array.items.push_back(Fl_Menu_Item{});
    array.labelOf.push_back(-1);
}

void appendMenu(ItemArray& array, HMENU menu)
{
    for (const auto& item : menu->items) {
        if (item.separator) {
            if (!array.items.empty())
                array.items.back().flags |= FL_MENU_DIVIDER;
            continue;
        }
        if (item.submenu) {
            appendItem(array, menuBarLabel(item.text), FL_SUBMENU, nullptr);
            appendMenu(array, item.submenu);
            terminate(array);
        } else {
            appendItem(array, menuBarLabel(item.text), 0,
                       reinterpret_cast<void*>(static_cast<intptr_t>(item.command)));
        }
    }
}

// A frame with its title over the top edge, at the left.
class GroupFrame : public Fl_Box {
public:
    using Fl_Box::Fl_Box;

    void draw() override
    {
        fl_draw_box(FL_ENGRAVED_FRAME, x(), y() + kGroupTitleOffset, w(), h() - kGroupTitleOffset, color());
        fl_font(labelfont(), labelsize());
        int width = 0;
        int height = 0;
        fl_measure(label(), width, height, 0);
        const int left = x() + kGroupTitleIndent;
        fl_color(color());
        fl_rectf(left - 2, y(), width + 4, height);
        fl_color(labelcolor());
        fl_draw(label(), left, y(), width, height, FL_ALIGN_LEFT | FL_ALIGN_TOP, nullptr, 0);
    }
};

// A top-level window of the layer: the menu bar, then the client area.
class LayerWindow : public Fl_Double_Window {
public:
    LayerWindow(HWND hwnd, int width, int height, const char* title)
        : Fl_Double_Window(width, height, title), window(hwnd)
    {
        client = new Fl_Group(0, 0, width, height);
        client->resizable(nullptr);
        client->end();
        end();
        resizable(nullptr);
    }

    HWND window;
    Fl_Group* client = nullptr;
    Fl_Menu_Bar* menuBar = nullptr;
    ItemArrays menuItems;
};

LayerWindow* windowOf(HWND window) { return window ? static_cast<LayerWindow*>(window->widget) : nullptr; }

void styleText(Fl_Widget* widget)
{
    widget->labelfont(FL_HELVETICA);
    widget->labelsize(kTextSize);
}

void windowClosed(Fl_Widget* widget, void*)
{
    HWND window = static_cast<LayerWindow*>(widget)->window;
    if (!IsWindow(window))
        return;
    const bool escape = Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape;
    if (window->modal)
        SWELL_CancelPressed(window);
    else if (!escape)
        // Escape reaches a window's callback too; the editor's text entry
        // uses it, so it must not quit the program.
        SendMessage(window, WM_CLOSE, 0, 0);
}

void comboPicked(Fl_Widget* widget, void* control)
{
    SWELL_ComboPicked(static_cast<HWND>(control), static_cast<Fl_Choice*>(widget)->value());
}

void checkToggled(Fl_Widget*, void* control) { SWELL_CheckToggled(static_cast<HWND>(control)); }

void buttonClicked(Fl_Widget*, void* control) { SWELL_ButtonClicked(static_cast<HWND>(control)); }

void menuPicked(Fl_Widget* widget, void* window)
{
    const Fl_Menu_Item* item = static_cast<Fl_Menu_Bar*>(widget)->mvalue();
    if (item && IsWindow(static_cast<HWND>(window)))
        SWELL_MenuCommand(static_cast<HWND>(window), static_cast<int>(reinterpret_cast<intptr_t>(item->user_data())));
}

Fl_Widget* makeControl(HWND control, int top)
{
    const RECT& r = control->rect;
    const int x = r.left;
    const int y = r.top + top;
    Fl_Widget* widget = nullptr;
    switch (control->kind) {
    case ControlKind::groupBox: widget = new GroupFrame(x, y, r.width(), r.height()); break;
    case ControlKind::label: {
        auto* box = new Fl_Box(FL_NO_BOX, x, y, r.width(), r.height(), nullptr);
        box->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
        widget = box;
        break;
    }
    case ControlKind::combo: {
        // The table's height is the dropped list's, which FLTK sizes itself.
        auto* choice = new Fl_Choice(x, y, r.width(), kControlHeight);
        choice->textfont(FL_HELVETICA);
        choice->textsize(kTextSize);
        // Every pick notifies, also of the item already shown: it is the
        // only way to take a device shown for a missing name.
        choice->when(FL_WHEN_CHANGED | FL_WHEN_NOT_CHANGED);
        choice->callback(comboPicked, control);
        widget = choice;
        break;
    }
    case ControlKind::checkBox:
        widget = new Fl_Check_Button(x, y, r.width(), kControlHeight);
        widget->callback(checkToggled, control);
        break;
    case ControlKind::pushButton:
        widget = new Fl_Button(x, y, r.width(), r.height());
        widget->callback(buttonClicked, control);
        break;
    case ControlKind::defaultPushButton:
        widget = new Fl_Return_Button(x, y, r.width(), r.height());
        widget->callback(buttonClicked, control);
        break;
    }
    styleText(widget);
    if (control->kind != ControlKind::combo)
        widget->copy_label(escapeMenuLabel(control->text).c_str());
    return widget;
}

// A small modal box: the text, one default OK button, closed by Return or
// Escape.
class MessageWindow : public Fl_Double_Window {
public:
    MessageWindow(const std::string& text, const std::string& title) : Fl_Double_Window(200, 100)
    {
        copy_label(title.c_str());
        const std::string shown = escapeMenuLabel(text);
        fl_font(FL_HELVETICA, kTextSize);
        int textWidth = 0;
        int textHeight = 0;
        fl_measure(shown.c_str(), textWidth, textHeight, 0);
        const int width = std::max(220, textWidth + 40);
        const int height = textHeight + 70;
        size(width, height);
        auto* box = new Fl_Box(FL_NO_BOX, 20, 15, width - 40, textHeight, nullptr);
        box->copy_label(shown.c_str());
        box->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
        styleText(box);
        auto* ok = new Fl_Return_Button((width - 70) / 2, height - 40, 70, 25, "OK");
        styleText(ok);
        ok->callback([](Fl_Widget* button, void*) { button->window()->hide(); });
        end();
        callback([](Fl_Widget* window, void*) { window->hide(); });
        set_modal();
    }
};

// FLTK gives the close box of any window but the modal one to no one. While
// a message box is up, the close box of a modeless window of the layer
// behind it (the main window) still reaches that window, so that the
// program can be quit. Under a modal dialog nothing passes, with or without
// a box over it: the dialog takes all input until it is closed.
class CloseBoxesPass {
public:
    CloseBoxesPass() : mOuter(sInnermost), mPreviousDispatch(Fl::event_dispatch())
    {
        sInnermost = this;
        Fl::event_dispatch(dispatch);
    }
    ~CloseBoxesPass()
    {
        Fl::event_dispatch(mPreviousDispatch);
        sInnermost = mOuter;
    }
    CloseBoxesPass(const CloseBoxesPass&) = delete;
    CloseBoxesPass& operator=(const CloseBoxesPass&) = delete;

private:
    static int dispatch(int event, Fl_Window* window)
    {
        auto* layer = dynamic_cast<LayerWindow*>(window);
        if (event == FL_CLOSE && !Fl::grab() && window != Fl::modal() && layer && IsWindow(layer->window) &&
            !layer->window->modal) {
            // FLTK sets the event only once it handles it itself; the
            // callback tells a close from an Escape by it.
            Fl::e_number = FL_CLOSE;
            layer->do_callback();
            return 1;
        }
        const Fl_Event_Dispatch previous = sInnermost ? sInnermost->mPreviousDispatch : nullptr;
        return previous ? previous(event, window) : Fl::handle_(event, window);
    }

    static inline CloseBoxesPass* sInnermost = nullptr;
    CloseBoxesPass* mOuter;
    Fl_Event_Dispatch mPreviousDispatch;
};

// The close box of a modeless window of the layer (the main window) while a
// file dialog is open. FLTK never hands it on: FLTK's loop around GTK's
// dialog drops it, and FLTK's own dialog, and the question whether to
// replace a file asked after either, are modal. It is seen as Xlib reads it
// instead, ends the dialog as its Cancel button does, and reaches the
// window once the dialog has returned: what the window does on a close (the
// main window quits) then no longer pulls the editor from under the code
// that opened the dialog. Under a modal dialog of the layer no file dialog
// can open.
namespace CloseBoxesOverFileDialogs {

// Close boxes seen while a file dialog is open, not yet looked at.
std::vector<unsigned long> gSeen;

HWND modelessWindowOf(unsigned long xid)
{
    auto* layer = dynamic_cast<LayerWindow*>(fl_find(xid));
    return layer && IsWindow(layer->window) && !layer->window->modal ? layer->window : nullptr;
}

// Runs as Xlib reads the event: it calls nothing of Xlib, and leaves FLTK's
// list of windows, which the reader may be walking, alone.
void seen(unsigned long xid)
{
    if (!FileDialogLoop::open())
        return;
    gSeen.push_back(xid);
    // Also when the dialog ends otherwise before the close box is looked at.
    FileDialogLoop::afterClose([xid] {
        gSeen.clear();
        if (HWND window = modelessWindowOf(xid))
            SendMessage(window, WM_CLOSE, 0, 0);
    });
}

void cancelForSeen()
{
    std::vector<unsigned long> seenNow;
    seenNow.swap(gSeen);
    if (FileDialogLoop::open() && std::any_of(seenNow.begin(), seenNow.end(), modelessWindowOf))
        FileDialogLoop::cancel();
}

// In FLTK's loops (its own dialog, the question): the event, before FLTK's
// dispatch.
int takeEvent(void* event, void*)
{
    if (!FileDialogLoop::open() || !modelessWindowOf(CloseBoxWatch::closeBoxOf(event)))
        return 0;
    cancelForSeen();
    return 1;
}

// In GTK's loops (its dialog and the question it asks itself), where FLTK
// may read nothing for as long as they run.
void readAndCancel()
{
    CloseBoxWatch::read();
    cancelForSeen();
}

// A close box is acted on within about this time.
constexpr double kReadSeconds = 0.1;

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    CloseBoxWatch::install(seen);
    Fl::add_system_handler(takeEvent, nullptr);
    FileDialogLoop::repeat(kReadSeconds, readAndCancel);
}

} // namespace CloseBoxesOverFileDialogs

class Backend : public SwellBackend {
public:
    void created(HWND window) override
    {
        Fl_Group* current = Fl_Group::current();
        Fl_Group::current(nullptr);
        auto* made = new LayerWindow(window, window->rect.width(), window->rect.height(), window->title.c_str());
        made->position(window->rect.left, window->rect.top);
        made->callback(windowClosed);
        styleText(made);
        made->client->begin();
        for (auto& control : window->controls) {
            control->widget = makeControl(control.get(), window->menuBarHeight);
            controlChanged(control.get());
        }
        made->client->end();
        Fl_Group::current(current);
        window->widget = made;
    }

    void shown(HWND window, bool visible) override
    {
        LayerWindow* made = windowOf(window);
        if (!made)
            return;
        if (!visible) {
            made->hide();
            return;
        }
        if (window->modal)
            made->set_modal();
        made->position(window->rect.left, window->rect.top);
        made->show();
    }

    void moved(HWND window) override
    {
        LayerWindow* made = windowOf(window);
        if (!made)
            return;
        const RECT& r = window->rect;
        made->resize(r.left, r.top, r.width(), r.height());
        // The client area, and the view in it, below the menu bar.
        made->client->resize(0, window->menuBarHeight, r.width(), r.height() - window->menuBarHeight);
        made->redraw();
    }

    void menuChanged(HWND window) override
    {
        LayerWindow* made = windowOf(window);
        if (!made)
            return;
        if (!window->menu) {
            if (made->menuBar) {
                made->menuBar->menu(nullptr);
                made->menuBar->hide();
            }
            return;
        }
        if (!made->menuBar) {
            Fl_Group* current = Fl_Group::current();
            Fl_Group::current(nullptr);
            made->menuBar = new Fl_Menu_Bar(0, 0, made->w(), kSwellMenuBarHeight);
            styleText(made->menuBar);
            made->menuBar->textfont(FL_HELVETICA);
            made->menuBar->textsize(kTextSize);
            made->menuBar->callback(menuPicked, window);
            made->add(made->menuBar);
            Fl_Group::current(current);
        }
        ItemArray& array = made->menuItems.rebuild();
        appendMenu(array, window->menu);
        terminate(array);
        array.finish();
        made->menuBar->menu(array.items.data());
        made->menuBar->show();
        made->menuBar->redraw();
    }

    void controlChanged(HWND control) override
    {
        if (!control->widget)
            return;
        if (control->kind == ControlKind::combo) {
            auto* choice = static_cast<Fl_Choice*>(control->widget);
            ItemArray& array = comboItems[control].rebuild();
            for (const auto& text : control->items)
                appendItem(array, escapeMenuLabel(text), 0, nullptr);
            terminate(array);
            array.finish();
            choice->menu(control->items.empty() ? nullptr : array.items.data());
            if (control->selection >= 0 && control->selection < static_cast<int>(control->items.size()))
                choice->value(control->selection);
            else
                choice->value(static_cast<const Fl_Menu_Item*>(nullptr));
            choice->redraw();
        } else if (control->kind == ControlKind::checkBox) {
            static_cast<Fl_Check_Button*>(control->widget)->value(control->checked ? 1 : 0);
        }
    }

    void destroyed(HWND window) override
    {
        LayerWindow* made = windowOf(window);
        if (!made)
            return;
        for (auto& control : window->controls) {
            // The arrays go now; the hidden widgets wait for FLTK's deletion.
            if (control->kind == ControlKind::combo && control->widget)
                static_cast<Fl_Choice*>(control->widget)->menu(nullptr);
            comboItems.erase(control.get());
            control->widget = nullptr;
        }
        if (made->menuBar)
            made->menuBar->menu(nullptr);
        made->window = nullptr;
        made->hide();
        // Quit arrives from the menu bar's own callback: FLTK deletes the
        // widgets once it has left them.
        Fl::delete_widget(made);
        window->widget = nullptr;
    }

    bool runModal(HWND dialog) override
    {
        ++mDialogsRunning;
        while (IsWindow(dialog) && !dialog->modalEnded && !SWELL_TerminationRequested())
            Fl::wait();
        --mDialogsRunning;
        return true;
    }

    int messageBox(HWND owner, const std::string& text, const std::string& title) override
    {
        auto box = std::make_unique<MessageWindow>(text, title);
        const RECT area = IsWindow(owner) ? owner->rect : screenWorkArea();
        box->position(area.left + (area.width() - box->w()) / 2, area.top + (area.height() - box->h()) / 2);
        std::optional<CloseBoxesPass> closeBoxes;
        if (mDialogsRunning == 0)
            closeBoxes.emplace();
        box->show();
        while (box->shown() && !SWELL_TerminationRequested())
            Fl::wait();
        box->hide();
        Fl::delete_widget(box.release());
        return IDOK;
    }

    RECT screenWorkArea() override
    {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        Fl::screen_work_area(x, y, w, h);
        return {x, y, x + w, y + h};
    }

private:
    std::map<HWND, ItemArrays> comboItems;
    // Modal dialogs whose loops run now, nested ones included.
    int mDialogsRunning = 0;
};

struct Repeat {
    double seconds;
    std::function<void()> function;
};

void fire(void* data)
{
    auto* repeat = static_cast<Repeat*>(data);
    repeat->function();
    Fl::repeat_timeout(repeat->seconds, fire, data);
}

} // namespace

bool openDisplay()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return false;
    Display* display = XOpenDisplay(name);
    if (!display)
        return false;
    fl_open_display(display);
    return true;
}

void install()
{
    static Backend backend;
    SWELL_SetBackend(&backend);
    CloseBoxesOverFileDialogs::install();
    SWELL_InstallViewOpener([](IGraphics& graphics, HWND window) -> std::unique_ptr<IGraphicsView> {
        LayerWindow* made = windowOf(window);
        return made ? openFltkView(graphics, made->client) : nullptr;
    });
}

void repeat(double seconds, std::function<void()> function)
{
    auto* data = new Repeat{seconds, std::move(function)};
    Fl::add_timeout(seconds, fire, data);
    FileDialogLoop::repeat(seconds, [data] { data->function(); });
}

void waitForEvents(double seconds) { Fl::wait(seconds); }

void flushEvents() { Fl::check(); }

void closeMenusAndFileDialogs()
{
    closeOpenFltkMenu();
    FileDialogLoop::cancel();
}

} // namespace SwellFltk
