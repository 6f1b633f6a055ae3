#include "app_dialog.h"

#include "app_jack_clients.h"
#include "app_main.h"
#include "app_resource.h"
#include "app_server_calls.h"
#include "app_shell_print.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

std::function<RtAudio::DeviceInfo(unsigned int)> gAudioDeviceInfoSource;
std::atomic<bool> gPreferencesOpen{false};

namespace {

constexpr int kMidiChannels = 16;
// What a size text that is not a number counts as when two sizes are
// compared.
constexpr unsigned int kDefaultIOVectorSize = 512;

void storeText(char (&field)[kStateTextSize], const std::string& text)
{
    std::snprintf(field, kStateTextSize, "%s", text.c_str());
}

HWND control(HWND dialog, int id) { return GetDlgItem(dialog, id); }

std::string selectedText(HWND dialog, int id)
{
    HWND combo = control(dialog, id);
    return ComboText(combo, ComboSelection(combo));
}

// Fills a combo and selects the first item of the text, or nothing.
template <class Texts>
int fillAndSelect(HWND combo, const Texts& texts, const char* selected)
{
    ComboReset(combo);
    int found = -1;
    int index = 0;
    for (const auto& text : texts) {
        ComboAdd(combo, text);
        if (found < 0 && std::string(text) == selected)
            found = index;
        ++index;
    }
    ComboSelect(combo, found);
    return found;
}

// The size a text stands for: only digits count as a number.
unsigned int sizeValue(const std::string& text, unsigned int fallback)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return fallback;
    return static_cast<unsigned int>(std::stoul(text));
}

bool sameState(const AppState& a, const AppState& b)
{
    return AudioSettingsInStateAreEqual(a, b) && MIDISettingsInStateAreEqual(a, b);
}

// What runs: the stream with the settings it was started with (none when no
// stream runs) and the MIDI ports that are open.
struct Running {
    std::optional<AppState> stream;
    std::string midiInput;
    std::string midiOutput;
};

Running running()
{
    // A stream whose server is gone no longer runs.
    ReleaseLostAudioServer();
    Running now{.stream = std::nullopt, .midiInput = gOpenMidiInput, .midiOutput = gOpenMidiOutput};
    if (gDAC && gDAC->isStreamRunning() && gActiveState)
        now.stream = *gActiveState;
    return now;
}

bool sameStream(const std::optional<AppState>& a, const std::optional<AppState>& b)
{
    return a.has_value() == b.has_value() && (!a || AudioSettingsInStateAreEqual(*a, *b));
}

// What ran when the dialog opened.
Running gRunningAtOpening;

// The step that still waits for the server is the opening's listing, which
// changes nothing that a Cancel would take back.
bool gLateStepIsListing = false;

// Ended by OK or Cancel: nothing more is done on it.
bool gDialogEnded = false;

void endDialog(HWND dialog, int result)
{
    gDialogEnded = true;
    EndDialog(dialog, result);
}

// Fills a device combo and selects the device the stored name stands for.
int fillDevices(HWND combo, char (&stored)[kStateTextSize], AudioDirection direction)
{
    ComboReset(combo);
    for (unsigned int device : direction == AudioDirection::input ? gAudioInputDevs : gAudioOutputDevs)
        ComboAdd(combo, GetAudioDeviceName(static_cast<int>(device)));
    const int selected = ListedAudioDevice(stored, direction);
    ComboSelect(combo, selected);
    return selected;
}

// The devices and MIDI ports as the server lists them when the dialog
// opens; the lists of the last step when it does not answer in time, said.
void listDevicesNow()
{
    // Without an audio object there is nothing to ask.
    if (!gDAC)
        return;
    auto devices = std::make_shared<std::vector<RtAudio::DeviceInfo>>();
    // A keyboard started since the last look is offered too.
    auto ports = std::make_shared<MidiChoices>();
    const bool listed = !AudioServerKnownSilent() && WithAudioServer(kServerAnswerTime, {}, [devices, ports] {
                            ReleaseLostAudioServer();
                            *devices = ListAudioDevices();
                            *ports = ListMidiChoices();
                        });
    if (listed) {
        TakeAudioDevices(*devices);
        TakeMidiChoices(std::move(*ports));
    } else
        SayAudioServerSilent("the preferences show the devices listed before");
    gLateStepIsListing = ServerCallPending();
}

// The channel combos of one direction: 1 to N - 1 in both, N in the second.
void fillChannels(HWND first, HWND second, const RtAudio::DeviceInfo& info, unsigned int channels,
                  uint16_t firstChannel, uint16_t secondChannel)
{
    ComboReset(first);
    ComboReset(second);
    if (info.probed && channels > 0) {
        for (unsigned int i = 1; i < channels; ++i) {
            ComboAdd(first, std::to_string(i));
            ComboAdd(second, std::to_string(i));
        }
        ComboAdd(second, std::to_string(channels));
    }
    ComboSelect(first, firstChannel - 1);
    ComboSelect(second, secondChannel - 1);
}

// A stored port that is not listed stays the user's choice: shown so, and
// OK saves it; only a pick of "off" switches it off.
constexpr char kAbsentMark[] = " (absent)";

// The item of a MIDI port combo that shows the stored port as absent, and
// that port: picked again, whatever was picked in between, it stands for
// the port, never for its shown text.
struct AbsentItem {
    int place = -1;
    std::string port;
};
AbsentItem gAbsentItems[2];

AbsentItem& absentItemOf(int id) { return gAbsentItems[id == kMidiInputCombo ? 0 : 1]; }

const std::vector<std::string>& portChoicesOf(int id) { return MidiPortChoices(id == kMidiInputCombo); }

void fillMidiPorts(HWND dialog, int id, const char* stored)
{
    HWND combo = control(dialog, id);
    AbsentItem& absent = absentItemOf(id);
    absent = {};
    if (fillAndSelect(combo, portChoicesOf(id), stored) < 0) {
        ComboAdd(combo, std::string(stored) + kAbsentMark);
        absent = {ComboCount(combo) - 1, stored};
        ComboSelect(combo, absent.place);
    }
}

// The port name the selected item of a MIDI port combo stands for.
std::string selectedPort(HWND dialog, int id)
{
    const int selection = ComboSelection(control(dialog, id));
    const AbsentItem& absent = absentItemOf(id);
    return selection == absent.place ? absent.port : ComboText(control(dialog, id), selection);
}

void fillMidiChannels(HWND combo, uint16_t channel)
{
    std::vector<std::string> texts{"all"};
    for (int i = 1; i <= kMidiChannels; ++i)
        texts.push_back(std::to_string(i));
    fillAndSelect(combo, texts, "");
    ComboSelect(combo, channel);
}

// A pick in either size combo. A combo without a selection counts as the
// stored text, so the signal size can never become empty.
void vectorSizePicked(HWND dialog)
{
    HWND ioCombo = control(dialog, kIOVectorSizeCombo);
    HWND signalCombo = control(dialog, kSignalVectorSizeCombo);
    const int ioSelection = ComboSelection(ioCombo);
    const int signalSelection = ComboSelection(signalCombo);
    const std::string ioText = ioSelection >= 0 ? ComboText(ioCombo, ioSelection) : gState->ioVectorSize;
    const std::string signalText =
        signalSelection >= 0 ? ComboText(signalCombo, signalSelection) : gState->signalVectorSize;
    if (ioSelection >= 0)
        storeText(gState->ioVectorSize, ioText);
    if (sizeValue(ioText, kDefaultIOVectorSize) < sizeValue(signalText, kDefaultSignalVectorSize)) {
        storeText(gState->signalVectorSize, kSIGVSOptions.front());
        ComboSelect(signalCombo, -1);
    } else if (signalSelection >= 0) {
        storeText(gState->signalVectorSize, signalText);
    }
}

void driverPicked(HWND dialog)
{
    const int selection = ComboSelection(control(dialog, kDriverCombo));
    if (selection < 0 || selection == gState->driver)
        return;
    const uint16_t previous = gState->driver;
    gState->driver = static_cast<uint16_t>(selection);
    const StepOutcome outcome = RunAudioServerStep(kServerAnswerTime, kChangeLines, [] {
        TryToChangeAudioDriverType();
        ProbeAudioIO();
    });
    // A late step still makes the new driver: the record and the field keep
    // it.
    if (outcome == StepOutcome::refused) {
        gState->driver = previous;
        ComboSelect(control(dialog, kDriverCombo), previous);
    }
    if (outcome != StepOutcome::ran)
        return;
    if (!gAudioInputDevs.empty())
        storeText(gState->audioInputDevice, GetAudioDeviceName(static_cast<int>(gAudioInputDevs.front())));
    if (!gAudioOutputDevs.empty())
        storeText(gState->audioOutputDevice, GetAudioDeviceName(static_cast<int>(gAudioOutputDevs.front())));
    gState->out1 = 1;
    gState->out2 = 2;
    PopulateAudioDialogs(dialog);
}

void devicePicked(HWND dialog, int id, char (&stored)[kStateTextSize], uint16_t& first, uint16_t& second)
{
    if (ComboSelection(control(dialog, id)) < 0)
        return;
    storeText(stored, selectedText(dialog, id));
    first = 1;
    second = 2;
    PopulateDriverSpecificControls(dialog);
}

// The second channel always follows the first.
void firstChannelPicked(HWND dialog, int firstId, int secondId, uint16_t& first, uint16_t& second)
{
    const int selection = ComboSelection(control(dialog, firstId));
    if (selection >= 0) {
        first = static_cast<uint16_t>(selection + 1);
        second = static_cast<uint16_t>(selection + 2);
    }
    ComboSelect(control(dialog, secondId), second - 1);
}

void midiPortPicked(HWND dialog, int id, char (&stored)[kStateTextSize], bool (*choose)(const char*))
{
    if (ComboSelection(control(dialog, id)) < 0)
        return;
    // Opening a port waits on the server: the pick is taken back.
    if (AudioServerKnownSilent()) {
        SayAudioServerSilent(kChangeLines.refused);
        fillMidiPorts(dialog, id, stored);
        return;
    }
    storeText(stored, selectedPort(dialog, id));
    choose(stored);
}

// The dialog then shows what runs, or what the next Apply opens: after a
// loss of the server, also what the new audio system and MIDI objects list.
void applyPressed(HWND dialog)
{
    // A loss noticed meanwhile is taken first, so the restart makes the
    // audio and MIDI objects anew; so does a server started since the
    // program found none.
    if (WithAudioServer(kServerAnswerTime, kChangeLines, [] {
            ReleaseLostAudioServer();
            ChooseAudioSystemAnew();
            TryToChangeAudio(MissingDevice::firstListed);
            OpenMidiPortsOfTheRecord();
        }))
        PopulatePreferencesDialog(dialog);
}

// The dialog stays open when the server does not answer, so that nothing is
// saved that does not run.
void okPressed(HWND dialog)
{
    // The whole record against the running stream's: also a MIDI change
    // restarts it, and a start that failed is tried again. After a loss of
    // the server no stream runs. A stream whose device left since it opened
    // (also one that came back, unconnected) opens anew; the start lists
    // the devices, once.
    if (WithAudioServer(kServerAnswerTime, kChangeLines, [] {
            ReleaseLostAudioServer();
            ChooseAudioSystemAnew();
            if (AudioSystemLost() || !sameState(*gState, *gActiveState) || !StreamPlaysTheRecord())
                TryToChangeAudio(MissingDevice::firstListed);
            OpenMidiPortsOfTheRecord();
        }))
        endDialog(dialog, IDOK);
}

// What runs otherwise than at the opening, against the record given.
struct Restore {
    bool stream = false;
    bool midiInput = false;
    bool midiOutput = false;
    bool any() const { return stream || midiInput || midiOutput; }
};

Restore toRestore(const AppState& target)
{
    const Running now = running();
    const bool onTheseSettings = now.stream && AudioSettingsInStateAreEqual(*now.stream, target);
    return {.stream = !sameStream(now.stream, gRunningAtOpening.stream) && !onTheseSettings,
            .midiInput = now.midiInput != gRunningAtOpening.midiInput && now.midiInput != target.midiInputDevice,
            .midiOutput =
                now.midiOutput != gRunningAtOpening.midiOutput && now.midiOutput != target.midiOutputDevice};
}

constexpr char kCancelWhileLate[] = "the change under way is made once it answers; Cancel does not take it back";

// Back to the settings the dialog opened with. Only what runs otherwise than
// at the opening is started again, and not when it already runs on those
// settings: a restart or a reopened port drops the connections the user made
// to the stream's and the virtual ports. The dialog always closes, so that
// the window can quit; on a server that does not answer the record says
// what runs once it answers.
void cancelPressed(HWND dialog)
{
    endDialog(dialog, IDCANCEL);
    // A step that still waits for the server makes the record run. The
    // opening's listing changes nothing of it but what its fill stood in
    // for a gone device: that is taken back.
    if (ServerCallPending()) {
        if (gLateStepIsListing)
            AssignAppState(*gState, *gTempState);
        else
            SayAudioServerSilent(kCancelWhileLate);
        return;
    }
    const bool driverReplaced = gState->driver != gTempState->driver;
    // A device that left since it was opened plays no more: the stored one
    // is opened anew if it is back, else the first listed.
    const bool deviceLeft = JackDeviceLeft(WatchedDevice::output) || JackDeviceLeft(WatchedDevice::input) ||
                            JackDeviceLeft(WatchedDevice::midiInput);
    const bool restore = driverReplaced || deviceLeft || toRestore(*gTempState).any();
    AssignAppState(*gState, *gTempState);
    // After every Cancel what the record names plays once it is listed: also
    // after a Cancel that left a stand-in playing, or a loss of the server.
    const bool checkStream = StreamMayNotPlayTheRecord();
    const bool check = checkStream || gOpenMidiInput != gState->midiInputDevice ||
                       gOpenMidiOutput != gState->midiOutputDevice;
    if (!restore && !check)
        return;
    const auto step = [driverReplaced, checkStream, opened = *gTempState] {
        if (driverReplaced)
            TryToChangeAudioDriverType();
        if (toRestore(*gState).stream || (checkStream && !StreamPlaysTheRecord()))
            TryToChangeAudio(MissingDevice::keepPlaying);
        // After the stream, which may have opened the ports anew.
        const Restore restore = toRestore(*gState);
        if (restore.midiInput)
            ChooseMidiInput(gState->midiInputDevice);
        if (restore.midiOutput)
            ChooseMidiOutput(gState->midiOutputDevice);
        OpenMidiPortsOfTheRecord();
        // What stands in for a device that is gone is said, but the user's
        // choice stays: Apply or OK opens it once it is back.
        storeText(gState->audioInputDevice, opened.audioInputDevice);
        storeText(gState->audioOutputDevice, opened.audioOutputDevice);
        storeText(gState->midiInputDevice, opened.midiInputDevice);
        storeText(gState->midiOutputDevice, opened.midiOutputDevice);
    };
    // Nothing to take back: a silent server is not waited for, nor said.
    if (!restore && AudioServerKnownSilent())
        return;
    // On a stalled server the return waits for it, and the window does not.
    if (AudioServerKnownSilent()) {
        if (!RunServerCall(step, std::chrono::milliseconds(0)))
            SayAudioServerSilent(kChangeLines.late);
        return;
    }
    RunAudioServerStep(kServerAnswerTime, restore ? kChangeLines : ServerStepLines{}, step);
}

// The record as it was before the step under way, which may change it.
// Main thread.
AppState gRecordBeforeStep;
// Where the fill placed its audio devices: a stored "Built-in" name or a
// gone device shows as the device that stands for it.
struct DevicePlaces {
    int input = -1;
    int output = -1;
};
DevicePlaces gPlacesBeforeStep;

DevicePlaces placesOf(const AppState& record)
{
    return {ShownAudioDevice(record.audioInputDevice, AudioDirection::input).place,
            ShownAudioDevice(record.audioOutputDevice, AudioDirection::output).place};
}

// Takes the record as it is now as the one before the next step. The lists
// are the main thread's unless a step other than the opening's listing (which
// hands its lists over once it ends) still runs.
void takeRecordBeforeStep()
{
    gRecordBeforeStep = *gState;
    if (ServerCallPending() && !gLateStepIsListing)
        return;
    gPlacesBeforeStep = placesOf(gRecordBeforeStep);
}

// Selects in every field what the record held before the step under way,
// without listing anything anew: a pick that is not made is taken back.
void showRecord(HWND dialog)
{
    const AppState& record = gRecordBeforeStep;
    const auto selectText = [dialog](int id, const std::string& text) {
        HWND combo = control(dialog, id);
        int found = -1;
        for (int i = 0; i < ComboCount(combo) && found < 0; ++i)
            if (ComboText(combo, i) == text)
                found = i;
        ComboSelect(combo, found);
        return found;
    };
    const auto selectPort = [&selectText](int id, const char* stored) {
        if (selectText(id, stored) < 0)
            selectText(id, std::string(stored) + kAbsentMark);
    };
    ComboSelect(control(dialog, kDriverCombo), record.driver);
    ComboSelect(control(dialog, kInputDeviceCombo), gPlacesBeforeStep.input);
    ComboSelect(control(dialog, kOutputDeviceCombo), gPlacesBeforeStep.output);
    ComboSelect(control(dialog, kInput1Combo), record.in1 - 1);
    ComboSelect(control(dialog, kInput2Combo), record.in2 - 1);
    ComboSelect(control(dialog, kOutput1Combo), record.out1 - 1);
    ComboSelect(control(dialog, kOutput2Combo), record.out2 - 1);
    selectText(kIOVectorSizeCombo, record.ioVectorSize);
    selectText(kSignalVectorSizeCombo, record.signalVectorSize);
    selectText(kSampleRateCombo, record.sampleRate);
    CheckSet(control(dialog, kMonoInputCheck), record.monoInput != 0);
    selectPort(kMidiInputCombo, record.midiInputDevice);
    selectPort(kMidiOutputCombo, record.midiOutputDevice);
    ComboSelect(control(dialog, kMidiInputChannelCombo),
                record.midiInputChannel);
    ComboSelect(control(dialog, kMidiOutputChannelCombo), record.midiOutputChannel);
}

void command(HWND dialog, int id, int notification);

// The dialog open now, or null.
HWND gDialog = nullptr;

// What the user asked of the dialog; the setup utility's button asks no
// change of the record.
bool asksAChange(int id, int notification)
{
    return id == kApplyButton || id == IDOK || id == kMonoInputCheck || notification == CBN_SELCHANGE;
}

// What the user did while a step of the dialog waited for the server within
// its deadline (a pick with what the field showed then, Apply, OK or
// Cancel), done once that step has ended, in the user's order.
struct Event {
    int id;
    int notification;
    std::string text;
    bool checked;
};
std::vector<Event> gEventsDuringStep;

Event eventNow(HWND dialog, int id, int notification)
{
    HWND field = control(dialog, id);
    const int selection = notification == CBN_SELCHANGE ? ComboSelection(field) : -1;
    return {id, notification, selection >= 0 ? ComboText(field, selection) : std::string(),
            id == kMonoInputCheck && CheckGet(field)};
}

void commandNow(HWND dialog, int id, int notification);

// The events that came during the step that ended, in their order, each
// pick shown in its field again; one whose item the step took from the list
// is said. What follows an OK or Cancel that ended the dialog, and all of
// it after a quit, is dropped unsaid.
void makeWaitingEvents(HWND dialog)
{
    while (!gEventsDuringStep.empty() && !WindowWaitsForServer()) {
        if (gDialogEnded || QuitWasAsked()) {
            gEventsDuringStep.clear();
            return;
        }
        const Event pick = gEventsDuringStep.front();
        gEventsDuringStep.erase(gEventsDuringStep.begin());
        HWND field = control(dialog, pick.id);
        if (pick.id == kMonoInputCheck)
            CheckSet(field, pick.checked);
        if (pick.notification == CBN_SELCHANGE) {
            int found = -1;
            for (int i = 0; i < ComboCount(field) && found < 0; ++i)
                if (ComboText(field, i) == pick.text)
                    found = i;
            if (found < 0) {
                std::printf("preferences: \"%s\" is no longer listed; nothing was changed\n", pick.text.c_str());
                continue;
            }
            ComboSelect(field, found);
        }
        commandNow(dialog, pick.id, pick.notification);
    }
}

void commandNow(HWND dialog, int id, int notification)
{
    if (gDialogEnded)
        return;
    // While the window waits for a step of the dialog, its events still
    // come: each is done after that step, in its order.
    if (WindowWaitsForServer()) {
        if (id == IDCANCEL || asksAChange(id, notification))
            gEventsDuringStep.push_back(eventNow(dialog, id, notification));
        return;
    }
    // A step that went past its deadline owns the lists and the record
    // until it returns; the dialog then shows what runs.
    if (ServerCallPending() && id != IDCANCEL) {
        if (asksAChange(id, notification)) {
            SayAudioServerSilent(kChangeLines.refused);
            showRecord(dialog);
        }
        return;
    }
    if (!ServerCallPending()) {
        gLateStepIsListing = false;
        takeRecordBeforeStep();
    }
    command(dialog, id, notification);
    makeWaitingEvents(dialog);
}

void command(HWND dialog, int id, int notification)
{
    const bool selectionChanged = notification == CBN_SELCHANGE;
    switch (id) {
    case kDriverCombo:
        if (selectionChanged)
            driverPicked(dialog);
        break;
    case kInputDeviceCombo:
        if (selectionChanged)
            devicePicked(dialog, id, gState->audioInputDevice, gState->in1, gState->in2);
        break;
    case kOutputDeviceCombo:
        if (selectionChanged)
            devicePicked(dialog, id, gState->audioOutputDevice, gState->out1, gState->out2);
        break;
    case kInput1Combo:
        if (selectionChanged)
            firstChannelPicked(dialog, kInput1Combo, kInput2Combo, gState->in1, gState->in2);
        break;
    case kInput2Combo:
        if (selectionChanged)
            ComboSelect(control(dialog, kInput2Combo), gState->in2 - 1);
        break;
    case kOutput1Combo:
        if (selectionChanged)
            firstChannelPicked(dialog, kOutput1Combo, kOutput2Combo, gState->out1, gState->out2);
        break;
    case kOutput2Combo:
        if (selectionChanged)
            ComboSelect(control(dialog, kOutput2Combo), gState->out2 - 1);
        break;
    case kIOVectorSizeCombo:
    case kSignalVectorSizeCombo:
        if (selectionChanged)
            vectorSizePicked(dialog);
        break;
    case kSampleRateCombo:
        if (selectionChanged && ComboSelection(control(dialog, id)) >= 0)
            storeText(gState->sampleRate, selectedText(dialog, id));
        break;
    case kMonoInputCheck:
        SharedField(gState->monoInput).store(CheckGet(control(dialog, id)) ? 1 : 0, std::memory_order_relaxed);
        break;
    case kSetupUtilityButton:
        if (notification == BN_CLICKED)
            OpenSetupUtility(dialog);
        break;
    case kMidiInputCombo:
        if (selectionChanged)
            midiPortPicked(dialog, id, gState->midiInputDevice, ChooseMidiInput);
        break;
    case kMidiOutputCombo:
        if (selectionChanged)
            midiPortPicked(dialog, id, gState->midiOutputDevice, ChooseMidiOutput);
        break;
    case kMidiInputChannelCombo:
        if (selectionChanged && ComboSelection(control(dialog, id)) >= 0)
            SharedField(gState->midiInputChannel)
                .store(static_cast<uint16_t>(ComboSelection(control(dialog, id))), std::memory_order_relaxed);
        break;
    case kMidiOutputChannelCombo:
        if (selectionChanged && ComboSelection(control(dialog, id)) >= 0)
            gState->midiOutputChannel = static_cast<uint16_t>(ComboSelection(control(dialog, id)));
        break;
    case kApplyButton: applyPressed(dialog); break;
    case IDOK: okPressed(dialog); break;
    case IDCANCEL: cancelPressed(dialog); break;
    default: break;
    }
}

} // namespace

void PreferencesTick()
{
    // Taken only here, where it is acted on: not by a tick inside a wait.
    if (WindowWaitsForServer())
        return;
    const bool lateStepEnded = TakeLateCallEnded();
    if (!gDialog)
        return;
    if (lateStepEnded && !gDialogEnded) {
        gRecordBeforeStep = *gState;
        gLateStepIsListing = false;
        PopulatePreferencesDialog(gDialog);
        takeRecordBeforeStep();
    }
    makeWaitingEvents(gDialog);
}

std::string AudioDriverName()
{
    return gDAC ? RtAudio::getApiDisplayName(gDAC->getCurrentApi()) : std::string("System audio");
}

RtAudio::DeviceInfo FetchAudioDeviceInfo(unsigned int device)
{
    RtAudio::DeviceInfo notProbed{};
    notProbed.probed = false;
    if (!OnServerThread()) {
        auto info = std::make_shared<RtAudio::DeviceInfo>(notProbed);
        if (WithAudioServer(kServerAnswerTime, {}, [info, device] { *info = FetchAudioDeviceInfo(device); }))
            return *info;
        // What the last probe learnt, unless a step that still runs changes it.
        return ServerCallPending() ? notProbed : ProbedAudioDeviceInfo(device);
    }
    // The probe opens a client: a lost one is released first.
    ReleaseLostAudioServer();
    try {
        if (gAudioDeviceInfoSource)
            return gAudioDeviceInfoSource(device);
        if (gDAC) {
            TakeJackOpenRefused();
            const RtAudio::DeviceInfo info = gDAC->getDeviceInfo(device);
            // A probe the server did not take says nothing of the device.
            return TakeJackOpenRefused() ? ProbedAudioDeviceInfo(device) : info;
        }
    } catch (const RtAudioError& error) {
        PrintLibraryError(error);
    }
    return notProbed;
}

void PopulatePreferencesDialog(HWND hwndDlg)
{
    HWND driver = control(hwndDlg, kDriverCombo);
    ComboReset(driver);
    ComboAdd(driver, AudioDriverName());
    ComboSelect(driver, gState->driver);
    PopulateAudioDialogs(hwndDlg);
    PopulateMidiDialogs(hwndDlg);
}

void PopulateAudioDialogs(HWND hwndDlg)
{
    PopulateDriverSpecificControls(hwndDlg);
    CheckSet(control(hwndDlg, kMonoInputCheck),
             SharedField(gState->monoInput).load(std::memory_order_relaxed) != 0);
    fillAndSelect(control(hwndDlg, kIOVectorSizeCombo), kIOVSOptions, gState->ioVectorSize);
    fillAndSelect(control(hwndDlg, kSignalVectorSizeCombo), kSIGVSOptions, gState->signalVectorSize);
}

void PopulateDriverSpecificControls(HWND hwndDlg)
{
    const int input = fillDevices(control(hwndDlg, kInputDeviceCombo), gState->audioInputDevice, AudioDirection::input);
    const int output =
        fillDevices(control(hwndDlg, kOutputDeviceCombo), gState->audioOutputDevice, AudioDirection::output);
    // An information not fetched counts as not probed, and empties its
    // channel combos.
    RtAudio::DeviceInfo inputInfo{};
    RtAudio::DeviceInfo outputInfo{};
    inputInfo.probed = outputInfo.probed = false;
    if (input >= 0)
        inputInfo = FetchAudioDeviceInfo(gAudioInputDevs[static_cast<std::size_t>(input)]);
    if (output >= 0)
        outputInfo = FetchAudioDeviceInfo(gAudioOutputDevs[static_cast<std::size_t>(output)]);
    PopulateAudioInputList(hwndDlg, inputInfo);
    PopulateAudioOutputList(hwndDlg, outputInfo);
    PopulateSampleRateList(hwndDlg, inputInfo, outputInfo);
}

void PopulateAudioInputList(HWND hwndDlg, const RtAudio::DeviceInfo& info)
{
    fillChannels(control(hwndDlg, kInput1Combo), control(hwndDlg, kInput2Combo), info, info.inputChannels,
                 gState->in1, gState->in2);
}

void PopulateAudioOutputList(HWND hwndDlg, const RtAudio::DeviceInfo& info)
{
    fillChannels(control(hwndDlg, kOutput1Combo), control(hwndDlg, kOutput2Combo), info, info.outputChannels,
                 gState->out1, gState->out2);
}

void PopulateSampleRateList(HWND hwndDlg, const RtAudio::DeviceInfo& inputInfo,
                            const RtAudio::DeviceInfo& outputInfo)
{
    std::vector<std::string> rates;
    // Without an input the stream plays the output alone, at its rates.
    const bool withInput = inputInfo.probed && inputInfo.inputChannels > 0;
    if (withInput && outputInfo.probed)
        for (unsigned int rate : inputInfo.sampleRates)
            for (unsigned int other : outputInfo.sampleRates)
                if (rate == other)
                    rates.push_back(std::to_string(rate));
    if (!withInput && outputInfo.probed)
        for (unsigned int rate : outputInfo.sampleRates)
            rates.push_back(std::to_string(rate));
    fillAndSelect(control(hwndDlg, kSampleRateCombo), rates, gState->sampleRate);
}

// Also without MIDI objects (their server lost, before the next Apply): the
// fields show the record's choices, which stay.
void PopulateMidiDialogs(HWND hwndDlg)
{
    fillMidiPorts(hwndDlg, kMidiInputCombo, gState->midiInputDevice);
    fillMidiPorts(hwndDlg, kMidiOutputCombo, gState->midiOutputDevice);
    fillMidiChannels(control(hwndDlg, kMidiInputChannelCombo),
                     SharedField(gState->midiInputChannel).load(std::memory_order_relaxed));
    fillMidiChannels(control(hwndDlg, kMidiOutputChannelCombo), gState->midiOutputChannel);
}

INT_PTR PreferencesDlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM /*lParam*/)
{
    switch (uMsg) {
    case WM_INITDIALOG:
        // The copy comes first, so that Cancel also takes back a port name
        // the lists turn into "off".
        AssignAppState(*gTempState, *gState);
        gRecordBeforeStep = *gState;
        gRunningAtOpening = running();
        gPreferencesOpen = true;
        gDialog = hwndDlg;
        gDialogEnded = false;
        gEventsDuringStep.clear();
        listDevicesNow();
        PopulatePreferencesDialog(hwndDlg);
        // The places of the record the fill showed, before its stand-ins.
        if (!ServerCallPending() || gLateStepIsListing)
            gPlacesBeforeStep = placesOf(gRecordBeforeStep);
        makeWaitingEvents(hwndDlg);
        return 1;
    case WM_COMMAND:
        commandNow(hwndDlg, LOWORD(wParam), HIWORD(wParam));
        return 1;
    case WM_DESTROY:
        gPreferencesOpen = false;
        gDialog = nullptr;
        gEventsDuringStep.clear();
        return 0;
    default:
        return 0;
    }
}
