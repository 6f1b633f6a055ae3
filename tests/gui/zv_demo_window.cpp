// The demo editor in a window, for the window tests and for trying the
// window host by hand. Commands arrive one per line on standard input:
//   DUMP <path>    the live surface as a PNG (what the window should show)
//   RENDER <path>  a fresh full render as a PNG
//   TICKS          prints "TICKS <n>" and "MODAL_TICKS <n>" (ticks during the
//                  last menu or dialog), once everything before is on screen
//   QUIT           closes the window and ends the program
// It prints "READY <window id>" once the window is up, then "PARAM <index>
// <value>" for every parameter change, "MENU <text> <index>" for every menu
// choice and "BLIT <x> <y> <w> <h>" for every rectangle copied to the window.
#include "DemoEditor.h"
#include "FltkEditorView.h"
#include "FltkHost.h"
#include "IGraphics.h"
#include "Png.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/x.H>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// How often changes and choices are looked for.
constexpr double kNewsSeconds = 0.01;

// Closes on a close request only: Escape never ends the program.
class DemoWindow : public Fl_Double_Window {
public:
    DemoWindow(int w, int h, const char* title) : Fl_Double_Window(w, h, title)
    {
        callback([](Fl_Widget* widget, void*) {
            if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape)
                return;
            widget->hide();
        });
    }
};

struct Demo {
    demo::DemoPlug* plug = nullptr;
    demo::DemoEditor editor;
    IGraphics* graphics = nullptr;
    FltkEditorView* view = nullptr;
    DemoWindow* window = nullptr;
    std::string input;
    size_t changesPrinted = 0;
    size_t choicesPrinted = 0;
};

void line(const char* format, auto... args)
{
    std::printf(format, args...);
    std::putchar('\n');
    std::fflush(stdout);
}

// The parameter changes and menu choices the editor made since the last call.
void printNews(Demo& demo)
{
    const auto& changes = demo.plug->changes;
    for (; demo.changesPrinted < changes.size(); ++demo.changesPrinted)
        line("PARAM %d %.6f", changes[demo.changesPrinted].paramIdx, changes[demo.changesPrinted].normalized);
    const auto& choices = demo.editor.menu->choices;
    for (; demo.choicesPrinted < choices.size(); ++demo.choicesPrinted)
        line("MENU %s %d", choices[demo.choicesPrinted].text.c_str(), choices[demo.choicesPrinted].index);
}

void pollNews(void* data)
{
    printNews(*static_cast<Demo*>(data));
    Fl::repeat_timeout(kNewsSeconds, pollNews, data);
}

void runCommand(Demo& demo, const std::string& command)
{
    printNews(demo);
    const auto space = command.find(' ');
    const std::string verb = command.substr(0, space);
    const std::string argument = space == std::string::npos ? "" : command.substr(space + 1);
    if (verb == "DUMP") {
        demo.graphics->SavePng(argument);
    } else if (verb == "RENDER") {
        lice::Surface surface(demo.graphics->Width(), demo.graphics->Height());
        demo.graphics->RenderAllTo(surface);
        lice::writePng(surface, argument, false);
    } else if (verb == "TICKS") {
        // Everything drawn so far reaches the X server before the answer.
        Fl::flush();
        XSync(fl_display, False);
        line("TICKS %ld", demo.view->ticks());
        line("MODAL_TICKS %ld", demo.view->platform().lastModalTicks());
    } else if (verb == "QUIT") {
        demo.window->hide();
    } else if (!verb.empty()) {
        line("UNKNOWN %s", verb.c_str());
    }
}

void onInput(int fd, void* data)
{
    auto& demo = *static_cast<Demo*>(data);
    char buffer[1024];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {
        // The controlling side went away: end as on QUIT.
        Fl::remove_fd(fd);
        demo.window->hide();
        return;
    }
    demo.input.append(buffer, static_cast<size_t>(n));
    for (auto end = demo.input.find('\n'); end != std::string::npos; end = demo.input.find('\n')) {
        const std::string command = demo.input.substr(0, end);
        demo.input.erase(0, end + 1);
        runCommand(demo, command);
    }
}

// READY once the window is mapped and the first tick has drawn the editor.
void checkReady(void* data)
{
    auto& demo = *static_cast<Demo*>(data);
    if (demo.window->shown() && demo.window->visible() && demo.view->ticks() > 0) {
        Fl::flush();
        XSync(fl_display, False);
        line("READY %lu", static_cast<unsigned long>(fl_xid(demo.window)));
        return;
    }
    Fl::repeat_timeout(0.02, checkReady, data);
}

} // namespace

int main()
{
    installFltkHost();
    Demo demo;
    auto plug = std::make_unique<demo::DemoPlug>();
    demo.plug = plug.get();
    demo.editor = demo::buildDemoEditor(*plug);
    demo.graphics = demo.editor.graphics;
    demo.graphics->EnableTooltips(true);

    DemoWindow window(demo.graphics->Width(), demo.graphics->Height(), "ZorbVexor Demo");
    window.end();
    demo.window = &window;
    if (!demo.graphics->OpenWindow(&window)) {
        std::fprintf(stderr, "zv_demo_window: the editor's view could not open\n");
        return 1;
    }
    demo.view = fltkViewOf(*demo.graphics);
    demo.view->onCopy = [](int x, int y, int w, int h) { line("BLIT %d %d %d %d", x, y, w, h); };

    window.show();
    Fl::add_fd(STDIN_FILENO, FL_READ, onInput, &demo);
    Fl::add_timeout(0.02, checkReady, &demo);
    Fl::add_timeout(kNewsSeconds, pollNews, &demo);
    Fl::run();

    printNews(demo);
    Fl::remove_fd(STDIN_FILENO);
    Fl::remove_timeout(checkReady, &demo);
    Fl::remove_timeout(pollNews, &demo);
    demo.graphics->CloseWindow();
    plug.reset();
    Fl::do_widget_deletion();
    return 0;
}
