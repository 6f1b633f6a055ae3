#pragma once

#include "IPlugStandalone.h"
#include "Swell.h"

#include <RtAudio.h>
#include <RtMidi.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr char kProductName[] = "ZorbVexor";

// ---------------------------------------------------------------------------
// Settings record

// Texts of the record are zero-terminated within this many bytes.
inline constexpr std::size_t kStateTextSize = 100;
inline constexpr char kBuiltInInput[] = "Built-in Input";
inline constexpr char kBuiltInOutput[] = "Built-in Output";

// The audio and MIDI settings. A plain record: the preferences keep whole
// copies of it. monoInput (audio thread) and midiInputChannel (MIDI thread)
// are shared with other threads and go through SharedField only.
struct AppState {
    uint16_t driver = 0;
    char audioInputDevice[kStateTextSize] = "Built-in Input";
    char audioOutputDevice[kStateTextSize] = "Built-in Output";
    char sampleRate[kStateTextSize] = "44100";
    char ioVectorSize[kStateTextSize] = "512";
    char signalVectorSize[kStateTextSize] = "32";
    uint16_t in1 = 1;
    uint16_t in2 = 2;
    uint16_t out1 = 1;
    uint16_t out2 = 2;
    alignas(std::atomic_ref<uint16_t>::required_alignment) uint16_t monoInput = 0;
    char midiInputDevice[kStateTextSize] = "off";
    char midiOutputDevice[kStateTextSize] = "off";
    alignas(std::atomic_ref<uint16_t>::required_alignment) uint16_t midiInputChannel = 0;
    uint16_t midiOutputChannel = 0;
};

// A number of the record that another thread reads while the main thread
// may change it.
inline std::atomic_ref<uint16_t> SharedField(uint16_t& field) { return std::atomic_ref<uint16_t>(field); }

bool AudioSettingsInStateAreEqual(const AppState& a, const AppState& b);
bool MIDISettingsInStateAreEqual(const AppState& a, const AppState& b);
// Copies every field; the fields other threads read are written through
// SharedField. Every assignment to gState after the launch goes through it.
void AssignAppState(AppState& destination, const AppState& source);

// ---------------------------------------------------------------------------
// Globals of the shell

// Holds the settings folder, then the settings file's path; empty when this
// run has no settings file.
inline constexpr std::size_t kINIPathSize = 200;

extern IPlugStandalone* gPluginInstance;
extern HWND gHWND;
extern RtAudio* gDAC;
extern RtMidiIn* gMidiIn;
extern RtMidiOut* gMidiOut;
extern AppState* gState;
extern AppState* gTempState;
extern AppState* gActiveState;
extern char gINIPath[kINIPathSize];
extern const char* homeDir;

extern std::vector<std::string> gAudioIDDevNames;
extern std::vector<unsigned int> gAudioInputDevs;
extern std::vector<unsigned int> gAudioOutputDevs;
extern std::vector<std::string> gMIDIInputDevNames;
extern std::vector<std::string> gMIDIOutputDevNames;

extern unsigned int gIOVS;
extern unsigned int gSigVS;
extern unsigned int gBufIndex;
extern std::atomic<unsigned int> gVecElapsed;
extern double gFadeMult;

// ---------------------------------------------------------------------------
// Settings file

inline constexpr char kAudioSection[] = "audio";
inline constexpr char kMidiSection[] = "midi";
// What a missing MIDI port key reads as: a name that matches no port and
// becomes "off" when the ports are opened.
inline constexpr char kMissingMidiInput[] = "no input";
inline constexpr char kMissingMidiOutput[] = "no output";

// "setting KEY in [SECTION] of PATH", how messages name a key the program
// cannot use.
std::string DescribeSetting(const char* section, const char* key);

// The load step of the application: fresh records, the settings path, the
// file read and written back. 1 when this run has no settings file, else 0;
// then it says why, once, and the program runs on the defaults. A value its
// key cannot hold is named as MendSettings names it and read as the key's
// default.
int LoadSettings();
// Replaces each value of the record that its key cannot hold (a number out
// of its key's range, a signal vector above the IO vector) by the key's
// default, each said in one line: "setting KEY in [SECTION] of PATH:
// "VALUE" is not a number from LOWEST to HIGHEST; using DEFAULT". True when
// one was replaced.
bool MendSettings(AppState& state);
// Replaces a value that the audio device or server refuses by the key's
// default, or by the value given, said in one line: "setting KEY in
// [SECTION] of PATH: REASON; using VALUE". Said once a run, and only for a
// value other than the key's default: the default is the program's own
// choice, replaced without a word.
void ReplaceSetting(AppState& state, const char* section, const char* key, const std::string& reason,
                    std::optional<unsigned int> value = std::nullopt);
// Says, as ReplaceSetting does, a value the device cannot use that stays in
// the record: "setting KEY in [SECTION] of PATH: REASON".
void SayUnusableSetting(const AppState& state, const char* section, const char* key, const std::string& reason);
// The default of a number or size key.
unsigned int SettingDefault(const char* section, const char* key);
// The number a text of a number or size key stands for when the key can
// hold it (digits only, within its range), else none.
std::optional<unsigned int> SettingNumber(const char* section, const char* key, const char* text);
// Writes every field of gState; nothing when this run has no settings file.
// A write that fails says so in one line ("settings file: cannot write PATH:
// REASON") and leaves gState as it is.
void UpdateINI();
// The open preferences dialog's part of the tick, while no step waits for
// the server: a Cancel or the picks that came during a step are made, and
// once a step that ran past its deadline has ended, the dialog shows what
// runs then. Main thread.
void PreferencesTick();
// True while the preferences dialog is open: what changes gState meanwhile
// (also a MIDI port name turned "off") reaches the file only with its OK.
extern std::atomic<bool> gPreferencesOpen;

// ---------------------------------------------------------------------------
// Audio
//
// TryToChangeAudioDriverType, ProbeAudioIO, TryToChangeAudio, the MIDI port
// choices and Cleanup call the audio server on its own thread
// (app_server_calls.h): called from the main thread, they wait for it for a
// bounded time, and change nothing while it is known not to answer.

bool TryToChangeAudioDriverType();
// Lists the devices anew: ListAudioDevices asks the audio object (server
// thread), TakeAudioDevices makes the lists of the answer.
void ProbeAudioIO();
std::vector<RtAudio::DeviceInfo> ListAudioDevices();
void TakeAudioDevices(const std::vector<RtAudio::DeviceInfo>& devices);
std::string GetAudioDeviceName(int idx);
// What the last probe learnt of a device; not probed when it has none.
RtAudio::DeviceInfo ProbedAudioDeviceInfo(unsigned int device);
int GetAudioDeviceID(const char* name);
// What a start does with a stored device that the devices listed right
// before the open lack.
enum class MissingDevice {
    // No stream (the program's start): the user chooses a device.
    noStream,
    // The first listed device of its direction, said; the record names it
    // (Apply and OK, which open what the dialog shows).
    firstListed,
    // A stream that plays on a device still listed plays on, said; else as
    // firstListed (Cancel, back to the settings the dialog opened with).
    keepPlaying,
};
bool TryToChangeAudio(MissingDevice missing = MissingDevice::noStream);
// The input device of a stream that plays without input.
inline constexpr unsigned int kNoInputDevice = ~0u;
bool InitialiseAudio(unsigned int inId, unsigned int outId, unsigned int sampleRate, unsigned int ioVectorSize,
                     unsigned int channels, unsigned int firstInputChannel, unsigned int firstOutputChannel);
int AudioCallback(void* outputBuffer, void* inputBuffer, unsigned int nFrames, double streamTime,
                  RtAudioStreamStatus status, void* userData);

// The device name without the maker: the text after the last ": ".
std::string TrimAudioDeviceName(const std::string& name);

// The device lists of a probe, with the system's default devices (-1: none).
struct AudioDeviceLists {
    std::vector<std::string> names;
    std::vector<unsigned int> inputs;
    std::vector<unsigned int> outputs;
    // Per device, as names; 0 for a device that could not be probed.
    std::vector<unsigned int> inputChannels;
    std::vector<unsigned int> outputChannels;
    int defaultInput = -1;
    int defaultOutput = -1;
};
// Lists the devices; prints each device that cannot be used.
AudioDeviceLists BuildAudioDeviceLists(const std::vector<RtAudio::DeviceInfo>& devices);
// The system's default devices found by the last probe (-1: none), which a
// stored "Built-in Input" or "Built-in Output" stands for.
extern int gDefaultAudioInputDev;
extern int gDefaultAudioOutputDev;

enum class AudioDirection { input, output };
struct AudioDeviceChoice {
    int device = -1;
    // The stored "Built-in" name stood for the default device.
    bool isDefault = false;
};
// The device a stored name selects: the first device of exactly that name,
// else, for "Built-in Input" ("Built-in Output"), the default device.
AudioDeviceChoice ChooseAudioDevice(const char* stored, AudioDirection direction,
                                    const std::vector<std::string>& names, int defaultDevice);

// The place, among the devices the last probe listed for the direction, of
// the device a stored name stands for: the last of that name; for a name not
// listed, the device the stream would use for it (the default device for
// "Built-in ..."). A stored input device without input channels stands for
// none (-1): the stream plays without input. Any other name not listed,
// also an output device that cannot play, becomes the first listed device,
// said once each time it goes missing (until it is listed again), and the
// record names it from then on. -1 when the direction lists nothing.
int ListedAudioDevice(char (&stored)[kStateTextSize], AudioDirection direction);
// Where ListedAudioDevice places a stored name, without saying or storing
// anything: the place (-1: none), and whether it is the first listed device
// standing in for a missing one (or for an output without outputs).
struct ShownDevice {
    int place = -1;
    bool standIn = false;
    bool withoutOutputs = false;
};
ShownDevice ShownAudioDevice(const char* stored, AudioDirection direction);

inline constexpr unsigned int kDefaultSignalVectorSize = 32;

// The first step of the shut-down: stops the stream, deactivates the
// plug-in and reports how the stream kept time.
void StopAudioStream();

// Called from the run loop's tick: prints the underflows the audio callback
// counted since the last tick, one line each; says once that buffers stopped
// coming (a stall) and once that they came again; releases a stream whose
// server shut it down and says so once. Main thread.
void AudioWatchdogTick();
// Releases the stream and the MIDI objects of a server that shut the stream
// down, if it did. Every call that could open or use a JACK client comes
// after it. Main thread.
void ReleaseLostAudioServer();
// From a loss until a stream runs again. The next TryToChangeAudio makes the
// audio object, and once a stream runs the MIDI objects, anew; after the
// loss of a JACK server that had only the MIDI objects, those alone.
bool AudioSystemLost();
// A stream runs and no longer plays on a device it was opened on: under
// JACK one that left since (and may be back, but unconnected), known
// without asking the server; under another system, one the devices listed
// now lack. Server thread.
bool StreamLeftItsDevices();
// What the record names plays: a stream runs on the record's settings and
// none of its devices left, and no loss waits to be taken; while the
// record's output device is not listed, nothing more can play it (a stand-in
// that a Cancel opened, or no stream). Server thread.
bool StreamPlaysTheRecord();
// Without asking the server: the stream may not play what the record names
// (none runs, it runs on other settings, or under JACK a device of it left),
// so a step is needed to tell. Main thread, while no step is pending.
bool StreamMayNotPlayTheRecord();
// A loss of the server was noticed and is not yet taken.
bool AudioServerShutDownNoticed();
// When no stream runs and the audio system the start would choose now is
// another (a JACK server started since), or none was found: the next
// TryToChangeAudio makes the audio and MIDI objects anew. Server thread.
void ChooseAudioSystemAnew();

// ---------------------------------------------------------------------------
// MIDI

// The MIDI ports open now, by choice name: "off" when closed, also after an
// open that failed. Main thread.
extern std::string gOpenMidiInput;
extern std::string gOpenMidiOutput;

bool InitialiseMidi();
void ProbeMidiIO();
// ProbeMidiIO in two: ListMidiChoices asks the MIDI objects (server thread),
// TakeMidiChoices makes the lists of the answer (empty without objects).
struct MidiChoices {
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
};
MidiChoices ListMidiChoices();
void TakeMidiChoices(MidiChoices choices);
// The choices a port field offers: those listed, or without MIDI objects the
// ones that need no system port ("off" and the virtual port).
const std::vector<std::string>& MidiPortChoices(bool input);
int GetMIDIInPortNumber(const char* name);
int GetMIDIOutPortNumber(const char* name);
bool ChooseMidiInput(const char* name);
bool ChooseMidiOutput(const char* name);
// The MIDI ports open on what the record names: the input's port did not
// leave since it was opened (it may be back, but unconnected). A port that
// is not listed, or one that could not be opened on the MIDI objects of now,
// counts as played: nothing more can be opened until it is back or the
// choice changes. Server thread.
bool MidiInputPlaysTheRecord();
bool MidiOutputPlaysTheRecord();
// Opens anew, by its name, each MIDI port that does not play what the record
// names: one that left, a missing one now listed, one a Cancel kept chosen
// while it was gone. Server thread.
void OpenMidiPortsOfTheRecord();
void MIDICallback(double timeStamp, std::vector<unsigned char>* message, void* userData);
// Sends the plug-in a note-off for every key the MIDI input holds down: its
// source went (the keyboard left or was disconnected, the port closed or
// changed, the server went), and no note-off of its will come. Any thread.
void ReleaseHeldMidiNotes();
// Says once that the MIDI input's port left, which also counts as its one
// line while it stays missing. Main thread.
void SayMidiInputLeft();
// Deletes the MIDI objects that are clients of JACK, as after a loss of the
// server; the ports choose nothing until RestartMidi. True when there were.
bool ReleaseJackMidi();
// The MIDI objects anew, their ports listed and the stored ports opened.
void RestartMidi();

// The choice number of a port name over the live port names: 0 "off", 1 the
// virtual port, the first exact match + 2, else -1.
int MidiPortNumber(const char* name, const char* virtualName, const std::vector<std::string>& livePorts);

// ---------------------------------------------------------------------------
// Launch and shut-down

using PlugFactory = IPlugStandalone* (*)();
// The factory that message 2 launches with; the program sets it in main.
extern PlugFactory gPlugFactory;

void Init(PlugFactory makePlug);
// Stops the stream, closes the MIDI ports, deletes every object of the
// shell. When the audio server does not answer, it leaves them all as they
// are and sets gAudioLeftToServer: the program then ends at once, without
// the exit's destructors, which could wait on the same server.
void Cleanup();
extern bool gAudioLeftToServer;
int SWELLAppMain(int msg, intptr_t parm1, intptr_t parm2);
