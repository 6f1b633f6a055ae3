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
// connections to the shell went with it. Each watch holds the ports of its
// own side: the playback ports the stream plays into are the output's, the
// capture ports it takes from the input's, a MIDI port the MIDI input's; a
// client that is several devices and loses one side has left as that one.
enum class WatchedDevice { output, input, midiInput };
// Watches the client of that name from now on, none when empty, and each
// port of it on the watch's side that the shell connects to from then on;
// forgets an earlier leave. Server thread.
void WatchJackDevice(WatchedDevice device, const std::string& client);
// The client watched left since it was watched. Any thread.
bool JackDeviceLeft(WatchedDevice device);
// True once for each leave: its line is said once. Main thread.
bool TakeJackDeviceLeftNotice(WatchedDevice device);

// A connection to the MIDI input's port ended since the last call (its
// keyboard left, or was disconnected from it): the notes it holds are to be
// released. Any thread.
bool TakeMidiInputDisconnectedNotice();

// The server has a client of that name, with or without ports (a bridge
// whose interface is unplugged keeps its client). Server thread.
bool JackClientExists(const std::string& name);

// True once after an open of the server thread's failed on a server that
// runs (it did not take the client in time): what a probe made of that
// server's devices says nothing of them. Server thread.
bool TakeJackOpenRefused();

// A MIDI client of the shell that a live server did not take back into its
// graph after its port changed (said once): its port hears nothing until
// the MIDI objects are made anew. Server thread.
bool JackMidiClientOutOfGraph();
// Forgets it, for MIDI objects made anew. Server thread.
void ForgetJackMidiClientOutOfGraph();

// Tests: runs in libjack's thread before a shutdown notice is taken; false
// drops the notice, as when libjack never gives it.
using JackNoticeFilter = bool (*)();
extern std::atomic<JackNoticeFilter> gJackShutdownNoticeFilter;
// Tests: runs on the server thread once one of the shell's clients opened,
// before the library that opened it goes on.
using JackClientOpenedHook = void (*)(const char* name);
extern std::atomic<JackClientOpenedHook> gJackClientOpenedHook;
// Tests: asked on the server thread before one of the shell's clients opens;
// false fails the open as a server does that runs but does not answer in
// time (status JackFailure | JackServerError).
using JackClientOpenFilter = bool (*)(const char* name);
extern std::atomic<JackClientOpenFilter> gJackClientOpenFilter;
// Tests: asked on the server thread before a MIDI client whose port changed
// rejoins the server's graph; false refuses it as a live server may.
using JackRejoinFilter = bool (*)();
extern std::atomic<JackRejoinFilter> gJackRejoinFilter;
