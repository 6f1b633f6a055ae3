#include "app_jack_clients.h"

#include "app_server_calls.h"

#include <jack/jack.h>

#include <dlfcn.h>

#include <array>
#include <functional>
#include <string_view>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

std::atomic<JackNoticeFilter> gJackShutdownNoticeFilter{nullptr};
std::atomic<JackClientOpenedHook> gJackClientOpenedHook{nullptr};
std::atomic<JackClientOpenFilter> gJackClientOpenFilter{nullptr};
std::atomic<JackRejoinFilter> gJackRejoinFilter{nullptr};

namespace {

std::mutex gHeldMutex;
std::vector<jack_client_t*> gHeld;
// Clients opened so far: the mark of each held one, in gHeld's order.
std::vector<unsigned long> gHeldMarks;
// Held clients activated through the shell (a deactivation by the audio
// library is not seen: its stream's client registers no port after it).
std::vector<jack_client_t*> gActive;
unsigned long gOpened = 0;
// The other ends of the connections the shell's clients made, by client.
std::vector<std::string> gConnected;
// Every held client is lost: set from libjack's notification threads, which
// libjack cancels asynchronously when a client closes, so it is an atomic
// and never a lock, which a cancel could leave taken for good.
std::atomic<bool> gHeldLost{false};
std::atomic<bool> gLossNoticed{false};
// Marked from libjack's notification threads when a connection of the MIDI
// input's port ends.
std::atomic<bool> gMidiInputDisconnected{false};
// A MIDI client stays out of a live server's graph. Server thread.
bool gMidiOutOfGraph = false;
// An open failed on a server that runs. Server thread.
bool gOpenRefused = false;

// A watched device by the hashes of its client's name and of the ports the
// shell connected to, so that the notification threads compare without a
// lock or an allocation. A bridge client that carries several devices stays
// while one of them is unplugged: only its ports go. A hash shared by
// another name at worst restarts a stream that did not need it.
constexpr std::size_t kWatchedPorts = 8;
struct Watch {
    std::atomic<bool> active{false};
    std::atomic<std::size_t> nameHash{0};
    // 0: an empty slot.
    std::array<std::atomic<std::size_t>, kWatchedPorts> portHashes{};
    std::atomic<bool> left{false};
    std::atomic<bool> unsaid{false};
};
std::array<Watch, 3> gWatches;

Watch& watchOf(WatchedDevice device) { return gWatches[static_cast<std::size_t>(device)]; }

std::size_t nameHash(std::string_view name) { return std::hash<std::string_view>{}(name) | 1u; }

// Every client of the shell's is told, each from its own thread: only the
// first tells that it left, so that it is said once.
void markLeft(Watch& watch)
{
    if (!watch.left.exchange(true))
        watch.unsaid.store(true);
}

void clientRegistration(const char* name, int registered, void* /*arg*/)
{
    if (registered || !name)
        return;
    const std::size_t hash = nameHash(name);
    for (Watch& watch : gWatches)
        if (watch.active.load() && watch.nameHash.load() == hash)
            markLeft(watch);
}

// The entry of a port that went keeps its name until the slot is taken again.
void portRegistration(jack_port_id_t id, int registered, void* arg)
{
    if (registered)
        return;
    jack_port_t* port = jack_port_by_id(static_cast<jack_client_t*>(arg), id);
    const char* name = port ? jack_port_name(port) : nullptr;
    if (!name)
        return;
    const std::size_t hash = nameHash(name);
    for (Watch& watch : gWatches)
        if (watch.active.load() && std::ranges::any_of(watch.portHashes, [hash](const auto& port) {
                return port.load() == hash;
            }))
            markLeft(watch);
}

// A connection the shell made to a port of the device watched on that side:
// the port is watched from now on. Server thread.
void watchConnectedPort(WatchedDevice side, const std::string& client, const char* port)
{
    Watch& watch = watchOf(side);
    if (!watch.active.load() || watch.nameHash.load() != nameHash(client))
        return;
    const std::size_t hash = nameHash(port);
    for (auto& slot : watch.portHashes) {
        std::size_t empty = 0;
        if (slot.load() == hash || slot.compare_exchange_strong(empty, hash))
            break;
    }
}

bool isMidiPort(const jack_port_t* port)
{
    const char* type = port ? jack_port_type(port) : nullptr;
    return type && std::strcmp(type, JACK_DEFAULT_MIDI_TYPE) == 0;
}

// Only the MIDI input's client owns a MIDI input port: a connection of it
// that ends takes its peer's held keys with it.
void portConnect(jack_port_id_t a, jack_port_id_t b, int connected, void* arg)
{
    if (connected)
        return;
    auto* client = static_cast<jack_client_t*>(arg);
    for (const jack_port_id_t id : {a, b}) {
        const jack_port_t* port = jack_port_by_id(client, id);
        if (port && jack_port_is_mine(client, port) && (jack_port_flags(port) & JackPortIsInput) && isMidiPort(port))
            gMidiInputDisconnected.store(true);
    }
}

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
    const AudioServerRequest request;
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

// Under gHeldMutex.
bool forget(jack_client_t* client)
{
    const auto found = std::ranges::find(gHeld, client);
    if (found == gHeld.end())
        return false;
    gHeldMarks.erase(gHeldMarks.begin() + (found - gHeld.begin()));
    gHeld.erase(found);
    std::erase(gActive, client);
    return true;
}

// The client of a port's full name: the text before its first colon, as the
// audio library names its devices.
std::string clientOf(const char* port)
{
    const char* colon = std::strchr(port, ':');
    return colon ? std::string(port, colon) : std::string(port);
}

// The names of the shell's own clients: never a device.
std::vector<std::string> heldNames()
{
    std::lock_guard lock(gHeldMutex);
    std::vector<std::string> names;
    for (jack_client_t* client : gHeld)
        names.emplace_back(jack_get_client_name(client));
    return names;
}

} // namespace

bool JackServerLossNoticed() { return gLossNoticed.load(); }

void WatchJackDevice(WatchedDevice device, const std::string& client)
{
    Watch& watch = watchOf(device);
    watch.active.store(false);
    for (auto& port : watch.portHashes)
        port.store(0);
    watch.left.store(false);
    watch.unsaid.store(false);
    if (client.empty())
        return;
    watch.nameHash.store(nameHash(client));
    watch.active.store(true);
}

bool JackDeviceLeft(WatchedDevice device) { return watchOf(device).active.load() && watchOf(device).left.load(); }

bool TakeJackDeviceLeftNotice(WatchedDevice device)
{
    Watch& watch = watchOf(device);
    return watch.active.load() && watch.unsaid.exchange(false);
}

void ForgetJackServerLoss() { gLossNoticed.store(false); }

bool TakeJackOpenRefused() { return std::exchange(gOpenRefused, false); }

bool JackClientExists(const std::string& name)
{
    jack_client_t* asking = nullptr;
    {
        std::lock_guard lock(gHeldMutex);
        if (!gHeld.empty() && !gHeldLost.load())
            asking = gHeld.front();
    }
    // Without a client of the shell's, one only for the question.
    jack_status_t status{};
    jack_client_t* own = asking ? nullptr : jack_client_open("ZorbVexor Probe", JackNoStartServer, &status);
    if (!asking && !own)
        return false;
    bool exists = false;
    {
        const AudioServerRequest request;
        char* uuid = jack_get_uuid_for_client_name(asking ? asking : own, name.c_str());
        exists = uuid != nullptr;
        jack_free(uuid);
    }
    if (own)
        jack_client_close(own);
    return exists;
}

bool TakeMidiInputDisconnectedNotice() { return gMidiInputDisconnected.exchange(false); }

bool JackMidiClientOutOfGraph() { return gMidiOutOfGraph; }

void ForgetJackMidiClientOutOfGraph() { gMidiOutOfGraph = false; }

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

unsigned long JackClientsMark()
{
    std::lock_guard lock(gHeldMutex);
    return gOpened;
}

void CloseJackClientsOpenedSince(unsigned long mark)
{
    std::vector<jack_client_t*> left;
    {
        std::lock_guard lock(gHeldMutex);
        for (std::size_t i = 0; i < gHeld.size(); ++i)
            if (gHeldMarks[i] > mark)
                left.push_back(gHeld[i]);
    }
    for (jack_client_t* client : left)
        jack_client_close(client);
}

std::vector<std::string> TakeJackConnectedClients()
{
    std::lock_guard lock(gHeldMutex);
    return std::exchange(gConnected, {});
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
    jack_client_t* client = nullptr;
    if (const JackClientOpenFilter filter = gJackClientOpenFilter.load(); filter && !filter(clientName)) {
        *status = static_cast<jack_status_t>(JackFailure | JackServerError);
    } else {
        const AudioServerRequest request;
        client = openClient();
    }
    if (!client) {
        // Only JackServerFailed says that no server runs.
        if (!(*status & JackServerFailed))
            gOpenRefused = true;
        return nullptr;
    }
    jack_on_info_shutdown(client, shutdownNotice, nullptr);
    std::unique_lock lock(gHeldMutex);
    // A failed close of the last held client may have marked the loss.
    if (gHeld.empty())
        gHeldLost.store(false);
    gHeld.push_back(client);
    gHeldMarks.push_back(++gOpened);
    lock.unlock();
    if (const JackClientOpenedHook hook = gJackClientOpenedHook.load())
        hook(jack_get_client_name(client));
    return client;
}

extern "C" int jack_client_close(jack_client_t* client)
{
    using Close = int(jack_client_t*);
    static Close* const close = libjack<Close>("jack_client_close");
    bool held = false;
    {
        std::lock_guard lock(gHeldMutex);
        held = forget(client);
        // The last lost client gone: the next one opens on a server that runs.
        if (gHeld.empty())
            gHeldLost.store(false);
    }
    int result = 0;
    {
        const AudioServerRequest request;
        result = close(client);
    }
    // Closing stops the client's notifications: a server that died
    // meanwhile is told by the failed close alone.
    if (held && result != 0)
        markAllLost();
    return result;
}

// The stream's and the MIDI objects' clients activate through here: each
// then tells of devices and ports that leave, which callbacks must be set
// for before its client is active.
extern "C" int jack_activate(jack_client_t* client)
{
    using Activate = int(jack_client_t*);
    static Activate* const activate = libjack<Activate>("jack_activate");
    if (!OnServerThread())
        return activate(client);
    jack_set_client_registration_callback(client, clientRegistration, nullptr);
    jack_set_port_registration_callback(client, portRegistration, client);
    jack_set_port_connect_callback(client, portConnect, client);
    int result = 0;
    {
        const AudioServerRequest request;
        result = activate(client);
    }
    if (result == 0) {
        std::lock_guard lock(gHeldMutex);
        if (std::ranges::find(gHeld, client) != gHeld.end() && std::ranges::find(gActive, client) == gActive.end())
            gActive.push_back(client);
    }
    return result;
}

namespace {

// libjack walks a client's list of its own ports, unlocked, in the client's
// notification thread whenever the server asks for its latencies, and
// registering or unregistering a port changes that list at once: a graph
// change elsewhere while a MIDI port opened or closed crashed the program.
// A client out of the graph is asked nothing, so its ports change while it
// is. Only the MIDI library changes the ports of an active client of the
// shell's (the audio library registers its stream's before activating), and
// its clients hold that one port alone, so no connection of another goes
// with it.
//
// A lost server has no graph to leave or rejoin: its clients' ports are only
// let go. A live server that refuses the client back is said, and the MIDI
// objects are made anew by the next Apply or OK.
template <class Change>
int withClientOutOfGraph(jack_client_t* client, Change change)
{
    bool active = false;
    if (OnServerThread()) {
        std::lock_guard lock(gHeldMutex);
        active = std::ranges::find(gActive, client) != gActive.end();
    }
    if (!active || gHeldLost.load() || gLossNoticed.load())
        return change();
    jack_deactivate(client);
    const int result = change();
    const JackRejoinFilter refuse = gJackRejoinFilter.load();
    const int error = refuse && !refuse() ? -1 : jack_activate(client);
    if (error == 0)
        return result;
    {
        std::lock_guard lock(gHeldMutex);
        std::erase(gActive, client);
    }
    if (gHeldLost.load() || gLossNoticed.load())
        return result;
    if (!reachesItsServer(client)) {
        markAllLost();
        return result;
    }
    gMidiOutOfGraph = true;
    std::printf("MIDI: the JACK client \"%s\" could not rejoin the server's graph (error %d); its port is "
                "not connected until Apply or OK\n",
                jack_get_client_name(client), error);
    return result;
}

} // namespace

extern "C" int jack_port_unregister(jack_client_t* client, jack_port_t* port)
{
    using Unregister = int(jack_client_t*, jack_port_t*);
    static Unregister* const unregister = libjack<Unregister>("jack_port_unregister");
    const AudioServerRequest request;
    return withClientOutOfGraph(client, [&] { return unregister(client, port); });
}

extern "C" jack_port_t* jack_port_register(jack_client_t* client, const char* portName, const char* portType,
                                           unsigned long flags, unsigned long bufferSize)
{
    using Register = jack_port_t*(jack_client_t*, const char*, const char*, unsigned long, unsigned long);
    static Register* const registerPort = libjack<Register>("jack_port_register");
    const AudioServerRequest request;
    jack_port_t* port = nullptr;
    withClientOutOfGraph(client, [&] {
        port = registerPort(client, portName, portType, flags, bufferSize);
        return 0;
    });
    return port;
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

// The audio library lists its devices by the clients of the audio ports, and
// opens a device by its place in that list; the shell's own clients (the
// stream's among them, while it is open) are left out, so that places hold
// whether a stream is open or not. A name asked for is taken as a client's
// whole name, not as a pattern that other clients' names may also match.
extern "C" const char** jack_get_ports(jack_client_t* client, const char* portNamePattern,
                                       const char* typeNamePattern, unsigned long flags)
{
    using GetPorts = const char**(jack_client_t*, const char*, const char*, unsigned long);
    static GetPorts* const getPorts = libjack<GetPorts>("jack_get_ports");
    const bool audio = !typeNamePattern || std::strcmp(typeNamePattern, JACK_DEFAULT_AUDIO_TYPE) == 0;
    if (!OnServerThread() || !audio)
        return getPorts(client, portNamePattern, typeNamePattern, flags);
    const char** ports = getPorts(client, nullptr, typeNamePattern, flags);
    if (!ports)
        return nullptr;
    const std::vector<std::string> own = heldNames();
    // The names point into the server's memory; only the array is the caller's.
    std::size_t kept = 0;
    for (std::size_t i = 0; ports[i]; ++i) {
        const std::string name = clientOf(ports[i]);
        const bool wanted = portNamePattern ? name == portNamePattern : std::ranges::count(own, name) == 0;
        if (wanted)
            ports[kept++] = ports[i];
    }
    ports[kept] = nullptr;
    if (kept == 0) {
        jack_free(ports);
        return nullptr;
    }
    // The server lists ports by their slots, so clients that registered
    // theirs at the same time come interleaved, and the library, which
    // counts a device at each change of client, would list each twice: each
    // client's ports together, in the order the clients first appear.
    std::vector<std::string> clients;
    std::vector<std::size_t> order(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        const std::string name = clientOf(ports[i]);
        const auto found = std::ranges::find(clients, name);
        order[i] = static_cast<std::size_t>(found - clients.begin());
        if (found == clients.end())
            clients.push_back(name);
    }
    std::vector<std::size_t> places(kept);
    for (std::size_t i = 0; i < kept; ++i)
        places[i] = i;
    std::ranges::stable_sort(places, {}, [&](std::size_t i) { return order[i]; });
    const std::vector<const char*> listed(ports, ports + kept);
    for (std::size_t i = 0; i < kept; ++i)
        ports[i] = listed[places[i]];
    return ports;
}

extern "C" int jack_connect(jack_client_t* client, const char* sourcePort, const char* destinationPort)
{
    using Connect = int(jack_client_t*, const char*, const char*);
    static Connect* const connect = libjack<Connect>("jack_connect");
    int result = 0;
    {
        const AudioServerRequest request;
        result = connect(client, sourcePort, destinationPort);
    }
    if (result == 0 && OnServerThread()) {
        const std::string ownName = jack_get_client_name(client);
        const bool fromDevice = clientOf(sourcePort) != ownName;
        const char* other = fromDevice ? sourcePort : destinationPort;
        const std::string device = clientOf(other);
        const WatchedDevice side = isMidiPort(jack_port_by_name(client, other)) ? WatchedDevice::midiInput
                                   : fromDevice                                 ? WatchedDevice::input
                                                                                : WatchedDevice::output;
        watchConnectedPort(side, device, other);
        std::lock_guard lock(gHeldMutex);
        gConnected.push_back(device);
    }
    return result;
}
