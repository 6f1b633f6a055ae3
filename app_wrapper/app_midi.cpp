#include "app_main.h"

#include "app_jack_clients.h"
#include "app_midi_gate.h"
#include "app_server_calls.h"
#include "app_shell_print.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace {

constexpr char kInputClientName[] = "RtMidi Input Client";
constexpr char kOutputClientName[] = "RtMidi Output Client";
constexpr char kInputSystemPortName[] = "RtMidi Input";
constexpr char kOutputSystemPortName[] = "RtMidi Output";
constexpr char kOff[] = "off";
constexpr char kVirtualInput[] = "virtual input";
constexpr char kVirtualOutput[] = "virtual output";
// Choices before the system's ports in the lists: "off" and the virtual port.
constexpr int kFirstSystemPortChoice = 2;
constexpr std::size_t kLongestMessage = 3;

// Lets MIDI messages reach the plug-in object from the application's load
// until the shut-down has closed the gate and every running callback left.
std::atomic<bool> gGateOpen{true};
std::atomic<int> gCallbacksInFlight{0};

struct InFlight {
    InFlight() { gCallbacksInFlight.fetch_add(1); }
    ~InFlight() { gCallbacksInFlight.fetch_sub(1); }
};

// The keys the MIDI input holds down in the plug-in, by key whatever the
// channel, as the plug-in's receiver counts them: set by the MIDI thread,
// taken when the input's source goes, which never sends their note-offs.
constexpr int kKeys = 128;
std::array<std::atomic<bool>, kKeys> gHeldKeys{};

void trackHeldKey(const IMidiMsg& msg)
{
    const int status = msg.StatusMsg();
    const int key = msg.NoteNumber();
    if ((status != IMidiMsg::kNoteOn && status != IMidiMsg::kNoteOff) || key < 0 || key >= kKeys)
        return;
    gHeldKeys[static_cast<std::size_t>(key)].store(status == IMidiMsg::kNoteOn && msg.Velocity() > 0);
}

template <class Midi>
std::vector<std::string> livePortNames(Midi* midi)
{
    std::vector<std::string> names;
    if (!midi)
        return names;
    try {
        const unsigned int count = midi->getPortCount();
        for (unsigned int i = 0; i < count; ++i)
            names.push_back(midi->getPortName(i));
    } catch (const RtMidiError& error) {
        PrintLibraryError(error);
    }
    return names;
}

template <class Midi>
void fillChoices(std::vector<std::string>& choices, Midi* midi, const char* virtualChoice)
{
    choices = {kOff, virtualChoice};
    for (auto& name : livePortNames(midi))
        choices.push_back(std::move(name));
}

// The stored port names said to be missing, each until it is found again:
// a port is said each time it goes missing, not at each look.
std::vector<std::string> gSaidMissingPorts;

std::string missingPortKey(const char* label, const std::string& name) { return std::string(label) + '\n' + name; }
// The choice that could not be opened on the MIDI objects of now, said
// once: only a change of choice or new objects try it again.
std::string gUnopenableInput;
std::string gUnopenableOutput;

void sayPortNotFound(const char* label, const char* name, const std::vector<std::string>& livePorts)
{
    const std::string key = missingPortKey(label, name);
    if (std::ranges::count(gSaidMissingPorts, key) > 0)
        return;
    gSaidMissingPorts.push_back(key);
    std::string ports;
    for (const auto& port : livePorts)
        ports += (ports.empty() ? "\"" : ", \"") + port + "\"";
    std::printf("%s \"%s\" not found; no %s until \"%s\" is back; ports: %s; settings file: %s\n", label, name, label,
                name, ports.empty() ? "none" : ports.c_str(), gINIPath[0] ? gINIPath : "none");
}

// The choice opened: kNotOpened when the port could not be opened or there
// is no MIDI object (without a MIDI system, its server lost, nothing is
// listed and a stored port waits for the next one); kNotFound for a name the
// MIDI system does not list, which stays the user's choice: no port is open
// until it is back. Only a missing key, no name the user gave, is stored as
// "off".
constexpr int kNotOpened = -1;
constexpr int kNotFound = -2;

template <class Midi>
int choosePort(Midi* midi, const char* label, const char* name, char* storedName, const char* virtualChoice,
               const std::string& virtualPortName, const char* systemPortName)
{
    const bool missingKey = std::strcmp(name, kMissingMidiInput) == 0 || std::strcmp(name, kMissingMidiOutput) == 0;
    if (!midi && !missingKey)
        return kNotOpened;
    const std::vector<std::string> livePorts = livePortNames(midi);
    int choice = MidiPortNumber(name, virtualChoice, livePorts);
    if (choice < 0 && missingKey) {
        if (storedName) {
            std::snprintf(storedName, kStateTextSize, "%s", kOff);
            if (!gPreferencesOpen)
                UpdateINI();
        }
        choice = 0;
    }
    if (choice < 0)
        sayPortNotFound(label, name, livePorts);
    else
        std::erase(gSaidMissingPorts, missingPortKey(label, name));
    if (!midi)
        return kNotOpened;
    try {
        midi->closePort();
        if (choice < 0)
            return kNotFound;
        if (choice == 1)
            midi->openVirtualPort(virtualPortName);
        else if (choice >= kFirstSystemPortChoice)
            midi->openPort(static_cast<unsigned int>(choice - kFirstSystemPortChoice), systemPortName);
    } catch (const RtMidiError& error) {
        PrintLibraryError(error);
        try {
            midi->closePort();
        } catch (const RtMidiError&) {
        }
        return kNotOpened;
    }
    return choice;
}

template <class Midi>
Midi* createMidi(RtMidi::Api api, const char* clientName)
{
    try {
        return new Midi(api, clientName);
    } catch (const RtMidiError& error) {
        PrintLibraryError(error);
        return nullptr;
    }
}

} // namespace

std::string gOpenMidiInput = kOff;
std::string gOpenMidiOutput = kOff;

void ReleaseHeldMidiNotes()
{
    constexpr int kNoteOffStatus = 0x80;
    for (int key = 0; key < kKeys; ++key) {
        if (!gHeldKeys[static_cast<std::size_t>(key)].exchange(false) || !gPluginInstance)
            continue;
        IMidiMsg noteOff(0, kNoteOffStatus, key, 0);
        gPluginInstance->ProcessMidiMsg(&noteOff);
    }
}

void SayMidiInputLeft()
{
    std::printf("MIDI input \"%s\" left; no MIDI input until it is back and Apply or OK is pressed\n",
                gOpenMidiInput.c_str());
    // One absence, one line: a look at the ports while it is gone says
    // nothing more.
    const std::string key = missingPortKey("MIDI input", gOpenMidiInput);
    if (std::ranges::count(gSaidMissingPorts, key) == 0)
        gSaidMissingPorts.push_back(key);
}

void OpenMidiGate() { gGateOpen.store(true); }

void CloseMidiGateAndWait()
{
    gGateOpen.store(false);
    while (gCallbacksInFlight.load() != 0)
        std::this_thread::yield();
}

int MidiPortNumber(const char* name, const char* virtualName, const std::vector<std::string>& livePorts)
{
    if (std::strcmp(name, kOff) == 0)
        return 0;
    if (std::strcmp(name, virtualName) == 0)
        return 1;
    const auto found = std::find(livePorts.begin(), livePorts.end(), name);
    return found == livePorts.end() ? -1 : static_cast<int>(found - livePorts.begin()) + kFirstSystemPortChoice;
}

namespace {

template <class Midi>
bool deleteJackMidi(Midi*& midi)
{
    if (!midi || midi->getCurrentApi() != RtMidi::UNIX_JACK)
        return false;
    delete midi;
    midi = nullptr;
    return true;
}

} // namespace

bool ReleaseJackMidi()
{
    // No callback may run in an input object being deleted.
    CloseMidiGateAndWait();
    const bool input = deleteJackMidi(gMidiIn);
    if (input) {
        WatchJackDevice(WatchedDevice::midiInput, {});
        ReleaseHeldMidiNotes();
    }
    const bool output = deleteJackMidi(gMidiOut);
    ForgetJackMidiClientOutOfGraph();
    if (!gMidiIn)
        gOpenMidiInput = kOff;
    if (!gMidiOut)
        gOpenMidiOutput = kOff;
    gMIDIInputDevNames.clear();
    gMIDIOutputDevNames.clear();
    OpenMidiGate();
    return input || output;
}

void RestartMidi()
{
    CloseMidiGateAndWait();
    delete gMidiIn;
    gMidiIn = nullptr;
    delete gMidiOut;
    gMidiOut = nullptr;
    OpenMidiGate();
    ReleaseHeldMidiNotes();
    ForgetJackMidiClientOutOfGraph();
    gUnopenableInput.clear();
    gUnopenableOutput.clear();
    InitialiseMidi();
    ProbeMidiIO();
    if (!gState)
        return;
    ChooseMidiInput(gState->midiInputDevice);
    ChooseMidiOutput(gState->midiOutputDevice);
}

bool InitialiseMidi()
{
    // Before a new client opens.
    ReleaseLostAudioServer();
    // The ALSA sequencer is missing on many machines without sound cards;
    // JACK MIDI then still works when a JACK server runs.
    const bool audioOnJack = gDAC && gDAC->getCurrentApi() == RtAudio::UNIX_JACK;
    RtMidi::Api api = audioOnJack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
    if (api == RtMidi::LINUX_ALSA) {
        try {
            gMidiIn = new RtMidiIn(api, kInputClientName);
        } catch (const RtMidiError&) {
            api = RtMidi::UNIX_JACK;
        }
    }
    if (!gMidiIn)
        gMidiIn = createMidi<RtMidiIn>(api, kInputClientName);
    if (!gMidiIn)
        return false;
    std::printf("MIDI API: %s\n", RtMidi::getApiDisplayName(gMidiIn->getCurrentApi()).c_str());

    gMidiOut = createMidi<RtMidiOut>(api, kOutputClientName);
    if (!gMidiOut)
        return false;
    try {
        gMidiIn->setCallback(MIDICallback, nullptr);
        gMidiIn->ignoreTypes(true, true, true);
    } catch (const RtMidiError& error) {
        PrintLibraryError(error);
        return false;
    }
    return true;
}

MidiChoices ListMidiChoices()
{
    ReleaseLostAudioServer();
    MidiChoices choices;
    if (!gMidiIn || !gMidiOut)
        return choices;
    fillChoices(choices.inputs, gMidiIn, kVirtualInput);
    fillChoices(choices.outputs, gMidiOut, kVirtualOutput);
    return choices;
}

void TakeMidiChoices(MidiChoices choices)
{
    gMIDIInputDevNames = std::move(choices.inputs);
    gMIDIOutputDevNames = std::move(choices.outputs);
}

void ProbeMidiIO() { TakeMidiChoices(ListMidiChoices()); }

const std::vector<std::string>& MidiPortChoices(bool input)
{
    static const std::vector<std::string> inputsWithoutPorts{kOff, kVirtualInput};
    static const std::vector<std::string> outputsWithoutPorts{kOff, kVirtualOutput};
    const std::vector<std::string>& listed = input ? gMIDIInputDevNames : gMIDIOutputDevNames;
    if (!listed.empty())
        return listed;
    return input ? inputsWithoutPorts : outputsWithoutPorts;
}

int GetMIDIInPortNumber(const char* name)
{
    ReleaseLostAudioServer();
    return MidiPortNumber(name, kVirtualInput, livePortNames(gMidiIn));
}

int GetMIDIOutPortNumber(const char* name)
{
    ReleaseLostAudioServer();
    return MidiPortNumber(name, kVirtualOutput, livePortNames(gMidiOut));
}

bool ChooseMidiInput(const char* name)
{
    if (!OnServerThread()) {
        const std::string copy = name;
        return ServerStep(kServerAnswerTime, kChangeLines, [copy] { return ChooseMidiInput(copy.c_str()); });
    }
    // Before gMidiIn is read: the release may delete it.
    ReleaseLostAudioServer();
    // The name is copied: the missing-key rule may overwrite the stored one.
    const std::string wanted = name;
    const std::string virtualPort = std::string("To ") + kProductName;
    // Under JACK a port is another client's, named "client:port": watched
    // from before the connection is made, which adds the port to the watch.
    const bool onJack = gMidiIn && gMidiIn->getCurrentApi() == RtMidi::UNIX_JACK;
    const bool portOfAClient = wanted != kOff && wanted != kVirtualInput;
    WatchJackDevice(WatchedDevice::midiInput, onJack && portOfAClient ? wanted.substr(0, wanted.find(':')) : "");
    const int choice = choosePort(gMidiIn, "MIDI input", name, gState ? gState->midiInputDevice : nullptr,
                                  kVirtualInput, virtualPort, kInputSystemPortName);
    // The port closed, whatever opens next: its source's keys are let go,
    // and the notice of its own disconnection, told meanwhile, with them.
    ReleaseHeldMidiNotes();
    TakeMidiInputDisconnectedNotice();
    gOpenMidiInput = choice > 0 ? wanted : kOff;
    gUnopenableInput = choice == kNotOpened && gMidiIn ? wanted : std::string();
    if (choice < kFirstSystemPortChoice)
        WatchJackDevice(WatchedDevice::midiInput, {});
    if (choice == kNotFound)
        return false;
    if (choice < 0 && !gMidiIn)
        std::printf("MIDI input: none (no MIDI system runs; \"%s\" stays chosen)\n",
                    gState ? gState->midiInputDevice : wanted.c_str());
    else if (choice < 0)
        std::printf("MIDI input: none (\"%s\" could not be opened)\n", wanted.c_str());
    else if (choice == 0 && gINIPath[0])
        std::printf("MIDI input: off \u2014 set indev in [%s] of %s to \"%s\" or a port name\n", kMidiSection,
                    gINIPath, kVirtualInput);
    else if (choice == 0)
        std::printf("MIDI input: off\n");
    else if (choice == 1)
        std::printf("MIDI input: \"%s\" (virtual port)\n", virtualPort.c_str());
    else
        std::printf("MIDI input: \"%s\"\n", wanted.c_str());
    return choice >= 0;
}

bool ChooseMidiOutput(const char* name)
{
    if (!OnServerThread()) {
        const std::string copy = name;
        return ServerStep(kServerAnswerTime, kChangeLines, [copy] { return ChooseMidiOutput(copy.c_str()); });
    }
    ReleaseLostAudioServer();
    const std::string wanted = name;
    const int choice = choosePort(gMidiOut, "MIDI output", name, gState ? gState->midiOutputDevice : nullptr,
                                  kVirtualOutput, std::string("From ") + kProductName, kOutputSystemPortName);
    gOpenMidiOutput = choice > 0 ? wanted : kOff;
    gUnopenableOutput = choice == kNotOpened && gMidiOut ? wanted : std::string();
    return choice >= 0;
}

bool MidiInputPlaysTheRecord()
{
    if (JackMidiClientOutOfGraph())
        return false;
    return !gState || !gMidiIn || gState->midiInputDevice == gUnopenableInput ||
           (!JackDeviceLeft(WatchedDevice::midiInput) && gOpenMidiInput == gState->midiInputDevice);
}

bool MidiOutputPlaysTheRecord()
{
    if (JackMidiClientOutOfGraph())
        return false;
    return !gState || !gMidiOut || gState->midiOutputDevice == gUnopenableOutput ||
           gOpenMidiOutput == gState->midiOutputDevice;
}

void OpenMidiPortsOfTheRecord()
{
    // A client the server left out of its graph connects nothing: the MIDI
    // objects anew, with the ports the record names.
    if (JackMidiClientOutOfGraph()) {
        RestartMidi();
        return;
    }
    if (!MidiInputPlaysTheRecord())
        ChooseMidiInput(gState->midiInputDevice);
    if (!MidiOutputPlaysTheRecord())
        ChooseMidiOutput(gState->midiOutputDevice);
}

void MIDICallback(double /*timeStamp*/, std::vector<unsigned char>* message, void* /*userData*/)
{
    const InFlight inFlight;
    if (!gGateOpen.load() || !message || message->empty())
        return;
    const std::size_t length = message->size();
    if (length > kLongestMessage) {
        std::printf("NOT EXPECTING %d midi callback msg len\n", static_cast<int>(length));
        return;
    }
    IMidiMsg msg(0, (*message)[0], length > 1 ? (*message)[1] : 0, length > 2 ? (*message)[2] : 0);
    const int channel = gState ? SharedField(gState->midiInputChannel).load(std::memory_order_relaxed) : 0;
    if (channel != 0 && msg.Channel() + 1 != channel)
        return;
    if (!gPluginInstance)
        return;
    gPluginInstance->ProcessMidiMsg(&msg);
    trackHeldKey(msg);
}
