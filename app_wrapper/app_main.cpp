#include "app_main.h"

#include "app_midi_gate.h"
#include "app_server_calls.h"
#include "app_shell_print.h"
#include "app_window.h"

IPlugStandalone* gPluginInstance = nullptr;
HWND gHWND = nullptr;
RtAudio* gDAC = nullptr;
RtMidiIn* gMidiIn = nullptr;
RtMidiOut* gMidiOut = nullptr;
AppState* gState = nullptr;
AppState* gTempState = nullptr;
AppState* gActiveState = nullptr;
char gINIPath[kINIPathSize] = "";
const char* homeDir = nullptr;

std::vector<std::string> gAudioIDDevNames;
std::vector<unsigned int> gAudioInputDevs;
std::vector<unsigned int> gAudioOutputDevs;
std::vector<std::string> gMIDIInputDevNames;
std::vector<std::string> gMIDIOutputDevNames;

unsigned int gIOVS = 512;
unsigned int gSigVS = kDefaultSignalVectorSize;
unsigned int gBufIndex = 0;
std::atomic<unsigned int> gVecElapsed{0};
double gFadeMult = 0.0;

PlugFactory gPlugFactory = nullptr;
bool gAudioLeftToServer = false;

namespace {

// The application's messages from the window layer.
enum AppMessage : int {
    kAppLoading = 1,
    kAppLaunched = 2,
    kAppTerminating = 3,
    kAppMenuCommand = 153,
};

template <class T>
void deleteAndClear(T*& object)
{
    delete object;
    object = nullptr;
}

template <class Call>
void catchMidiError(Call call)
{
    try {
        call();
    } catch (const RtMidiError& error) {
        PrintLibraryError(error);
    }
}

} // namespace

void Init(PlugFactory makePlug)
{
    if (!gState)
        return;
    gPluginInstance = makePlug ? makePlug() : nullptr;
    // Until the factory presets exist the slot is empty and the plug-in keeps
    // the program it was built with.
    if (gPluginInstance)
        gPluginInstance->RestorePreset(0);
    // One step: on a server that does not answer, the window comes all the
    // same, and the start goes on by itself once the server answers.
    WithAudioServer(kServerAnswerTime, {nullptr, "no audio stream until it answers"}, [] {
        TryToChangeAudioDriverType();
        InitialiseMidi();
        ProbeMidiIO();
        ChooseMidiInput(gState->midiInputDevice);
        ChooseMidiOutput(gState->midiOutputDevice);
        const AppState stored = *gState;
        TryToChangeAudio();
        // What the devices refused was replaced once they were known: the
        // file holds what runs.
        if (!AudioSettingsInStateAreEqual(stored, *gState))
            UpdateINI();
    });
}

void Cleanup()
{
    constexpr char kLeft[] = "the program ends without closing its audio and MIDI clients";
    const bool closed = WithAudioServer(kQuitAnswerTime, {kLeft, kLeft}, [] {
        StopAudioStream();
        // The gate, not cancelCallback, keeps the MIDI thread out of the
        // plug-in from here on. Under JACK, cancelCallback clears the
        // library's callback pointer while the JACK thread may be between
        // its check and its call, which then jumps to address 0; the
        // callback stays set until the input object is deleted, which stops
        // that thread.
        CloseMidiGateAndWait();
        if (gMidiIn)
            catchMidiError([] { gMidiIn->closePort(); });
        if (gMidiOut)
            catchMidiError([] { gMidiOut->closePort(); });
        if (gDAC && gDAC->isStreamOpen())
            gDAC->closeStream();
        deleteAndClear(gMidiIn);
        deleteAndClear(gMidiOut);
        deleteAndClear(gDAC);
    });
    if (!closed) {
        // The stream's threads may still call into the plug-in and the
        // settings once the server answers: everything stays for the exit.
        gAudioLeftToServer = true;
        return;
    }
    // A plug-in made after this one holds none of its keys.
    ReleaseHeldMidiNotes();
    deleteAndClear(gPluginInstance);
    deleteAndClear(gState);
    deleteAndClear(gTempState);
    deleteAndClear(gActiveState);
    gINIPath[0] = '\0';
    gAudioIDDevNames.clear();
    gAudioInputDevs.clear();
    gAudioOutputDevs.clear();
    gMIDIInputDevNames.clear();
    gMIDIOutputDevNames.clear();
}

int SWELLAppMain(int msg, intptr_t parm1, intptr_t /*parm2*/)
{
    switch (msg) {
    case kAppLoading:
        OpenMidiGate();
        return LoadSettings();
    case kAppLaunched:
        Init(gPlugFactory);
        // A quit asked for while the start waited for the server ends it.
        if (gState && !SWELL_TerminationRequested())
            CreateMainWindow();
        return 0;
    case kAppTerminating:
        if (gHWND)
            DestroyWindow(gHWND);
        Cleanup();
        return 0;
    case kAppMenuCommand:
        if (gHWND && LOWORD(static_cast<uintptr_t>(parm1)) != 0)
            SendMessage(gHWND, WM_COMMAND, LOWORD(static_cast<uintptr_t>(parm1)), 0);
        return 0;
    default:
        return 0;
    }
}
