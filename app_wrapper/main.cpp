#include "app_main.h"
#include "app_resource.h"
#include "app_server_calls.h"

#include "FltkHost.h"
#include "RunLoop.h"
#include "Spawn.h"
#include "SwellFltk.h"
#include "ZorbVexor.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

IPlugStandalone* makeZorbVexor() { return MakePlug(gMidiOut, &gState->midiOutputChannel, false); }

// Every tick, also inside dialogs, menus and file dialogs: a termination
// signal becomes a request that ends every modal loop (a menu's or a file
// dialog's, which do not look at the request, are closed as cancelled), the
// stream is watched, ended children are reaped.
void tick()
{
    if (OsRunLoop::pollTerminationSignal() != 0)
        SWELL_RequestTermination();
    if (SWELL_TerminationRequested())
        SwellFltk::closeMenusAndFileDialogs();
    AudioWatchdogTick();
    OsSpawn::reapChildren();
}

constexpr double kTickSeconds = std::chrono::duration<double>(OsRunLoop::kTickInterval).count();

// While the main thread waits for the audio server, the window goes on: its
// ticks take the termination signals, and a quit gives the wait up.
void whileWaitingForServer(std::chrono::milliseconds slice)
{
    SwellFltk::waitForEvents(std::chrono::duration<double>(slice).count());
}

} // namespace

int main(int /*argc*/, char** /*argv*/)
{
    // Before any library starts a thread, so that every thread inherits it.
    OsRunLoop::blockTerminationSignals();
    // Each diagnostic line appears at once, also through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    if (!SwellFltk::openDisplay()) {
        const char* display = std::getenv("DISPLAY");
        std::printf("cannot open display \"%s\": ZorbVexor needs a graphical session\n", display ? display : "");
        return 1;
    }
    RegisterAppResources();
    installFltkHost();
    SwellFltk::install();

    gPlugFactory = makeZorbVexor;
    SwellFltk::repeat(kTickSeconds, tick);
    SetServerWaitPump(whileWaitingForServer, SWELL_TerminationRequested);
    SWELLAppMain(1, 0, 0);
    SWELLAppMain(2, 0, 0);
    while (!SWELL_QuitPosted()) {
        SwellFltk::waitForEvents(kTickSeconds);
        // Here no modal loop runs: a termination request quits as Quit does.
        if (SWELL_TerminationRequested()) {
            if (!gHWND)
                break;
            DestroyWindow(gHWND);
        }
    }
    // Deferred deletions run, so the window is gone from the screen before
    // the stream stops.
    SwellFltk::flushEvents();
    SWELLAppMain(3, 0, 0);
    if (gAudioLeftToServer) {
        std::fflush(stdout);
        std::_Exit(0);
    }
    return 0;
}
