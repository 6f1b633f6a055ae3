#include "app_main.h"

#include "ScopedFlushDenormals.h"
#include "app_jack_clients.h"
#include "app_server_calls.h"
#include "app_shell_print.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// The first callbacks after a start are silent while the device settles.
constexpr unsigned int kSilentBuffers = 51;
// The shell plays the plug-in's output at a quarter of its level (-12 dB).
constexpr double kOutputScale = 0.25;
constexpr int kChannels = 2;
// No buffer for this long is a stall: a paused server or a suspended
// machine, which may deliver buffers again.
constexpr std::chrono::seconds kStalledStreamTime{2};
// Longer than any callback, also on a busy machine; a ceiling against a
// plug-in that never returns.
constexpr std::chrono::seconds kCallbackReturnTime{2};

constexpr char kProbeFailedDevice[] = "Generic Low Latency ASIO Driver";

// A listing whose probe the JACK server did not take in time, though it
// runs, is made again; the time between counts as the server's silence.
constexpr int kListingTries = 5;
constexpr std::chrono::milliseconds kListingRetryPause{200};

// How long a start waits for a JACK server that runs but does not take its
// clients before it takes another audio system: far beyond any answer time,
// which makes the start late meanwhile, as on a paused server.
constexpr std::chrono::seconds kJackStartWait{30};

using Clock = std::chrono::steady_clock;

// A pause before asking a server again that did not take a client: it
// counts as the server's silence.
void pauseUnanswered()
{
    const AudioServerRequest unanswered;
    std::this_thread::sleep_for(kListingRetryPause);
}

// How the callback keeps time over the run. Written by the audio thread,
// read by the main thread at quit.
struct StreamStatistics {
    std::atomic<unsigned int> buffers{0};
    std::atomic<unsigned int> underflows{0};
    // Underflows not yet reported: the callback only counts them, since a
    // write to standard output could block it; the main thread prints them.
    std::atomic<unsigned int> unreportedUnderflows{0};
    std::atomic<int64_t> worstNanoseconds{0};
    bool ran = false;
    unsigned int sampleRate = 0;
};
StreamStatistics gStatistics;

void recordDuration(Clock::time_point start)
{
    const int64_t elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    int64_t worst = gStatistics.worstNanoseconds.load(std::memory_order_relaxed);
    while (elapsed > worst &&
           !gStatistics.worstNanoseconds.compare_exchange_weak(worst, elapsed, std::memory_order_relaxed))
    {
    }
}

// From a loss until a stream runs again, and when the audio system is to be
// chosen anew: the next start makes the audio and MIDI objects anew, for the
// server that runs then. Server thread.
bool gAudioSystemLost = false;
// The JACK server of the MIDI objects was lost under a stream of another
// audio system: the next start makes the MIDI objects anew. Server thread.
bool gMidiSystemLost = false;
// Losses taken so far: a step tells from it that one came while it ran.
unsigned int gLossesTaken = 0;
// True while the audio thread is inside the callback.
std::atomic<bool> gInCallback{false};

// The main thread's watch over a running stream.
struct StreamWatch {
    bool active = false;
    // Said once when buffers stop coming, once more when they come again.
    bool stalled = false;
    unsigned int lastCount = 0;
    Clock::time_point lastMove;
};
StreamWatch gWatch;

void watchNewStream()
{
    gWatch = StreamWatch{.active = true, .lastCount = gVecElapsed.load(), .lastMove = Clock::now()};
}

// No stream: no device of it is watched, or said to leave.
void unwatchStream()
{
    WatchJackDevice(WatchedDevice::output, {});
    WatchJackDevice(WatchedDevice::input, {});
}

// Late buffers come in bursts on a busy machine: one line a second at most,
// with the count since the last, so that the lines that matter stay on
// screen. Main thread.
constexpr std::chrono::seconds kUnderflowReportInterval{1};
Clock::time_point gLastUnderflowReport;

void reportUnderflows(bool now = false)
{
    const auto time = Clock::now();
    if (!now && gLastUnderflowReport != Clock::time_point() && time - gLastUnderflowReport < kUnderflowReportInterval)
        return;
    const unsigned int late = gStatistics.unreportedUnderflows.exchange(0, std::memory_order_relaxed);
    if (late == 0)
        return;
    gLastUnderflowReport = time;
    std::printf("Stream underflow detected! (%u late buffer%s)\n", late, late == 1 ? "" : "s");
}

void deactivatePlug()
{
    if (gPluginInstance)
        gPluginInstance->OnActivate(false);
}

// Ends a running stream at once. Never with stopStream, which waits for the
// callback to play out a last buffer: with the server gone it never does.
// Not while the callback runs either: with the server gone, libjack cancels
// its process thread (asynchronously) without waiting for a cycle to end,
// and the callback may hold the plug-in's mutex.
void abortRunningStream()
{
    if (!gDAC->isStreamOpen() || !gDAC->isStreamRunning())
        return;
    const auto end = Clock::now() + kCallbackReturnTime;
    while (gInCallback.load() && Clock::now() < end)
        std::this_thread::yield();
    try {
        gDAC->abortStream();
    } catch (const RtAudioError& error) {
        PrintLibraryError(error);
    }
}

// After a loss of the JACK server: ends the stream when it was on that
// server, deletes the MIDI objects of the same server and closes every
// client still held, and says so once. Every step that could open a client
// or call one comes here first (no client opens while a lost one is held),
// and again after closing a stream, whose failed close may be what told the
// loss.
void releaseLostStream()
{
    if (!JackServerLossNoticed())
        return;
    const ServerWaitExcuse excuse;
    // A stream of another audio system plays on; only the MIDI ports were
    // the lost server's.
    const bool streamOnJack = gDAC && gDAC->getCurrentApi() == RtAudio::UNIX_JACK;
    if (streamOnJack && gDAC->isStreamOpen()) {
        abortRunningStream();
        try {
            gDAC->closeStream();
        } catch (const RtAudioError& error) {
            PrintLibraryError(error);
        }
    }
    if (streamOnJack)
        deactivatePlug();
    const bool midiReleased = ReleaseJackMidi();
    CloseHeldJackClients();
    // The closes above fail on the lost server and tell the same loss again.
    ForgetJackServerLoss();
    ++gLossesTaken;
    if (streamOnJack) {
        gWatch.active = false;
        unwatchStream();
        gAudioSystemLost = true;
        std::printf("audio stream stopped: the audio server shut the stream down\n");
    } else if (midiReleased) {
        gMidiSystemLost = true;
        std::printf("MIDI stopped: the JACK server shut its MIDI ports down\n");
    }
}

// A client without audio ports in a listing: probed, and no channels, as no
// device of the audio library is.
RtAudio::DeviceInfo portlessDevice(const std::string& name)
{
    RtAudio::DeviceInfo info{};
    info.probed = true;
    info.name = name;
    return info;
}

bool isPortless(const RtAudio::DeviceInfo& info) { return info.probed && !info.inputChannels && !info.outputChannels; }

// The clients of the last listing the record names that have no audio
// ports.
std::vector<std::string> gPortlessDevices;

// Why a stored device is not listed.
std::string absence(const char* stored, AudioDirection direction)
{
    if (std::ranges::count(gPortlessDevices, stored) == 0)
        return "not found";
    return direction == AudioDirection::input ? "has no input channels" : "has no output channels";
}

// Channels of each device found by the last probe, by device number.
std::vector<unsigned int> gDeviceInputChannels;
std::vector<unsigned int> gDeviceOutputChannels;
// What the last probe learnt of each device, by device number: its rates,
// and all of it for a dialog that cannot ask a server that does not answer.
std::vector<RtAudio::DeviceInfo> gProbedDevices;

// The rates a device runs; none for a device that could not be probed.
const std::vector<unsigned int>& ratesOf(unsigned int device)
{
    static const std::vector<unsigned int> none;
    return device < gProbedDevices.size() && gProbedDevices[device].probed ? gProbedDevices[device].sampleRates
                                                                            : none;
}

// A stored size or rate; the record holds one its key can use.
unsigned int storedNumber(const char* key, const char* text)
{
    return SettingNumber(kAudioSection, key, text).value_or(SettingDefault(kAudioSection, key));
}

std::string quotedDevice(unsigned int device)
{
    std::string text(1, '"');
    text += GetAudioDeviceName(static_cast<int>(device));
    return text += '"';
}

// The rates both devices run, in the input device's order; empty when a
// device did not say.
std::vector<unsigned int> commonRates(unsigned int inId, unsigned int outId)
{
    std::vector<unsigned int> rates;
    for (unsigned int rate : ratesOf(inId))
        if (std::ranges::count(ratesOf(outId), rate) > 0)
            rates.push_back(rate);
    return rates;
}

// A stored rate the devices do not run becomes the default, or, when they
// do not run that either, the output device's own rate (a JACK server's).
void mendSampleRate(unsigned int inId, unsigned int outId)
{
    const std::vector<unsigned int> rates = commonRates(inId, outId);
    const unsigned int stored = storedNumber("sr", gState->sampleRate);
    if (rates.empty() || std::ranges::count(rates, stored) > 0)
        return;
    std::string devices = quotedDevice(inId);
    if (outId != inId)
        devices += " and " + quotedDevice(outId);
    std::string list;
    for (unsigned int rate : rates)
        list += (list.empty() ? "" : ", ") + std::to_string(rate);
    const unsigned int fallback = SettingDefault(kAudioSection, "sr");
    const unsigned int preferred = gProbedDevices[outId].preferredSampleRate;
    unsigned int replacement = rates.front();
    if (std::ranges::count(rates, fallback) > 0)
        replacement = fallback;
    else if (std::ranges::count(rates, preferred) > 0)
        replacement = preferred;
    ReplaceSetting(*gState, kAudioSection, "sr",
                   std::to_string(stored) + " is not a rate that " + devices + (outId != inId ? " run" : " runs") +
                       " (" + list + ")",
                   replacement);
}

// Why a side of the stream still cannot work, or empty.
struct StreamProblems {
    std::string input;
    std::string output;
};

// Replaces the stored values that no stream could use, and those the
// devices refuse (a channel beyond the device, a rate it does not run), by
// their defaults, each said in one line. The lines that say why a side
// still cannot work: checked before the audio library is asked, which would
// only report a failed open.
StreamProblems mendStreamSettings(unsigned int inId, unsigned int outId)
{
    MendSettings(*gState);
    struct Channel {
        const char* key;
        uint16_t& stored;
        // The channels the stream takes from it on.
        unsigned int count;
        unsigned int device;
        const std::vector<unsigned int>& channels;
        const char* direction;
    };
    const Channel channels[] = {{"in1", gState->in1, kChannels, inId, gDeviceInputChannels, "input"},
                                {"in2", gState->in2, 1, inId, gDeviceInputChannels, "input"},
                                {"out1", gState->out1, kChannels, outId, gDeviceOutputChannels, "output"},
                                {"out2", gState->out2, 1, outId, gDeviceOutputChannels, "output"}};
    auto available = [](const Channel& channel) {
        return channel.device < channel.channels.size() ? channel.channels[channel.device] : 0u;
    };
    auto beyond = [&](const Channel& channel) { return channel.stored - 1u + channel.count > available(channel); };
    auto needs = [&](const Channel& channel) {
        const unsigned int first = channel.stored;
        char taken[64];
        if (channel.count == 1)
            std::snprintf(taken, sizeof taken, "channel %u", first);
        else
            std::snprintf(taken, sizeof taken, "channels %u and %u", first, first + channel.count - 1);
        return std::to_string(first) + " needs " + channel.direction + " " + taken + " of " +
               quotedDevice(channel.device) + ", which has " + std::to_string(available(channel));
    };
    // A stream without input takes no input channels.
    auto used = [](const Channel& channel) { return channel.device != kNoInputDevice; };
    for (const Channel& channel : channels)
        if (used(channel) && beyond(channel) && channel.stored != SettingDefault(kAudioSection, channel.key))
            ReplaceSetting(*gState, kAudioSection, channel.key, needs(channel));
    mendSampleRate(inId != kNoInputDevice ? inId : outId, outId);
    // A device with fewer channels than the defaults take.
    StreamProblems problems;
    for (const Channel& channel : channels)
        if (used(channel) && channel.count == kChannels && beyond(channel))
            (&channel.channels == &gDeviceOutputChannels ? problems.output : problems.input) =
                DescribeSetting(kAudioSection, channel.key) + ": " + needs(channel);
    return problems;
}

void printDeviceList()
{
    std::string line = "audio devices: ";
    for (std::size_t i = 0; i < gAudioIDDevNames.size(); ++i)
        line += (i ? ", \"" : "\"") + gAudioIDDevNames[i] + "\"";
    std::printf("%s\n", line.c_str());
}

constexpr const char* directionName(AudioDirection direction)
{
    return direction == AudioDirection::input ? "input" : "output";
}

// The stored names said to be missing, each until it is listed again: a
// device is said each time it goes missing, not at each look at the lists.
std::vector<std::string> gSaidMissing;

std::string missingKey(AudioDirection direction, const char* stored)
{
    return std::string(directionName(direction)) + '\n' + stored;
}

} // namespace

int gDefaultAudioInputDev = -1;
int gDefaultAudioOutputDev = -1;

std::string TrimAudioDeviceName(const std::string& name)
{
    const auto separator = name.rfind(": ");
    return separator == std::string::npos ? name : name.substr(separator + 2);
}

AudioDeviceLists BuildAudioDeviceLists(const std::vector<RtAudio::DeviceInfo>& devices)
{
    AudioDeviceLists lists;
    for (unsigned int i = 0; i < devices.size(); ++i) {
        const auto& info = devices[i];
        const std::string name = TrimAudioDeviceName(info.name);
        lists.names.push_back(name);
        const bool usable = info.probed && name != kProbeFailedDevice;
        lists.inputChannels.push_back(usable ? info.inputChannels : 0);
        lists.outputChannels.push_back(usable ? info.outputChannels : 0);
        if (!usable) {
            std::printf("%s: Probe Status = Unsuccessful\n", name.c_str());
            continue;
        }
        if (info.inputChannels > 0) {
            lists.inputs.push_back(i);
            if (info.isDefaultInput && lists.defaultInput < 0)
                lists.defaultInput = static_cast<int>(i);
        }
        if (info.outputChannels > 0) {
            lists.outputs.push_back(i);
            if (info.isDefaultOutput && lists.defaultOutput < 0)
                lists.defaultOutput = static_cast<int>(i);
        }
    }
    if (lists.defaultInput < 0 && !lists.inputs.empty())
        lists.defaultInput = static_cast<int>(lists.inputs.front());
    if (lists.defaultOutput < 0 && !lists.outputs.empty())
        lists.defaultOutput = static_cast<int>(lists.outputs.front());
    return lists;
}

AudioDeviceChoice ChooseAudioDevice(const char* stored, AudioDirection direction,
                                    const std::vector<std::string>& names, int defaultDevice)
{
    const auto found = std::find(names.begin(), names.end(), stored);
    if (found != names.end())
        return {static_cast<int>(found - names.begin()), false};
    const char* builtIn = direction == AudioDirection::input ? kBuiltInInput : kBuiltInOutput;
    if (std::strcmp(stored, builtIn) == 0 && defaultDevice >= 0)
        return {defaultDevice, true};
    return {};
}

ShownDevice ShownAudioDevice(const char* stored, AudioDirection direction)
{
    const bool input = direction == AudioDirection::input;
    const std::vector<unsigned int>& devices = input ? gAudioInputDevs : gAudioOutputDevs;
    int selected = -1;
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (GetAudioDeviceName(static_cast<int>(devices[i])) == stored)
            selected = static_cast<int>(i);
    if (selected >= 0 || devices.empty())
        return {selected, false, false};
    const int device =
        ChooseAudioDevice(stored, direction, gAudioIDDevNames, input ? gDefaultAudioInputDev : gDefaultAudioOutputDev)
            .device;
    const auto listed = std::ranges::find(devices, static_cast<unsigned int>(device));
    if (listed != devices.end())
        return {static_cast<int>(listed - devices.begin()), false, false};
    if (device >= 0 && input)
        return {-1, false, false};
    return {0, true, device >= 0};
}

int ListedAudioDevice(char (&stored)[kStateTextSize], AudioDirection direction)
{
    const ShownDevice shown = ShownAudioDevice(stored, direction);
    if (!shown.standIn) {
        if (shown.place >= 0)
            std::erase(gSaidMissing, missingKey(direction, stored));
        return shown.place;
    }
    const std::vector<unsigned int>& devices = direction == AudioDirection::input ? gAudioInputDevs : gAudioOutputDevs;
    const std::string name = GetAudioDeviceName(static_cast<int>(devices.front()));
    const std::string key = missingKey(direction, stored);
    if (std::ranges::count(gSaidMissing, key) == 0) {
        std::printf("audio %s device \"%s\" %s; the preferences choose \"%s\"\n", directionName(direction), stored,
                    shown.withoutOutputs ? "has no output channels" : absence(stored, direction).c_str(),
                    name.c_str());
        gSaidMissing.push_back(key);
    }
    std::snprintf(stored, kStateTextSize, "%s", name.c_str());
    return 0;
}

bool TryToChangeAudioDriverType()
{
    if (!OnServerThread())
        return ServerStep(kServerAnswerTime, kChangeLines, [] { return TryToChangeAudioDriverType(); });
    releaseLostStream();
    if (gDAC) {
        if (gDAC->isStreamOpen()) {
            abortRunningStream();
            gDAC->closeStream();
            deactivatePlug();
        }
        delete gDAC;
        gDAC = nullptr;
        gWatch.active = false;
        unwatchStream();
        releaseLostStream();
    }
    if (!gState || gState->driver != 0)
        return false;
    // Driver 0 is the system's audio service: the first Linux API that has a
    // device (JACK, then PulseAudio, then ALSA).
    TakeJackOpenRefused();
    try {
        gDAC = new RtAudio(RtAudio::UNSPECIFIED);
    } catch (const RtAudioError& error) {
        PrintLibraryError(error);
        gDAC = nullptr;
        return false;
    }
    // A JACK server that runs but did not take the probe's client is waited
    // for, as a paused one is, not exchanged for another system.
    const auto waitUntil = Clock::now() + kJackStartWait;
    while (gDAC->getCurrentApi() != RtAudio::UNIX_JACK && TakeJackOpenRefused() && Clock::now() < waitUntil) {
        pauseUnanswered();
        try {
            auto jack = std::make_unique<RtAudio>(RtAudio::UNIX_JACK);
            if (jack->getDeviceCount() > 0) {
                delete gDAC;
                gDAC = jack.release();
            }
        } catch (const RtAudioError& error) {
            PrintLibraryError(error);
        }
    }
    std::printf("audio API: %s\n", RtAudio::getApiDisplayName(gDAC->getCurrentApi()).c_str());
    return true;
}

namespace {

std::vector<RtAudio::DeviceInfo> listDevicesOnce()
{
    std::vector<RtAudio::DeviceInfo> devices;
    if (!gDAC)
        return devices;
    const unsigned int count = gDAC->getDeviceCount();
    for (unsigned int i = 0; i < count; ++i) {
        try {
            devices.push_back(gDAC->getDeviceInfo(i));
        } catch (const RtAudioError& error) {
            PrintLibraryError(error);
            RtAudio::DeviceInfo unprobed{};
            unprobed.probed = false;
            devices.push_back(unprobed);
        }
    }
    return devices;
}

} // namespace

// A JACK client the record names that has no audio ports (a bridge whose
// interface is unplugged) is there, without channels: it travels with the
// listing, and is said as such rather than as not found.
void addDevicesWithoutPorts(std::vector<RtAudio::DeviceInfo>& devices)
{
    if (!gState || !gDAC || gDAC->getCurrentApi() != RtAudio::UNIX_JACK)
        return;
    for (const char* stored : {gState->audioInputDevice, gState->audioOutputDevice}) {
        const bool listed = std::ranges::any_of(
            devices, [stored](const RtAudio::DeviceInfo& info) { return TrimAudioDeviceName(info.name) == stored; });
        const bool builtIn = std::strcmp(stored, kBuiltInInput) == 0 || std::strcmp(stored, kBuiltInOutput) == 0;
        if (listed || builtIn || !*stored || !JackClientExists(stored))
            continue;
        devices.push_back(portlessDevice(stored));
    }
}

// A failed probe is no missing device: while the server runs, the devices
// stay as listed before.
std::vector<RtAudio::DeviceInfo> ListAudioDevices()
{
    TakeJackOpenRefused();
    for (int tries = 1;; ++tries) {
        std::vector<RtAudio::DeviceInfo> devices = listDevicesOnce();
        if (!TakeJackOpenRefused()) {
            addDevicesWithoutPorts(devices);
            return devices;
        }
        if (tries == kListingTries) {
            std::printf("audio devices: the audio server did not answer their listing; the devices listed before "
                        "stay\n");
            std::vector<RtAudio::DeviceInfo> before = gProbedDevices;
            for (const std::string& name : gPortlessDevices)
                before.push_back(portlessDevice(name));
            return before;
        }
        pauseUnanswered();
    }
}

void TakeAudioDevices(const std::vector<RtAudio::DeviceInfo>& listing)
{
    std::vector<RtAudio::DeviceInfo> devices;
    gPortlessDevices.clear();
    for (const RtAudio::DeviceInfo& info : listing)
        if (isPortless(info))
            gPortlessDevices.push_back(info.name);
        else
            devices.push_back(info);
    gProbedDevices = devices;
    AudioDeviceLists lists = BuildAudioDeviceLists(devices);
    gAudioIDDevNames = std::move(lists.names);
    gAudioInputDevs = std::move(lists.inputs);
    gAudioOutputDevs = std::move(lists.outputs);
    gDefaultAudioInputDev = lists.defaultInput;
    gDefaultAudioOutputDev = lists.defaultOutput;
    gDeviceInputChannels = std::move(lists.inputChannels);
    gDeviceOutputChannels = std::move(lists.outputChannels);
}

void ProbeAudioIO()
{
    if (!OnServerThread()) {
        WithAudioServer(kServerAnswerTime, kChangeLines, [] { ProbeAudioIO(); });
        return;
    }
    releaseLostStream();
    TakeAudioDevices(ListAudioDevices());
    // A probe that found the server gone: the next start makes all anew.
    releaseLostStream();
}

RtAudio::DeviceInfo ProbedAudioDeviceInfo(unsigned int device)
{
    if (device < gProbedDevices.size())
        return gProbedDevices[device];
    RtAudio::DeviceInfo unprobed{};
    unprobed.probed = false;
    return unprobed;
}

std::string GetAudioDeviceName(int idx)
{
    if (idx < 0 || static_cast<std::size_t>(idx) >= gAudioIDDevNames.size())
        return {};
    return gAudioIDDevNames[static_cast<std::size_t>(idx)];
}

int GetAudioDeviceID(const char* name)
{
    const auto found = std::find(gAudioIDDevNames.begin(), gAudioIDDevNames.end(), name);
    return found == gAudioIDDevNames.end() ? -1 : static_cast<int>(found - gAudioIDDevNames.begin());
}

namespace {

// The devices of the stream that runs, by name; no input when empty.
std::string gRunningOutput;
std::string gRunningInput;

bool streamRuns() { return gDAC && gDAC->isStreamOpen() && gDAC->isStreamRunning(); }

bool streamOnJack() { return gDAC && gDAC->getCurrentApi() == RtAudio::UNIX_JACK; }

// The last open reached a device other than the one named.
bool gReachedAnotherDevice = false;
// The stream plays without the input the record names, which was not there
// (not listed, or without input channels) when it opened.
bool gStreamWithoutNamedInput = false;
// Opens tried again on devices that moved meanwhile, at most.
constexpr int kOpenRounds = 3;

// Why the stored settings start no stream. One that runs already plays on
// (a Cancel back to a device that is gone, say), and the line says so.
// False when it does.
bool sayNoStream(const std::string& reason)
{
    if (streamRuns()) {
        std::printf("%s; still playing on \"%s\"\n", reason.c_str(), gRunningOutput.c_str());
        return false;
    }
    std::printf("no audio stream: %s\n", reason.c_str());
    return true;
}

// Ends the stream that is open, if one is. False when a loss of the server
// came meanwhile: the next start makes everything anew.
bool closeOpenStream()
{
    if (!gDAC || !gDAC->isStreamOpen())
        return true;
    abortRunningStream();
    deactivatePlug();
    try {
        gDAC->closeStream();
    } catch (const RtAudioError& error) {
        PrintLibraryError(error);
    }
    gWatch.active = false;
    unwatchStream();
    gStreamWithoutNamedInput = false;
    // A notice that came while the old stream closed is taken before a new
    // client opens.
    const unsigned int losses = gLossesTaken;
    releaseLostStream();
    return gLossesTaken == losses;
}

std::string quotedName(const char* name) { return std::string("\"") + name + '"'; }

// Why the stored output device cannot play on the devices of the last
// probe, or empty.
std::string outputProblem()
{
    const int device =
        ChooseAudioDevice(gState->audioOutputDevice, AudioDirection::output, gAudioIDDevNames, gDefaultAudioOutputDev)
            .device;
    if (device < 0)
        return "audio device " + quotedName(gState->audioOutputDevice) + " " +
               absence(gState->audioOutputDevice, AudioDirection::output);
    if (static_cast<std::size_t>(device) >= gDeviceOutputChannels.size() || gDeviceOutputChannels[device] == 0)
        return "audio device " + quotedDevice(static_cast<unsigned int>(device)) + " has no output channels";
    return mendStreamSettings(kNoInputDevice, static_cast<unsigned int>(device)).output;
}

// A return (Cancel) to a stored output device that is missing or cannot
// play: the stream that runs plays on, if it still plays on its own device.
// Listed tells whether the devices were listed under JACK on the way.
bool playsOn(bool& listed)
{
    // Under JACK that is known without a listing; a stream that does not
    // play on its devices is closed, and the devices listed after that.
    if (!streamRuns() || StreamLeftItsDevices())
        return false;
    if (streamOnJack()) {
        ProbeAudioIO();
        listed = true;
    }
    if (GetAudioDeviceID(gRunningOutput.c_str()) < 0)
        return false;
    const std::string problem = outputProblem();
    if (problem.empty())
        return false;
    std::printf("%s; still playing on \"%s\"\n", problem.c_str(), gRunningOutput.c_str());
    return true;
}

enum class OpenOutcome {
    opened,
    // The settings start no stream, said in a line.
    noStream,
    // The open failed, or reached another device: a device that left
    // meanwhile explains it, or a device that refuses.
    failed,
    // As failed, for a stream with input.
    failedWithInput,
};

// The stored devices opened on the devices of the last probe; without
// input when the input refused to open on these same devices.
OpenOutcome openStoredDevices(MissingDevice missing, bool inputRefused)
{
    if (gAudioIDDevNames.empty()) {
        sayNoStream("no audio devices found (is an audio server running?)");
        return OpenOutcome::noStream;
    }
    // The record then names the devices that play, as the dialog shows them.
    if (missing != MissingDevice::noStream) {
        ListedAudioDevice(gState->audioInputDevice, AudioDirection::input);
        ListedAudioDevice(gState->audioOutputDevice, AudioDirection::output);
    }
    struct Wanted {
        const char* stored;
        AudioDirection direction;
        int defaultDevice;
        AudioDeviceChoice choice;
    };
    Wanted wanted[] = {{gState->audioInputDevice, AudioDirection::input, gDefaultAudioInputDev, {}},
                       {gState->audioOutputDevice, AudioDirection::output, gDefaultAudioOutputDev, {}}};
    for (auto& device : wanted)
        device.choice = ChooseAudioDevice(device.stored, device.direction, gAudioIDDevNames, device.defaultDevice);
    Wanted& input = wanted[0];
    const Wanted& output = wanted[1];
    if (output.choice.device < 0) {
        if (sayNoStream(std::string("audio device \"") + output.stored + "\" " +
                        absence(output.stored, AudioDirection::output))) {
            printDeviceList();
            std::printf("settings file: %s\n", gINIPath[0] ? gINIPath : "none");
        }
        return OpenOutcome::noStream;
    }
    if (const auto device = static_cast<std::size_t>(output.choice.device);
        device >= gDeviceOutputChannels.size() || gDeviceOutputChannels[device] == 0) {
        sayNoStream("audio device " + quotedDevice(static_cast<unsigned int>(device)) + " has no output channels");
        return OpenOutcome::noStream;
    }
    // Many devices only play (HDMI, USB converters, a server without
    // capture ports): without a usable input the stream plays all the same,
    // and the plug-in gets no input, as from a host without one.
    char noInput[512] = "";
    if (input.choice.device < 0 && std::strcmp(input.stored, kBuiltInInput) == 0)
        std::snprintf(noInput, sizeof noInput, "\"%s\": the system has no input device", kBuiltInInput);
    else if (input.choice.device < 0)
        std::snprintf(noInput, sizeof noInput, "audio device \"%s\" %s", input.stored,
                      absence(input.stored, AudioDirection::input).c_str());
    else if (const auto device = static_cast<std::size_t>(input.choice.device);
             device >= gDeviceInputChannels.size() || gDeviceInputChannels[device] == 0)
        std::snprintf(noInput, sizeof noInput, "audio device \"%s\" has no input channels",
                      GetAudioDeviceName(input.choice.device).c_str());
    const auto playWithoutInput = [&](const char* reason) {
        std::printf("no audio input: %s; playing without input\n", reason);
        input.choice = {static_cast<int>(kNoInputDevice), false};
    };
    // The input the record names is not there to open: once it is, the
    // stream no longer plays what the record names.
    const bool namedInputMissing = *noInput != '\0';
    if (namedInputMissing)
        playWithoutInput(noInput);
    const StreamProblems problems = mendStreamSettings(static_cast<unsigned int>(input.choice.device),
                                                       static_cast<unsigned int>(output.choice.device));
    if (!problems.output.empty()) {
        sayNoStream(problems.output);
        return OpenOutcome::noStream;
    }
    // An input that exists but cannot be opened is no reason for silence
    // either.
    if (!problems.input.empty())
        playWithoutInput(problems.input.c_str());
    for (const auto& device : wanted)
        if (device.choice.isDefault)
            std::printf("audio %s device \"%s\": using the default %s device \"%s\"\n",
                        directionName(device.direction), device.stored, directionName(device.direction),
                        GetAudioDeviceName(device.choice.device).c_str());
    const auto open = [&](unsigned int inId) {
        return InitialiseAudio(inId, static_cast<unsigned int>(output.choice.device),
                               storedNumber("sr", gState->sampleRate), storedNumber("iovs", gState->ioVectorSize),
                               kChannels, gState->in1 - 1u, gState->out1 - 1u);
    };
    auto inId = static_cast<unsigned int>(input.choice.device);
    // A busy input, or one the library refuses: the output alone may open,
    // and only then is the input said not to open.
    const bool refused = inputRefused && inId != kNoInputDevice;
    if (refused)
        inId = kNoInputDevice;
    if (!open(inId))
        return inId == kNoInputDevice ? OpenOutcome::failed : OpenOutcome::failedWithInput;
    if (refused) {
        std::snprintf(noInput, sizeof noInput, "audio device \"%s\" could not be opened",
                      GetAudioDeviceName(input.choice.device).c_str());
        playWithoutInput(noInput);
    }
    gStreamWithoutNamedInput = namedInputMissing;
    return OpenOutcome::opened;
}

// The stream of the stored settings, on the devices the server lists now.
// The devices are opened by their place in the list the last probe made, so
// that probe comes right before the open, after the old stream has closed;
// a device that leaves meanwhile makes the open fail or, under JACK, connect
// to another device, and the start is made once more on the devices then.
bool startStoredStream(MissingDevice missing)
{
    if (gState->driver != 0) {
        sayNoStream(DescribeSetting(kAudioSection, "driver") + ": " + std::to_string(gState->driver) +
                    " is not an audio driver here; the only one is 0, the system's audio service (JACK, "
                    "PulseAudio or ALSA)");
        return false;
    }
    bool listed = false;
    if (missing == MissingDevice::keepPlaying && playsOn(listed))
        return false;
    if (!closeOpenStream())
        return false;
    // JACK never lists the shell's own clients, so the places of a listing
    // made while the old stream ran hold once it has closed: one listing.
    if (!listed || !streamOnJack())
        ProbeAudioIO();
    bool inputRefused = false;
    for (int round = 0;; ++round) {
        const unsigned int losses = gLossesTaken;
        gReachedAnotherDevice = false;
        const OpenOutcome outcome = openStoredDevices(missing, inputRefused);
        if (outcome == OpenOutcome::opened)
            return true;
        if (outcome == OpenOutcome::noStream || gLossesTaken != losses)
            return false;
        // Every retry opens the devices as they are listed after the failure.
        const std::vector<std::string> before = gAudioIDDevNames;
        ProbeAudioIO();
        const bool devicesMoved = gAudioIDDevNames != before || gReachedAnotherDevice;
        if (devicesMoved && round < kOpenRounds)
            continue;
        // The same devices: one of them refuses. The input may be the one.
        if (!devicesMoved && outcome == OpenOutcome::failedWithInput && !inputRefused) {
            inputRefused = true;
            continue;
        }
        sayNoStream(devicesMoved ? "the audio devices kept changing while the stream opened"
                                 : "audio device " + quotedName(gState->audioOutputDevice) + " could not be opened");
        return false;
    }
}

// The audio and MIDI objects anew for the system that runs now, then the
// stored stream and ports on them.
bool startAnew(MissingDevice missing)
{
    TryToChangeAudioDriverType();
    if (!startStoredStream(missing))
        return false;
    gAudioSystemLost = false;
    gMidiSystemLost = false;
    RestartMidi();
    return true;
}

} // namespace

bool TryToChangeAudio(MissingDevice missing)
{
    if (!OnServerThread())
        return ServerStep(kServerAnswerTime, kChangeLines, [missing] { return TryToChangeAudio(missing); });
    if (!gState)
        return false;
    releaseLostStream();
    // After a loss the audio object, its devices and the MIDI objects are
    // made anew, for the server that runs now (a restarted one, or another
    // audio system); the MIDI ports only once a stream runs, so a start
    // without a server changes nothing else.
    if (gAudioSystemLost)
        return startAnew(missing);
    const unsigned int losses = gLossesTaken;
    if (startStoredStream(missing)) {
        if (gMidiSystemLost) {
            gMidiSystemLost = false;
            RestartMidi();
        }
        return true;
    }
    // A loss found on the way (the old stream's close or the new open
    // failed): the server may run again already.
    return gLossesTaken != losses && startAnew(missing);
}

void ChooseAudioSystemAnew()
{
    if (gAudioSystemLost || (gDAC && gDAC->isStreamOpen() && gDAC->isStreamRunning()))
        return;
    // Only the system services the start chooses from; a stand-in stays.
    constexpr RtAudio::Api kSystemApis[] = {RtAudio::UNIX_JACK, RtAudio::LINUX_PULSE, RtAudio::LINUX_ALSA,
                                            RtAudio::LINUX_OSS};
    if (gDAC && std::ranges::count(kSystemApis, gDAC->getCurrentApi()) == 0)
        return;
    if (!gDAC || gAudioIDDevNames.empty()) {
        gAudioSystemLost = true;
        return;
    }
    try {
        // The start's choice: the first system that lists a device.
        RtAudio now(RtAudio::UNSPECIFIED);
        if (now.getCurrentApi() != gDAC->getCurrentApi())
            gAudioSystemLost = true;
    } catch (const RtAudioError& error) {
        PrintLibraryError(error);
    }
}

bool StreamLeftItsDevices()
{
    if (!streamRuns())
        return false;
    if (streamOnJack())
        return JackDeviceLeft(WatchedDevice::output) || JackDeviceLeft(WatchedDevice::input);
    // Other systems tell nothing: their devices are listed.
    ProbeAudioIO();
    return GetAudioDeviceID(gRunningOutput.c_str()) < 0 ||
           (!gRunningInput.empty() && GetAudioDeviceID(gRunningInput.c_str()) < 0);
}

namespace {

// The record as the next open takes it: a device it names that is not
// listed becomes the first listed one of its direction (its stand-in).
AppState recordAsItOpens()
{
    AppState record = *gState;
    const auto standIn = [](char (&stored)[kStateTextSize], AudioDirection direction) {
        const std::vector<unsigned int>& devices =
            direction == AudioDirection::input ? gAudioInputDevs : gAudioOutputDevs;
        if (ShownAudioDevice(stored, direction).standIn)
            std::snprintf(stored, kStateTextSize, "%s", GetAudioDeviceName(static_cast<int>(devices.front())).c_str());
    };
    standIn(record.audioInputDevice, AudioDirection::input);
    standIn(record.audioOutputDevice, AudioDirection::output);
    return record;
}

} // namespace

bool StreamPlaysTheRecord()
{
    if (gAudioSystemLost)
        return false;
    // Without an audio object nothing can play.
    if (!gDAC)
        return true;
    // Listed as a device that plays: not one a stand-in shows for.
    const ShownDevice output = ShownAudioDevice(gState->audioOutputDevice, AudioDirection::output);
    const bool outputListed = output.place >= 0 && !output.standIn;
    if (!streamRuns())
        return !outputListed;
    if (StreamLeftItsDevices())
        return false;
    // The input it played without is there now.
    const ShownDevice input = ShownAudioDevice(gState->audioInputDevice, AudioDirection::input);
    if (gStreamWithoutNamedInput && input.place >= 0 && !input.standIn)
        return false;
    // A stand-in plays while a device named is gone: the output's whatever
    // it is, the input's when it is the one the next open would take.
    return !outputListed || !gActiveState || AudioSettingsInStateAreEqual(*gActiveState, recordAsItOpens());
}

bool StreamMayNotPlayTheRecord()
{
    return gAudioSystemLost || (gDAC && !streamRuns()) || !gActiveState ||
           !AudioSettingsInStateAreEqual(*gActiveState, *gState) || gStreamWithoutNamedInput ||
           (streamOnJack() && StreamLeftItsDevices());
}

bool AudioSystemLost()
{
    // While a step the window gave up on still runs, its flag is its own.
    return (OnServerThread() || !ServerCallPending()) && (gAudioSystemLost || gMidiSystemLost);
}

bool AudioServerShutDownNoticed() { return JackServerLossNoticed(); }

bool AudioServerKnownSilent()
{
    return ServerCallPending() || (gWatch.active && gWatch.stalled && !JackServerLossNoticed());
}

bool InitialiseAudio(unsigned int inId, unsigned int outId, unsigned int sampleRate, unsigned int ioVectorSize,
                     unsigned int channels, unsigned int firstInputChannel, unsigned int firstOutputChannel)
{
    releaseLostStream();
    if (!gDAC || !closeOpenStream())
        return false;

    RtAudio::StreamParameters outputParameters{.deviceId = outId, .nChannels = channels,
                                               .firstChannel = firstOutputChannel};
    RtAudio::StreamParameters inputParameters{.deviceId = inId, .nChannels = channels,
                                              .firstChannel = firstInputChannel};
    const bool withInput = inId != kNoInputDevice;

    gIOVS = ioVectorSize;
    gSigVS = kDefaultSignalVectorSize;
    if (gState) {
        MendSettings(*gState);
        gSigVS = storedNumber("sigvs", gState->signalVectorSize);
    }

    std::printf("\ntrying to start audio stream @ %i sr, %i iovs, %i sigvs\nindev = %i:%s\noutdev = %i:%s\n",
                static_cast<int>(sampleRate), static_cast<int>(gIOVS), static_cast<int>(gSigVS),
                withInput ? static_cast<int>(inId) : -1,
                withInput ? GetAudioDeviceName(static_cast<int>(inId)).c_str() : "none",
                static_cast<int>(outId), GetAudioDeviceName(static_cast<int>(outId)).c_str());

    RtAudio::StreamOptions options;
    options.flags = RTAUDIO_NONINTERLEAVED;
    options.numberOfBuffers = 0;
    options.streamName = "";
    options.priority = 0;

    gBufIndex = 0;
    gVecElapsed = 0;
    gFadeMult = 0.0;

    if (gPluginInstance) {
        gPluginInstance->SetBlockSize(static_cast<int>(gSigVS));
        gPluginInstance->SetSampleRate(sampleRate);
        gPluginInstance->Reset();
    }

    // Watched from before the connections are made, so that a device that
    // leaves once they are is known to have gone.
    if (gDAC->getCurrentApi() == RtAudio::UNIX_JACK) {
        WatchJackDevice(WatchedDevice::output, GetAudioDeviceName(static_cast<int>(outId)));
        WatchJackDevice(WatchedDevice::input, withInput ? GetAudioDeviceName(static_cast<int>(inId)) : "");
    }
    bool activated = false;
    const unsigned long clientsBefore = JackClientsMark();
    TakeJackConnectedClients();
    try {
        gDAC->openStream(&outputParameters, withInput ? &inputParameters : nullptr, RTAUDIO_FLOAT64, sampleRate,
                         &gIOVS, AudioCallback, nullptr, &options);
        if (gPluginInstance)
            gPluginInstance->OnActivate(true);
        activated = true;
        gDAC->startStream();
    } catch (const RtAudioError& error) {
        PrintLibraryError(error);
        if (activated)
            deactivatePlug();
        if (gDAC->isStreamOpen())
            gDAC->closeStream();
        // Some failed opens leave the library's client on the server, which
        // would take the stream's name from the next one.
        CloseJackClientsOpenedSince(clientsBefore);
        unwatchStream();
        return false;
    }
    // JACK devices are clients that come and go: one that left after the
    // probe moves the others' places, and the library then connects the
    // stream to the device that took the place.
    for (const std::string& device : TakeJackConnectedClients())
        if (device != GetAudioDeviceName(static_cast<int>(outId)) &&
            (!withInput || device != GetAudioDeviceName(static_cast<int>(inId)))) {
            std::printf("the audio devices changed while the stream opened: it reached \"%s\"\n", device.c_str());
            gReachedAnotherDevice = true;
            closeOpenStream();
            return false;
        }

    // The library writes back the size the device or server runs: under
    // JACK, the server's period.
    if (gIOVS != ioVectorSize && gState) {
        const auto api = gDAC->getCurrentApi();
        SayUnusableSetting(*gState, kAudioSection, "iovs",
                           std::string("the audio ") +
                               (api == RtAudio::UNIX_JACK || api == RtAudio::LINUX_PULSE ? "server" : "device") +
                               " runs buffers of " + std::to_string(gIOVS) + " frames, not " +
                               std::to_string(ioVectorSize));
    }
    gStatistics.ran = true;
    gStatistics.sampleRate = sampleRate;
    gRunningOutput = GetAudioDeviceName(static_cast<int>(outId));
    gRunningInput = withInput ? GetAudioDeviceName(static_cast<int>(inId)) : std::string();
    watchNewStream();
    if (gActiveState && gState)
        *gActiveState = *gState;
    return true;
}

int AudioCallback(void* outputBuffer, void* inputBuffer, unsigned int nFrames, double /*streamTime*/,
                  RtAudioStreamStatus status, void* /*userData*/)
{
    const auto start = Clock::now();
    gInCallback.store(true);
    // The fade and the scaling below must not turn a tiny output into a
    // subnormal sample on its way to the device.
    ScopedFlushDenormals flushDenormals;

    if (status != 0) {
        gStatistics.underflows.fetch_add(1, std::memory_order_relaxed);
        gStatistics.unreportedUnderflows.fetch_add(1, std::memory_order_relaxed);
    }

    auto* output = static_cast<double*>(outputBuffer);
    auto* input = static_cast<double*>(inputBuffer);
    const bool monoInput = gState && SharedField(gState->monoInput).load(std::memory_order_relaxed) != 0;
    double* input1 = input;
    double* input2 = input ? (monoInput ? input : input + nFrames) : nullptr;

    if (gVecElapsed.load(std::memory_order_relaxed) < kSilentBuffers || !gPluginInstance) {
        std::fill(output, output + kChannels * nFrames, 0.0);
    } else {
        const double fadeStep = 1.0 / nFrames;
        for (unsigned int i = 0; i < nFrames; ++i) {
            gBufIndex = i % gSigVS;
            if (gBufIndex == 0) {
                double* inputs[kChannels] = {input1 ? input1 + i : nullptr, input2 ? input2 + i : nullptr};
                double* outputs[kChannels] = {output + i, output + nFrames + i};
                gPluginInstance->LockMutexAndProcessDoubleReplacing(inputs, outputs,
                                                                   static_cast<int>(std::min(gSigVS, nFrames - i)));
            }
            // Clamped: with a buffer size such as 96 or 480 the last step
            // would otherwise overshoot 1 for the rest of the run.
            if (gFadeMult < 1.0)
                gFadeMult = std::min(1.0, gFadeMult + fadeStep);
            output[i] = output[i] * gFadeMult * kOutputScale;
            output[nFrames + i] = output[nFrames + i] * gFadeMult * kOutputScale;
        }
    }

    gVecElapsed.fetch_add(1, std::memory_order_relaxed);
    gStatistics.buffers.fetch_add(1, std::memory_order_relaxed);
    recordDuration(start);
    gInCallback.store(false);
    return 0;
}

void StopAudioStream()
{
    releaseLostStream();
    // The shut-down ends every object a loss left: a start after it is new.
    gAudioSystemLost = false;
    gMidiSystemLost = false;
    if (gDAC) {
        abortRunningStream();
        deactivatePlug();
        gWatch.active = false;
        unwatchStream();
    }
    // What is left to say is said now, not a second later.
    reportUnderflows(true);
    if (gStatistics.ran) {
        const double worstMs = gStatistics.worstNanoseconds.load() / 1e6;
        const double budgetMs = gStatistics.sampleRate ? 1000.0 * gIOVS / gStatistics.sampleRate : 0.0;
        std::printf("audio: %u buffers, %u underflows, worst buffer %.2f ms of %.2f ms\n",
                    gStatistics.buffers.load(), gStatistics.underflows.load(), worstMs, budgetMs);
        gStatistics.ran = false;
    }
}

namespace {

// A device the stream or the MIDI input uses has left: said once, from the
// main thread, as libjack's threads only mark it. A lost server says more.
void sayDevicesThatLeft()
{
    if (JackServerLossNoticed())
        return;
    if (TakeJackDeviceLeftNotice(WatchedDevice::output))
        std::printf("audio output device \"%s\" left; silent until it is back and Apply or OK is pressed\n",
                    gRunningOutput.c_str());
    if (TakeJackDeviceLeftNotice(WatchedDevice::input))
        std::printf("audio input device \"%s\" left; no audio input until it is back and Apply or OK is pressed\n",
                    gRunningInput.c_str());
    if (TakeJackDeviceLeftNotice(WatchedDevice::midiInput))
        SayMidiInputLeft();
}

} // namespace

void AudioWatchdogTick()
{
    // Also while a step waits: the keys of a keyboard that went are let go
    // at once.
    if (TakeMidiInputDisconnectedNotice())
        ReleaseHeldMidiNotes();
    reportUnderflows();
    // A step still waiting for the server owns the stream and its watch.
    if (ServerCallPending())
        return;
    PreferencesTick();
    ReleaseLostAudioServer();
    sayDevicesThatLeft();
    if (!gWatch.active)
        return;
    const unsigned int count = gVecElapsed.load();
    const auto now = Clock::now();
    if (count != gWatch.lastCount) {
        gWatch.lastCount = count;
        gWatch.lastMove = now;
        if (gWatch.stalled) {
            gWatch.stalled = false;
            std::printf("audio stream running again: audio buffers flow again\n");
        }
        return;
    }
    if (!gWatch.stalled && now - gWatch.lastMove >= kStalledStreamTime) {
        gWatch.stalled = true;
        std::printf("audio stream stalled: no audio buffers for 2 s\n");
    }
}

void ReleaseLostAudioServer()
{
    // The tick asks many times a second: the server thread only for a notice.
    if (OnServerThread())
        releaseLostStream();
    else if (JackServerLossNoticed())
        WithAudioServer(kServerAnswerTime, {}, releaseLostStream);
}

StepOutcome RunAudioServerStep(std::chrono::milliseconds deadline, const ServerStepLines& lines,
                               const std::function<void()>& step)
{
    if (OnServerThread()) {
        step();
        return StepOutcome::ran;
    }
    // A stalled stream's server is paused or frozen: every call would wait
    // for it. A loss noticed says it is gone instead, which libjack answers
    // at once.
    if (AudioServerKnownSilent()) {
        SayAudioServerSilent(lines.refused);
        return StepOutcome::refused;
    }
    if (RunServerCall(step, deadline))
        return StepOutcome::ran;
    SayAudioServerSilent(lines.late);
    return StepOutcome::late;
}

bool WithAudioServer(std::chrono::milliseconds deadline, const ServerStepLines& lines,
                     const std::function<void()>& step)
{
    return RunAudioServerStep(deadline, lines, step) == StepOutcome::ran;
}

void SayAudioServerSilent(const char* consequence)
{
    if (consequence)
        std::printf("audio server does not answer: %s\n", consequence);
}

