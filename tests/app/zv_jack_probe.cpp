// The tests' own JACK clients, in a process of their own (JackProbe.h starts
// it). libjack cancels a client's notification thread when the client
// closes, and a thread cancelled while it takes the notice of another client
// keeps libjack's process-wide lock for good: every later open or close in
// that process waits for ever. So no client here is ever closed: every mode
// ends with _exit inside the scope that holds its clients, or is killed, and
// the server drops the clients of a process that has gone. An active client
// leaves the graph first (jack_deactivate), so that no cycle waits for it
// meanwhile.
//
//   zv_jack_probe wait <ms> <condition>...  exit 0 once every condition holds
//       listed:<port>                the server lists the port
//       unlisted:<port>              the server does not list the port
//       client:<name>                the server has a client of that name
//       connected:<n>:<port>         the port has more than n connections
//       connections:<n>:<port>       the port is listed with n connections
//   zv_jack_probe count <port>      prints the port's connections, -1 if none
//   zv_jack_probe notes <ms>        exit 0 once a note into the program's
//                                   virtual input sounds at its first output
//   zv_jack_probe hold-inputs <stem>          a client with two audio inputs
//   zv_jack_probe hold-outputs <stem>         a client with two audio outputs
//   zv_jack_probe hold-inputs-interleaved <stem>  two clients with two audio
//       inputs each, registered in turns (their names, separated by a blank)
//   zv_jack_probe hold-midi-output <stem> <port>  a client with a MIDI output
//   zv_jack_probe hold-midi-input <stem> <port>  a client with a MIDI input (a
//       synthesizer the program's MIDI output may play)
//   zv_jack_probe hold-key <stem> <port> [<input>]  the same, whose key 36 goes
//       down (note-on, velocity 127) from the first cycle its port is
//       connected (sent again for a while) and stays down; with an input
//       port named, it connects itself to it
//       print the client's or the port's name, then hold it until SIGTERM;
//       a stem "=NAME" is the client's exact name (a device that comes back)
//   zv_jack_probe replug-audio <stem> [capture]  a client with two audio
//       inputs and two audio outputs (an interface behind a bridge); with
//       "capture", only its two outputs (the capture side) leave and come back
//   zv_jack_probe replug-midi-output <stem> <port>  a client with a MIDI output
//   zv_jack_probe replug-key <stem> <port>  the same, holding key 36 down as
//       hold-key does
//       as hold-*, and the client stays open while SIGUSR1 unregisters its
//       ports ("unplugged N" once they are gone) and SIGUSR2 registers them
//       again under the same names ("plugged N" once they are back)
//   zv_jack_probe connect <from> <to>     connects two ports, exit 0 once made
//   zv_jack_probe disconnect <from> <to>  disconnects them, exit 0 once done
//   zv_jack_probe level <ms> <port> <condition>  records the audio output
//       port and exits 0 once the condition holds of what it recorded since
//       its connection (peaks of 100 ms windows):
//       loud              a window reaches kLoud
//       quiet             the last 1.5 s stays below kQuiet
//       stays-loud:<ms>   every window of the first <ms> of it reaches kLoud
//                         (exit 1 at once at one that does not)
//   zv_jack_probe watch (<kind> <name> <target>)...
//       prints "<steady clock ns> <name>" when each watched thing ends, and
//       "ready" after the first look at them all; runs until killed. Kinds:
//       window <id>, port-gone <port>, port-unconnected <port>, process <pid>
//
// Exit codes: 0 done, 1 not within the time (<ms>, the probe's own ceiling,
// counted from its start; it then says on standard error what was missing),
// 2 no server or bad arguments.

#include "JackFixtures.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDone = 0;
constexpr int kLate = 1;
constexpr int kUnusable = 2;

constexpr char kProgramVirtualInput[] = "RtMidi Input Client:To ZorbVexor";
constexpr char kProgramOutput[] = "RtApiJack:outport 0";
constexpr double kProgramSilence = 2.5e-5;

// The key a held-key client holds down.
constexpr unsigned char kHeldKey = 36;
// Levels of the program's output (a quarter of the synthesizer's): a held
// note of a sustained program peaks near 0.14; a released one falls below
// kQuiet within a tenth of a second, though a tail of its effects lasts.
constexpr float kLoud = 0.07f;
constexpr float kQuiet = 0.02f;
constexpr double kLevelWindowSeconds = 0.1;
constexpr double kQuietSeconds = 1.5;

[[noreturn]] void finish(int code)
{
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(code);
}

void say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::chrono::milliseconds millis(const char* text) { return std::chrono::milliseconds(std::atol(text)); }

int connections(const JackTest::Client& client, const std::string& port)
{
    const jack_port_t* handle = jack_port_by_name(client.get(), port.c_str());
    return handle ? jack_port_connected(handle) : -1;
}

// The text after the prefix, when the text starts with it.
std::optional<std::string> after(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0 ? std::optional<std::string>(text.substr(prefix.size())) : std::nullopt;
}

[[noreturn]] void wait(std::chrono::milliseconds ceiling, const std::vector<std::string>& conditions)
{
    std::vector<std::function<bool(const JackTest::Client&)>> checks;
    for (const std::string& condition : conditions) {
        const auto listed = after(condition, "listed:");
        const auto unlisted = after(condition, "unlisted:");
        const auto connected = after(condition, "connected:");
        const auto exactly = after(condition, "connections:");
        const auto counted = connected ? connected : exactly;
        const std::size_t colon = counted ? counted->find(':') : std::string::npos;
        const auto client = after(condition, "client:");
        if (listed) {
            checks.push_back([port = *listed](const JackTest::Client& c) { return c.portExists(port); });
        } else if (unlisted) {
            checks.push_back([port = *unlisted](const JackTest::Client& c) { return !c.portExists(port); });
        } else if (client) {
            checks.push_back([name = *client](const JackTest::Client& c) {
                char* uuid = jack_get_uuid_for_client_name(c.get(), name.c_str());
                const bool found = uuid != nullptr;
                jack_free(uuid);
                return found;
            });
        } else if (colon != std::string::npos) {
            const int count = std::atoi(counted->substr(0, colon).c_str());
            const bool more = connected.has_value();
            checks.push_back([port = counted->substr(colon + 1), count, more](const JackTest::Client& c) {
                const int now = connections(c, port);
                return more ? now > count : now == count;
            });
        } else {
            std::fprintf(stderr, "unknown condition \"%s\"\n", condition.c_str());
            finish(kUnusable);
        }
    }
    const JackTest::Client client;
    if (!client.ok()) {
        std::fprintf(stderr, "no JACK server\n");
        finish(kUnusable);
    }
    const auto all = [&] {
        return std::all_of(checks.begin(), checks.end(), [&](const auto& check) { return check(client); });
    };
    if (JackTest::waitFor(all, ceiling))
        finish(kDone);
    std::string missing;
    for (std::size_t i = 0; i < checks.size(); ++i)
        if (!checks[i](client))
            missing += " \"" + conditions[i] + "\"";
    std::fprintf(stderr, "not within %lld ms:%s\n", static_cast<long long>(ceiling.count()), missing.c_str());
    finish(kLate);
}

[[noreturn]] void notes(std::chrono::milliseconds ceiling)
{
    const auto end = Clock::now() + ceiling;
    const auto left = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()); };
    JackTest::Recorder recorder(2.0 * std::chrono::duration<double>(ceiling).count());
    JackTest::Client client;
    JackTest::MidiSource sender("zv-notes");
    if (!recorder.ok() || !client.ok() || !sender.ok())
        finish(kUnusable);
    if (!JackTest::waitFor([&] { return client.portExists(kProgramVirtualInput); }, left()) ||
        !sender.connectTo(kProgramVirtualInput)) {
        std::fprintf(stderr, "no port \"%s\"\n", kProgramVirtualInput);
        finish(kLate);
    }
    if (jack_connect(client.get(), kProgramOutput, (recorder.name() + ":in_1").c_str()) != 0) {
        std::fprintf(stderr, "no connection from \"%s\"\n", kProgramOutput);
        finish(kLate);
    }
    const auto sounds = [&] {
        const auto samples = recorder.channel(0);
        return std::any_of(samples.begin(), samples.end(), [](float x) { return std::fabs(x) > kProgramSilence; });
    };
    // The first buffers of a new stream are silent, and a short note may
    // fall into them: one note after another until one sounds.
    while (!sounds()) {
        if (Clock::now() > end) {
            std::fprintf(stderr, "silence after %d messages\n", sender.sent());
            finish(kLate);
        }
        sender.send({0x90, 36, 127});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sender.send({0x80, 36, 0});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Out of the graph before the process ends: the sender feeds the
    // program, which would otherwise wait for it until the server has
    // dropped it.
    jack_deactivate(sender.get());
    jack_deactivate(recorder.get());
    finish(kDone);
}

// Blocked from the start in every thread, libjack's too, which start with
// the mask of the thread that opens the client: holdUntilTerminated takes it.
sigset_t terminationSignal()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    return set;
}

// Until SIGTERM; then the client leaves the server's graph before the
// process ends, so that a synchronous server does not wait a cycle for it.
[[noreturn]] void holdUntilTerminated(const std::vector<jack_client_t*>& clients)
{
    const sigset_t set = terminationSignal();
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
    for (jack_client_t* client : clients)
        jack_deactivate(client);
    finish(kDone);
}

// A held client runs every cycle: libjack gives a client without a process
// callback no thread for the cycles, and a synchronous server then waits for
// it in each one.
int ignoreCycle(jack_nframes_t, void*) { return 0; }

int silenceMidi(jack_nframes_t frames, void* port)
{
    jack_midi_clear_buffer(jack_port_get_buffer(static_cast<jack_port_t*>(port), frames));
    return 0;
}

// Ports of one direction only: input ports make a device the audio library
// lists with output channels alone, output ports one with input channels.
// Ports of one direction only: input ports make a device the audio library
// lists with output channels alone, output ports one with input channels.
// Several clients register their ports in turns, so that the server lists
// them interleaved, as it does for clients that start together.
// A client under a name of its own, or the exact name of a "=NAME" stem.
jack_client_t* openHeld(const std::string& stem)
{
    if (stem.starts_with('='))
        return JackTest::openClient(stem.substr(1), static_cast<jack_options_t>(JackNoStartServer | JackUseExactName));
    return JackTest::openClient(JackTest::uniqueName(stem));
}

[[noreturn]] void holdAudio(const std::string& stem, bool inputs, int count)
{
    std::vector<jack_client_t*> clients;
    for (int i = 0; i < count; ++i) {
        clients.push_back(openHeld(stem));
        if (!clients.back())
            finish(kUnusable);
    }
    static const char* const kInputs[] = {"in_1", "in_2"};
    static const char* const kOutputs[] = {"out_1", "out_2"};
    for (const char* name : inputs ? kInputs : kOutputs)
        for (jack_client_t* client : clients)
            if (!jack_port_register(client, name, JACK_DEFAULT_AUDIO_TYPE,
                                    inputs ? JackPortIsInput : JackPortIsOutput, 0))
                finish(kUnusable);
    std::string names;
    for (jack_client_t* client : clients) {
        if (jack_set_process_callback(client, ignoreCycle, nullptr) != 0 || jack_activate(client) != 0)
            finish(kUnusable);
        names += (names.empty() ? "" : " ") + std::string(jack_get_client_name(client));
    }
    say(names.c_str());
    holdUntilTerminated(clients);
}

// The held key goes down in the first cycle its port is connected: it can
// neither reach a connection the server has not yet taken into its graph nor
// be lost for it. It goes down again in the cycles after, for a while, as a
// keyboard that sends its key again would: a loaded machine may skip a cycle
// of the program's, which loses what that cycle carried, and a key already
// down stays down for the synthesizer.
constexpr int kHeldKeyCycles = 100;
std::atomic<int> gKeyCyclesLeft{0};

void pressHeldKey(jack_port_t* port, void* buffer)
{
    static const unsigned char kNoteOn[] = {0x90, kHeldKey, 127};
    if (gKeyCyclesLeft.load() > 0 && jack_port_connected(port) > 0 &&
        jack_midi_event_write(buffer, 0, kNoteOn, sizeof kNoteOn) == 0)
        gKeyCyclesLeft.fetch_sub(1);
}

int holdKey(jack_nframes_t frames, void* arg)
{
    auto* port = static_cast<jack_port_t*>(arg);
    void* buffer = jack_port_get_buffer(port, frames);
    jack_midi_clear_buffer(buffer);
    pressHeldKey(port, buffer);
    return 0;
}

[[noreturn]] void holdMidiOutput(const std::string& stem, const std::string& portName, bool key,
                                 const std::string& input = {})
{
    jack_client_t* client = openHeld(stem);
    if (!client)
        finish(kUnusable);
    gKeyCyclesLeft = key ? kHeldKeyCycles : 0;
    jack_port_t* port = jack_port_register(client, portName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!port || jack_set_process_callback(client, key ? holdKey : silenceMidi, port) != 0 ||
        jack_activate(client) != 0)
        finish(kUnusable);
    if (!input.empty() && jack_connect(client, jack_port_name(port), input.c_str()) != 0)
        finish(kUnusable);
    say(jack_port_name(port));
    holdUntilTerminated({client});
}

[[noreturn]] void holdMidiInput(const std::string& stem, const std::string& portName)
{
    jack_client_t* client = openHeld(stem);
    if (!client)
        finish(kUnusable);
    jack_port_t* port = jack_port_register(client, portName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (!port || jack_set_process_callback(client, ignoreCycle, nullptr) != 0 || jack_activate(client) != 0)
        finish(kUnusable);
    say(jack_port_name(port));
    holdUntilTerminated({client});
}

// The commands of a replugging client, blocked from the start as SIGTERM
// is: its ports go, its ports come back.
sigset_t commandSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    sigaddset(&set, SIGUSR2);
    return set;
}

struct PortSpec {
    std::string name;
    const char* type;
    unsigned long flags;
};

// The ports of a replugging client, null while unplugged: its cycle clears
// the MIDI outputs among them.
constexpr std::size_t kMostReplugPorts = 4;
std::atomic<jack_port_t*> gReplugPorts[kMostReplugPorts];
std::atomic<bool> gReplugMidi[kMostReplugPorts];

int clearMidiOutputs(jack_nframes_t frames, void*)
{
    for (std::size_t i = 0; i < kMostReplugPorts; ++i)
        if (jack_port_t* port = gReplugPorts[i].load(); port && gReplugMidi[i].load()) {
            void* buffer = jack_port_get_buffer(port, frames);
            jack_midi_clear_buffer(buffer);
            pressHeldKey(port, buffer);
        }
    return 0;
}

// A device behind a bridge that stays while its hardware is unplugged and
// plugged in again: only its ports leave and come back. Out of the graph
// while its ports change, since libjack walks a client's own ports unlocked
// in its notification thread; the client stays open throughout, so the
// server tells the others of ports, never of a client, that left. Leaving
// the graph drops every connection of the client and tells its other ports
// gone too: a bridge that carries several interfaces, one of which is
// unplugged, stays in the graph instead, and only the ports of the kind
// given go (the rest keep their connections).
[[noreturn]] void holdReplugging(const std::string& stem, const std::vector<PortSpec>& specs,
                                 unsigned long leavingFlags = JackPortIsInput | JackPortIsOutput)
{
    const bool staysInGraph = leavingFlags != (JackPortIsInput | JackPortIsOutput);
    std::vector<std::size_t> leaving;
    for (std::size_t i = 0; i < specs.size(); ++i)
        if (specs[i].flags & leavingFlags)
            leaving.push_back(i);
    std::vector<std::size_t> all(specs.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    jack_client_t* client = openHeld(stem);
    if (!client || specs.size() > kMostReplugPorts)
        finish(kUnusable);
    const auto plug = [&](const std::vector<std::size_t>& places) {
        for (const std::size_t i : places) {
            jack_port_t* port = jack_port_register(client, specs[i].name.c_str(), specs[i].type, specs[i].flags, 0);
            if (!port)
                finish(kUnusable);
            gReplugMidi[i] = std::string(specs[i].type) == JACK_DEFAULT_MIDI_TYPE;
            gReplugPorts[i] = port;
        }
    };
    plug(all);
    if (jack_set_process_callback(client, clearMidiOutputs, nullptr) != 0 || jack_activate(client) != 0)
        finish(kUnusable);
    say(specs.size() == 1 ? jack_port_name(gReplugPorts[0].load()) : jack_get_client_name(client));
    sigset_t set = commandSignals();
    sigaddset(&set, SIGTERM);
    bool plugged = true;
    int unplugs = 0;
    int plugs = 0;
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0)
            continue;
        if (signal == SIGTERM) {
            jack_deactivate(client);
            finish(kDone);
        }
        if ((signal == SIGUSR1) != plugged)
            continue;
        if (!staysInGraph && jack_deactivate(client) != 0)
            finish(kUnusable);
        if (plugged) {
            for (const std::size_t i : leaving)
                if (jack_port_unregister(client, gReplugPorts[i].exchange(nullptr)) != 0)
                    finish(kUnusable);
        } else {
            plug(leaving);
        }
        if (!staysInGraph && jack_activate(client) != 0)
            finish(kUnusable);
        plugged = !plugged;
        say(plugged ? "plugged " + std::to_string(++plugs) : "unplugged " + std::to_string(++unplugs));
    }
}

[[noreturn]] void connectPorts(const std::string& from, const std::string& to, bool connect)
{
    const JackTest::Client client;
    if (!client.ok())
        finish(kUnusable);
    const int result = connect ? jack_connect(client.get(), from.c_str(), to.c_str())
                               : jack_disconnect(client.get(), from.c_str(), to.c_str());
    if (result != 0) {
        std::fprintf(stderr, "%s \"%s\" \"%s\": error %d\n", connect ? "connect" : "disconnect", from.c_str(),
                     to.c_str(), result);
        finish(kLate);
    }
    finish(kDone);
}

// The peaks of the complete windows of a recording.
std::vector<float> windowPeaks(const std::vector<float>& samples, std::size_t window)
{
    std::vector<float> peaks;
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        float peak = 0.0f;
        for (std::size_t i = at; i < at + window; ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        peaks.push_back(peak);
    }
    return peaks;
}

[[noreturn]] void level(std::chrono::milliseconds ceiling, const std::string& port, const std::string& condition)
{
    const auto end = Clock::now() + ceiling;
    const auto left = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()); };
    const auto steady = after(condition, "stays-loud:");
    if (condition != "loud" && condition != "quiet" && !steady) {
        std::fprintf(stderr, "unknown level condition \"%s\"\n", condition.c_str());
        finish(kUnusable);
    }
    JackTest::Recorder recorder(std::chrono::duration<double>(ceiling).count() + 5.0, "zv-level");
    const JackTest::Client client;
    if (!recorder.ok() || !client.ok())
        finish(kUnusable);
    if (!JackTest::waitFor([&] { return client.portExists(port); }, left()) ||
        jack_connect(client.get(), port.c_str(), (recorder.name() + ":in_1").c_str()) != 0) {
        std::fprintf(stderr, "no connection from \"%s\"\n", port.c_str());
        finish(kLate);
    }
    const auto window = static_cast<std::size_t>(kLevelWindowSeconds * recorder.sampleRate());
    const std::size_t quietWindows = static_cast<std::size_t>(kQuietSeconds / kLevelWindowSeconds);
    const std::size_t steadyWindows =
        steady ? static_cast<std::size_t>(std::atof(steady->c_str()) / 1000.0 / kLevelWindowSeconds) : 0;
    std::vector<float> peaks;
    const auto holds = [&] {
        const int64_t from = recorder.connectionFrame();
        if (from < 0)
            return false;
        const std::vector<float> samples = recorder.channel(0);
        peaks = windowPeaks({samples.begin() + std::min<int64_t>(from, int64_t(samples.size())), samples.end()}, window);
        if (condition == "loud")
            return std::ranges::any_of(peaks, [](float peak) { return peak >= kLoud; });
        if (condition == "quiet")
            return peaks.size() >= quietWindows &&
                   std::all_of(peaks.end() - static_cast<std::ptrdiff_t>(quietWindows), peaks.end(),
                               [](float peak) { return peak < kQuiet; });
        for (std::size_t i = 0; i < std::min(peaks.size(), steadyWindows); ++i)
            if (peaks[i] < kLoud) {
                std::fprintf(stderr, "window %zu of 100 ms peaks at %g\n", i, peaks[i]);
                jack_deactivate(recorder.get());
                finish(kLate);
            }
        return peaks.size() >= steadyWindows;
    };
    const bool held = JackTest::waitFor(holds, left());
    jack_deactivate(recorder.get());
    if (!held) {
        std::string last;
        for (std::size_t i = peaks.size() > 20 ? peaks.size() - 20 : 0; i < peaks.size(); ++i)
            last += " " + std::to_string(peaks[i]);
        std::fprintf(stderr, "not \"%s\" within %lld ms; last peaks:%s\n", condition.c_str(),
                     static_cast<long long>(ceiling.count()), last.c_str());
        finish(kLate);
    }
    finish(kDone);
}

// Mapped and still a child of the root window.
bool windowOnScreen(Display* display, Window id)
{
    if (!display)
        return false;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    bool found = false;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            found = found || children[i] == id;
        XFree(children);
    }
    if (!found)
        return false;
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, id, &attributes) != 0 && attributes.map_state == IsViewable;
}

// Gone, or a zombie waiting for its parent.
bool processEnded(const std::string& pid)
{
    std::ifstream file("/proc/" + pid + "/stat");
    std::string stat;
    std::getline(file, stat);
    const std::size_t close = stat.rfind(')');
    return close == std::string::npos || stat.size() < close + 3 || stat[close + 2] == 'Z';
}

// Looks at its watches every 5 ms in the order of their names: each is named
// to come before the one expected to end before it, so two that end in the
// order expected are never stamped the other way round.
[[noreturn]] void watch(const std::vector<std::string>& args)
{
    if (args.size() % 3 != 0)
        finish(kUnusable);
    Display* display = nullptr;
    std::optional<JackTest::Client> jack;
    std::map<std::string, std::function<bool()>> watches;
    for (std::size_t i = 0; i < args.size(); i += 3) {
        const std::string& kind = args[i];
        const std::string& target = args[i + 2];
        if (kind == "window") {
            if (!display) {
                display = XOpenDisplay(nullptr);
                // A window may go between the query and the look at it.
                XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
            }
            const auto id = static_cast<Window>(std::stoul(target));
            watches[args[i + 1]] = [display, id] { return !windowOnScreen(display, id); };
        } else if (kind == "port-gone" || kind == "port-unconnected") {
            if (!jack)
                jack.emplace();
            const JackTest::Client& client = *jack;
            const bool gone = kind == "port-gone";
            watches[args[i + 1]] = [&client, target, gone] {
                const int count = client.ok() ? connections(client, target) : -1;
                return gone ? count < 0 : count <= 0;
            };
        } else if (kind == "process") {
            watches[args[i + 1]] = [target] { return processEnded(target); };
        } else {
            std::fprintf(stderr, "unknown watch \"%s\"\n", kind.c_str());
            finish(kUnusable);
        }
    }
    std::map<std::string, bool> ended;
    for (bool first = true;; first = false) {
        const auto now = Clock::now().time_since_epoch();
        for (const auto& [name, check] : watches)
            if (!ended[name] && check()) {
                ended[name] = true;
                say(std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + " " + name);
            }
        if (first)
            say("ready");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const sigset_t terminate = terminationSignal();
    pthread_sigmask(SIG_BLOCK, &terminate, nullptr);
    const sigset_t commands = commandSignals();
    pthread_sigmask(SIG_BLOCK, &commands, nullptr);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        finish(kUnusable);
    const std::string& mode = args[0];
    if (mode == "wait" && args.size() >= 3)
        wait(millis(argv[2]), {args.begin() + 2, args.end()});
    if (mode == "count" && args.size() == 2) {
        const JackTest::Client client;
        if (!client.ok())
            finish(kUnusable);
        say(std::to_string(connections(client, args[1])));
        finish(kDone);
    }
    if (mode == "notes" && args.size() == 2)
        notes(millis(argv[2]));
    if ((mode == "hold-inputs" || mode == "hold-outputs") && args.size() == 2)
        holdAudio(args[1], mode == "hold-inputs", 1);
    if (mode == "hold-inputs-interleaved" && args.size() == 2)
        holdAudio(args[1], true, 2);
    if (mode == "hold-midi-output" && args.size() == 3)
        holdMidiOutput(args[1], args[2], false);
    if (mode == "hold-midi-input" && args.size() == 3)
        holdMidiInput(args[1], args[2]);
    if (mode == "hold-key" && (args.size() == 3 || args.size() == 4))
        holdMidiOutput(args[1], args[2], true, args.size() == 4 ? args[3] : std::string());
    // Its output ports are the capture side.
    if (mode == "replug-audio" && (args.size() == 2 || (args.size() == 3 && args[2] == "capture")))
        holdReplugging(args[1],
                       {{"in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput},
                        {"in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput},
                        {"out_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput},
                        {"out_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput}},
                       args.size() == 3 ? JackPortIsOutput : JackPortIsInput | JackPortIsOutput);
    if ((mode == "replug-midi-output" || mode == "replug-key") && args.size() == 3) {
        gKeyCyclesLeft = mode == "replug-key" ? kHeldKeyCycles : 0;
        holdReplugging(args[1], {{args[2], JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput}});
    }
    if ((mode == "connect" || mode == "disconnect") && args.size() == 3)
        connectPorts(args[1], args[2], mode == "connect");
    if (mode == "level" && args.size() == 4)
        level(millis(argv[2]), args[2], args[3]);
    if (mode == "watch")
        watch({args.begin() + 1, args.end()});
    std::fprintf(stderr, "usage: see the head of zv_jack_probe.cpp\n");
    finish(kUnusable);
}
