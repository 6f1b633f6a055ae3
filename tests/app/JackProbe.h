#pragma once

#include "AppLauncher.h"
#include "JackFixtures.h"
#include "TempDir.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The tests' JACK clients for waits and probes while the program under test
// may open or close its own, run in zv_jack_probe (built with the tests, its
// path in ZV_JACK_PROBE_PATH): libjack 1.9.21 cancels a client's
// notification thread when the client closes, and one cancelled while it
// takes the notice of another client keeps libjack's process-wide lock for
// good, so that every later open or close in the test's process hangs. The
// probe never closes its clients. A wait ends on the probe's own ceiling,
// with its own exit code and a word on what was missing; the test kills it
// only a margin later, so that a probe killed is a probe that hung.
namespace JackTest {

// What a wait asks of a port.
inline std::string listed(const std::string& port) { return "listed:" + port; }
inline std::string unlisted(const std::string& port) { return "unlisted:" + port; }
inline std::string connected(const std::string& port, int moreThan = 0)
{
    return "connected:" + std::to_string(moreThan) + ":" + port;
}
// Listed with exactly that many connections.
inline std::string connectedExactly(const std::string& port, int count)
{
    return "connections:" + std::to_string(count) + ":" + port;
}
// The server has a client of that name, with or without ports.
inline std::string clientListed(const std::string& client) { return "client:" + client; }

// How long after its own ceiling a probe still has to start, open its client
// (trying again while libjack refuses it) and end before it counts as hung:
// generous, since a machine loaded many times over its cores may take many
// seconds to start a process.
inline constexpr std::chrono::seconds kProbeHangMargin = kGuardTime;

// The probe's run: its exit code once it ended (empty when it hung and was
// killed) and what it printed.
struct ProbeResult {
    std::optional<int> exitCode;
    std::string out;
    std::string err;
    bool done() const { return exitCode == 0; }
};

// Runs the probe on the server (the test's JACK_DEFAULT_SERVER when empty).
// The ceiling is the one the probe was given for its wait, if any; it is
// killed kProbeHangMargin after it. A run that fails says why on the test's
// standard error.
inline ProbeResult runProbe(const std::vector<std::string>& args, const std::string& server,
                            std::chrono::milliseconds ceiling)
{
    TempDir folder;
    std::map<std::string, std::string> environment;
    if (!server.empty())
        environment["JACK_DEFAULT_SERVER"] = server;
    AppLauncher probe(ZV_JACK_PROBE_PATH, environment, folder.path(), args);
    const std::chrono::milliseconds kill = ceiling + kProbeHangMargin;
    ProbeResult result{probe.waitForExit(kill), {}, {}};
    probe.signal(SIGKILL);
    result.out = probe.out();
    result.err = probe.err();
    if (!result.done()) {
        std::string command = "zv_jack_probe";
        for (const std::string& arg : args)
            command += " \"" + arg + "\"";
        const std::string end = result.exitCode ? "exit code " + std::to_string(*result.exitCode)
                                                : "hung: killed " + std::to_string(kill.count()) + " ms after its start";
        std::fprintf(stderr, "%s: %s; %s\n", command.c_str(), end.c_str(), result.err.c_str());
    }
    return result;
}

inline std::string millisecondsText(std::chrono::milliseconds time) { return std::to_string(time.count()); }

// Until every condition holds on the server.
inline bool waitForPorts(const std::vector<std::string>& conditions, const std::string& server = {},
                         std::chrono::milliseconds ceiling = kGuardTime)
{
    std::vector<std::string> args{"wait", millisecondsText(ceiling)};
    args.insert(args.end(), conditions.begin(), conditions.end());
    return runProbe(args, server, ceiling).done();
}

// How many connections the server lists for the port now; -1 when there is
// no such port or no server. A test that expects a count waits for it
// (waitForPorts with connectedExactly or unlisted) instead.
inline int connectionCount(const std::string& port, const std::string& server = {})
{
    const ProbeResult result = runProbe({"count", port}, server, std::chrono::milliseconds(0));
    return result.done() ? std::atoi(result.out.c_str()) : -1;
}

// Notes into the program's virtual input until its first output port, which
// the probe records, is no longer silent.
inline bool notesSoundAtOutput(const std::string& server, std::chrono::milliseconds ceiling = kGuardTime)
{
    return runProbe({"notes", millisecondsText(ceiling)}, server, ceiling).done();
}

// Connects or disconnects two ports of the server.
inline bool connectPorts(const std::string& from, const std::string& to, const std::string& server = {})
{
    return runProbe({"connect", from, to}, server, std::chrono::milliseconds(0)).done();
}
inline bool disconnectPorts(const std::string& from, const std::string& to, const std::string& server = {})
{
    return runProbe({"disconnect", from, to}, server, std::chrono::milliseconds(0)).done();
}

// The level of an audio output port as the probe records it from now on,
// looked at while the test goes on (a program in the test's process gets
// its ticks meanwhile): "loud", "quiet" or "stays-loud:<ms>" (see
// zv_jack_probe.cpp).
class LevelWatch {
public:
    LevelWatch(const std::string& port, const std::string& condition, const std::string& server,
               std::chrono::milliseconds ceiling = kGuardTime)
        : mFolder(std::make_unique<TempDir>()), mKill(ceiling + kProbeHangMargin)
    {
        std::map<std::string, std::string> environment;
        if (!server.empty())
            environment["JACK_DEFAULT_SERVER"] = server;
        mProbe = std::make_unique<AppLauncher>(ZV_JACK_PROBE_PATH, environment, mFolder->path(),
                                               std::vector<std::string>{"level", millisecondsText(ceiling), port,
                                                                        condition});
    }

    // The probe ended, or hung past its ceiling and was killed.
    bool ended()
    {
        if (!mExit && !mProbe->running()) {
            mExit = mProbe->waitForExit(kGuardTime);
            return true;
        }
        if (!mExit && std::chrono::steady_clock::now() - mStart > mKill) {
            mProbe->signal(SIGKILL);
            mExit = -1;
        }
        return mExit.has_value();
    }
    // The condition held within the ceiling.
    bool held() const { return mExit == 0; }
    std::string why() const { return mProbe->err(); }

private:
    std::unique_ptr<TempDir> mFolder;
    std::chrono::milliseconds mKill;
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
    std::unique_ptr<AppLauncher> mProbe;
    std::optional<int> mExit;
};

// A client of the probe's that stays until this goes: a device with two
// audio inputs or two audio outputs, or a MIDI output port. name() is the
// client's name, or the port's full name; empty when it could not be made.
// A stem "=NAME" makes a client of exactly that name, so that a device can
// leave and come back as itself. A replugging one (an interface of two
// inputs and two outputs, or a MIDI output, behind a bridge) stays open
// while unplug() takes its ports away and plug() brings them back under the
// same names; each returns once the probe has made the change.
class HeldClient {
public:
    static HeldClient inputs(const std::string& stem, const std::string& server = {})
    {
        return HeldClient({"hold-inputs", stem}, server);
    }
    static HeldClient outputs(const std::string& stem, const std::string& server = {})
    {
        return HeldClient({"hold-outputs", stem}, server);
    }
    static HeldClient interleavedInputs(const std::string& stem, const std::string& server = {})
    {
        return HeldClient({"hold-inputs-interleaved", stem}, server);
    }
    static HeldClient midiOutput(const std::string& stem, const std::string& port, const std::string& server = {})
    {
        return HeldClient({"hold-midi-output", stem, port}, server);
    }

    static HeldClient midiInput(const std::string& stem, const std::string& port, const std::string& server = {})
    {
        return HeldClient({"hold-midi-input", stem, port}, server);
    }
    // A keyboard whose key 36 is held down from its first connected cycle;
    // with an input named, it connects itself to that port.
    static HeldClient heldKey(const std::string& stem, const std::string& port, const std::string& server = {},
                              const std::string& input = {})
    {
        std::vector<std::string> args{"hold-key", stem, port};
        if (!input.empty())
            args.push_back(input);
        return HeldClient(args, server);
    }

    static HeldClient replugAudio(const std::string& stem, const std::string& server = {})
    {
        return HeldClient({"replug-audio", stem}, server);
    }
    // An interface of both sides of which only the capture side (its audio
    // outputs) is unplugged and plugged in again.
    static HeldClient replugCapture(const std::string& stem, const std::string& server = {})
    {
        return HeldClient({"replug-audio", stem, "capture"}, server);
    }
    static HeldClient replugKey(const std::string& stem, const std::string& port, const std::string& server = {})
    {
        return HeldClient({"replug-key", stem, port}, server);
    }
    static HeldClient replugMidiOutput(const std::string& stem, const std::string& port,
                                       const std::string& server = {})
    {
        return HeldClient({"replug-midi-output", stem, port}, server);
    }

    HeldClient(HeldClient&&) = default;
    // SIGTERM takes the client out of the server's graph before its process
    // ends; SIGKILL (AppLauncher's) only when that does not end it.
    ~HeldClient()
    {
        if (mProbe) {
            mProbe->signal(SIGTERM);
            mProbe->waitForExit(kGuardTime);
        }
    }

    bool ok() const { return !mName.empty(); }
    const std::string& name() const { return mName; }

    bool unplug() { return command(SIGUSR1, "unplugged ", mUnplugs); }
    bool plug() { return command(SIGUSR2, "plugged ", mPlugs); }

private:
    HeldClient(const std::vector<std::string>& args, const std::string& server)
        : mFolder(std::make_unique<TempDir>())
    {
        std::map<std::string, std::string> environment;
        if (!server.empty())
            environment["JACK_DEFAULT_SERVER"] = server;
        mProbe = std::make_unique<AppLauncher>(ZV_JACK_PROBE_PATH, environment, mFolder->path(), args);
        if (mProbe->waitForOutput("\n", kGuardTime)) {
            const std::string out = mProbe->out();
            mName = out.substr(0, out.find('\n'));
        } else {
            std::fprintf(stderr, "zv_jack_probe %s: no client; %s\n", args.front().c_str(), mProbe->err().c_str());
        }
    }

    // The probe says each change it made, counted: "unplugged 2".
    bool command(int signal, const std::string& said, int& count)
    {
        if (!mProbe)
            return false;
        mProbe->signal(signal);
        return mProbe->waitForOutput(said + std::to_string(++count) + "\n", kGuardTime);
    }

    // The folder outlives the probe, which AppLauncher kills.
    std::unique_ptr<TempDir> mFolder;
    std::unique_ptr<AppLauncher> mProbe;
    std::string mName;
    int mUnplugs = 0;
    int mPlugs = 0;
};

} // namespace JackTest
