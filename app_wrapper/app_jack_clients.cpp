#include "app_jack_clients.h"

#include "app_server_calls.h"

#include <jack/jack.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>
#include <mutex>
#include <vector>

std::atomic<JackNoticeFilter> gJackShutdownNoticeFilter{nullptr};

namespace {

std::mutex gHeldMutex;
std::vector<jack_client_t*> gHeld;
// Every held client is lost: set from libjack's notification threads, which
// libjack cancels asynchronously when a client closes, so it is an atomic
// and never a lock, which a cancel could leave taken for good.
std::atomic<bool> gHeldLost{false};
std::atomic<bool> gLossNoticed{false};

void markAllLost()
{
    gHeldLost.store(true);
    gLossNoticed.store(true);
}

// A shutdown callback runs like a signal handler: it only marks.
void shutdownNotice(jack_status_t /*code*/, const char* /*reason*/, void* /*arg*/)
{
    const JackNoticeFilter filter = gJackShutdownNoticeFilter.load();
    if (filter && !filter())
        return;
    markAllLost();
}

// Asks the server something through a held client: on a lost server the
// request fails at once, on a paused one it waits (the server thread may).
bool reachesItsServer(jack_client_t* client)
{
    char* uuid = jack_get_uuid_for_client_name(client, jack_get_client_name(client));
    if (!uuid)
        return false;
    jack_free(uuid);
    return true;
}

// No lost client is held: a new client may open.
bool mayOpen()
{
    jack_client_t* probe = nullptr;
    {
        std::lock_guard lock(gHeldMutex);
        if (gHeld.empty())
            return true;
        if (gHeldLost.load())
            return false;
        probe = gHeld.front();
    }
    if (!reachesItsServer(probe)) {
        markAllLost();
        return false;
    }
    return true;
}

template <class Function>
Function* libjack(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

} // namespace

bool JackServerLossNoticed() { return gLossNoticed.load(); }

void ForgetJackServerLoss() { gLossNoticed.store(false); }

void CloseHeldJackClients()
{
    std::vector<jack_client_t*> held;
    {
        std::lock_guard lock(gHeldMutex);
        held = gHeld;
    }
    // Through the wrapper, which lets each go; its failed close marks
    // nothing new, the server being known lost.
    for (jack_client_t* client : held)
        jack_client_close(client);
}

// The program's definitions are the ones the audio and MIDI libraries' calls
// reach; they hand each call on to libjack's own.
extern "C" jack_client_t* jack_client_open(const char* clientName, jack_options_t options, jack_status_t* status,
                                           ...)
{
    using Open = jack_client_t*(const char*, jack_options_t, jack_status_t*, ...);
    static Open* const open = libjack<Open>("jack_client_open");
    const char* serverName = nullptr;
    if (options & JackServerName) {
        va_list arguments;
        va_start(arguments, status);
        serverName = va_arg(arguments, const char*);
        va_end(arguments);
    }
    jack_status_t ignored;
    if (!status)
        status = &ignored;
    const auto openClient = [&] {
        return serverName ? open(clientName, options, status, serverName) : open(clientName, options, status);
    };
    // Other threads' clients (a test's own) are not the shell's.
    if (!OnServerThread())
        return openClient();
    if (!mayOpen()) {
        *status = static_cast<jack_status_t>(JackFailure | JackServerFailed);
        return nullptr;
    }
    jack_client_t* client = openClient();
    if (!client)
        return nullptr;
    jack_on_info_shutdown(client, shutdownNotice, nullptr);
    std::lock_guard lock(gHeldMutex);
    // A failed close of the last held client may have marked the loss.
    if (gHeld.empty())
        gHeldLost.store(false);
    gHeld.push_back(client);
    return client;
}

extern "C" int jack_client_close(jack_client_t* client)
{
    using Close = int(jack_client_t*);
    static Close* const close = libjack<Close>("jack_client_close");
    bool held = false;
    {
        std::lock_guard lock(gHeldMutex);
        held = std::erase(gHeld, client) > 0;
        // The last lost client gone: the next one opens on a server that runs.
        if (gHeld.empty())
            gHeldLost.store(false);
    }
    const int result = close(client);
    // Closing stops the client's notifications: a server that died
    // meanwhile is told by the failed close alone.
    if (held && result != 0)
        markAllLost();
    return result;
}

// The audio library registers this for its stream's client, with a callback
// that starts a thread of its own to close the stream, unjoined and
// unsynchronised with the program's use of the same stream. That thread's
// jack_deactivate and jack_client_close cancel libjack's threads
// asynchronously, the notification thread among them while it still writes
// the library's message to std::cerr ("terminate called without an active
// exception"). Here the notice only marks the loss, as libjack asks of a
// shutdown callback, and the server thread ends the stream.
extern "C" void jack_on_shutdown(jack_client_t* client, JackShutdownCallback /*callback*/, void* /*arg*/)
{
    jack_on_info_shutdown(client, shutdownNotice, nullptr);
}
