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
#include <string>
#include <vector>

// A loss was noticed and not yet taken. Any thread.
bool JackServerLossNoticed();
// Forgets the notice; the held clients stay marked lost until closed.
void ForgetJackServerLoss();
// Closes every client still held, also one the audio library opened and
// never closed (some of its failed opens leave theirs): after a loss none
// may stay, or no client would open again. Closing a lost client is safe
// while no new one has opened. Server thread.
void CloseHeldJackClients();

// Marks the clients open now; CloseJackClientsOpenedSince closes those held
// that opened after the mark: the audio library's failed stream opens leave
// theirs. Server thread.
unsigned long JackClientsMark();
void CloseJackClientsOpenedSince(unsigned long mark);

// The clients at the other end of the connections the server thread made
// since the last call: the device a stream was really connected to.
std::vector<std::string> TakeJackConnectedClients();

// The devices the shell plays on or listens to, each a JACK client known by
// its name, and the ports of it the shell connects to. A client that
// leaves, or only such a port (a bridge client stays while one of its
// interfaces is unplugged), is marked from libjack's notification threads
// (they only mark); the device stays marked when it comes back, since its
// connections to the shell went with it.
enum class WatchedDevice { output, input, midiInput };
// Watches the client of that name from now on, none when empty, and each
// port of it that the shell connects to from then on; forgets an earlier
// leave. Server thread.
void WatchJackDevice(WatchedDevice device, const std::string& client);
// The client watched left since it was watched. Any thread.
bool JackDeviceLeft(WatchedDevice device);
// True once for each leave: its line is said once. Main thread.
bool TakeJackDeviceLeftNotice(WatchedDevice device);

// Tests: runs in libjack's thread before a shutdown notice is taken; false
// drops the notice, as when libjack never gives it.
using JackNoticeFilter = bool (*)();
extern std::atomic<JackNoticeFilter> gJackShutdownNoticeFilter;
// Tests: runs on the server thread once one of the shell's clients opened,
// before the library that opened it goes on.
using JackClientOpenedHook = void (*)(const char* name);
extern std::atomic<JackClientOpenedHook> gJackClientOpenedHook;
