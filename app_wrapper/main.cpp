#include "app_main.h"

#include "RunLoop.h"
#include "ZorbVexor.h"

#include <cstdio>

namespace {

// Headless until the program has a window for the editor.
IPlugStandalone* makeZorbVexor() { return MakePlug(gMidiOut, &gState->midiOutputChannel, true); }

} // namespace

int main(int /*argc*/, char** /*argv*/)
{
    // Before any library starts a thread, so that every thread inherits it.
    OsRunLoop::blockTerminationSignals();
    // Each diagnostic line appears at once, also through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    gPlugFactory = makeZorbVexor;
    SWELLAppMain(1, 0, 0);
    SWELLAppMain(2, 0, 0);
    OsRunLoop::runUntilTerminated(AudioWatchdogTick);
    SWELLAppMain(3, 0, 0);
    return 0;
}
