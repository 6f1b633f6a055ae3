// The audio and MIDI libraries' calls that wait for the audio server's
// answer, marked while they wait (AudioServerRequest), so that a step is late
// only when the server leaves one unanswered, never because the program's
// own work is slow. The program's definitions are the ones the libraries'
// calls reach; each hands the call on to the server library's own. The JACK
// calls that the shell's client bookkeeping wraps are marked there.
// ALSA has no server: none of its calls is marked.

#include "app_server_calls.h"

#include <jack/jack.h>
#include <pulse/mainloop.h>
#include <pulse/simple.h>

#include <dlfcn.h>

namespace {

template <class Function>
Function* nextDefinition(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

} // namespace

// The audio library stops and closes its JACK streams with it, and the
// MIDI ports leave the graph with it while they change.
extern "C" int jack_deactivate(jack_client_t* client)
{
    using Deactivate = int(jack_client_t*);
    static Deactivate* const deactivate = nextDefinition<Deactivate>("jack_deactivate");
    const AudioServerRequest request;
    return deactivate(client);
}

extern "C" int jack_port_rename(jack_client_t* client, jack_port_t* port, const char* portName)
{
    using Rename = int(jack_client_t*, jack_port_t*, const char*);
    static Rename* const rename = nextDefinition<Rename>("jack_port_rename");
    const AudioServerRequest request;
    return rename(client, port, portName);
}

// The audio library's pulse streams: the open connects and waits for the
// stream to be ready, the drain and the flush for the server to do them.
extern "C" pa_simple* pa_simple_new(const char* server, const char* name, pa_stream_direction_t direction,
                                    const char* device, const char* streamName, const pa_sample_spec* spec,
                                    const pa_channel_map* map, const pa_buffer_attr* attributes, int* error)
{
    using New = pa_simple*(const char*, const char*, pa_stream_direction_t, const char*, const char*,
                           const pa_sample_spec*, const pa_channel_map*, const pa_buffer_attr*, int*);
    static New* const open = nextDefinition<New>("pa_simple_new");
    const AudioServerRequest request;
    return open(server, name, direction, device, streamName, spec, map, attributes, error);
}

extern "C" int pa_simple_drain(pa_simple* stream, int* error)
{
    using Drain = int(pa_simple*, int*);
    static Drain* const drain = nextDefinition<Drain>("pa_simple_drain");
    const AudioServerRequest request;
    return drain(stream, error);
}

extern "C" int pa_simple_flush(pa_simple* stream, int* error)
{
    using Flush = int(pa_simple*, int*);
    static Flush* const flush = nextDefinition<Flush>("pa_simple_flush");
    const AudioServerRequest request;
    return flush(stream, error);
}

// The audio library lists the pulse devices by running a main loop until
// the server has answered its questions.
extern "C" int pa_mainloop_run(pa_mainloop* loop, int* result)
{
    using Run = int(pa_mainloop*, int*);
    static Run* const runLoop = nextDefinition<Run>("pa_mainloop_run");
    const AudioServerRequest request;
    return runLoop(loop, result);
}
