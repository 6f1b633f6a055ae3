#pragma once

// Every JACK client the shell opens on the server thread (the stream's, the
// MIDI objects', the audio library's probes) is held here, so that the loss
// of their server is known whichever way it shows: a shutdown notice from
// any of them, a close that fails, or a held client that no longer reaches
// its server when another is about to open. libjack crashes in a later call
// on a lost client once the process has tried to open another client, even
// an open that fails; so while a lost client is held, no client opens: the
// open fails as on a server that does not run.

#include <atomic>

// A loss was noticed and not yet taken. Any thread.
bool JackServerLossNoticed();
// Forgets the notice; the held clients stay marked lost until closed.
void ForgetJackServerLoss();

// Tests: runs in libjack's thread before a shutdown notice is taken; false
// drops the notice, as when libjack never gives it.
using JackNoticeFilter = bool (*)();
extern std::atomic<JackNoticeFilter> gJackShutdownNoticeFilter;
