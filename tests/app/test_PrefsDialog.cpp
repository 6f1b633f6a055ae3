/*
 * Opens the preferences dialog headlessly and checks two things side by side: what its controls
 * show and what the gState record holds. A case first prepares devices, MIDI objects and stored
 * settings, then either inspects the freshly opened dialog through look or plays a script of steps
 * through runDialog and checks whether it ended with IDOK or IDCANCEL. Steps run in order on the
 * open dialog, so a run step placed after a pick sees that pick's effect on gState before closing
 * can take it back. Because the cases work on shared globals such as gState and gDAC, settings
 * must be in place before the dialog opens.
 */
#include "FakeAudio.h"
#include "PrefsFixture.h"

#include <random>

namespace {

using namespace SwellDriver;

// Joins the audio and the MIDI comparison, so a difference in either half counts as a changed
// record.
bool sameRecord(const AppState& a, const AppState& b)
{
    return AudioSettingsInStateAreEqual(a, b) && MIDISettingsInStateAreEqual(a, b);
}

// Adds nothing to PrefsTest; it only gives these cases a suite name of their own.
class PrefsDialog : public PrefsTest {};

TEST_F(PrefsDialog, OpeningShowsTheStateAndKeepsACopy)
{
    setDevices({audioDevice("system", 2, 4)});
    gState->out1 = 2;
    setText(gState->sampleRate, "48000");
    // A copy by value, so the comparison after each look shows whether opening and closing altered
    // the record.
    const AppState before = *gState;
    // The pass without an audio object has to come first: the second pass assigns gDAC and nothing
    // in the loop clears it again.
    for (bool withAudioObject : {false, true}) {
        SCOPED_TRACE(withAudioObject);
        if (withAudioObject)
            gDAC = new RtAudio(RtAudio::UNIX_JACK);
        look([&](HWND dialog) {
            EXPECT_EQ(comboTexts(dialog, kDriverCombo),
                      std::vector<std::string>{withAudioObject ? "Jack" : "System audio"});
            EXPECT_EQ(selection(dialog, kDriverCombo), 0);
            // gTempState is the copy that a cancel goes back to, so it must already match the
            // record while the dialog is open.
            EXPECT_TRUE(sameRecord(*gTempState, *gState));
            // The audio object, without a server, lists no device when the
            // dialog opens.
            EXPECT_EQ(comboTexts(dialog, kOutputDeviceCombo),
                      withAudioObject ? std::vector<std::string>{} : std::vector<std::string>{"system"});
            // Checked only in the pass that lists the device. Its four outputs make "2" a valid
            // first channel for the stored out1.
            if (!withAudioObject) {
                EXPECT_EQ(selectedText(dialog, kSampleRateCombo), "48000");
                EXPECT_EQ(selectedText(dialog, kOutput1Combo), "2");
            }
        });
        EXPECT_TRUE(sameRecord(*gState, before));
    }
}

// The first channel's list ends one below the device's count, which leaves room for a second
// channel above it: 8 inputs give 1 to 7 and 1 to 8.
TEST_F(PrefsDialog, ChannelLists)
{
    struct Row {
        unsigned int inputs;
        uint16_t in1, in2;
        std::vector<std::string> first, second;
        int firstSelection, secondSelection;
    };
    // A selection is the stored channel less one, so channels 3 and 4 select indexes 2 and 3. With
    // a single input the first list is empty and the second holds just "1", so the stored channels
    // 1 and 2 both find no entry and give -1.
    const Row rows[] = {
        {2, 1, 2, {"1"}, {"1", "2"}, 0, 1},
        {8, 3, 4, {"1", "2", "3", "4", "5", "6", "7"}, {"1", "2", "3", "4", "5", "6", "7", "8"}, 2, 3},
        {1, 1, 2, {}, {"1"}, -1, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.inputs);
        setDevices({audioDevice("system", row.inputs, 2)});
        gState->in1 = row.in1;
        gState->in2 = row.in2;
        look([&](HWND dialog) {
            EXPECT_EQ(comboTexts(dialog, kInput1Combo), row.first);
            EXPECT_EQ(comboTexts(dialog, kInput2Combo), row.second);
            EXPECT_EQ(selection(dialog, kInput1Combo), row.firstSelection);
            EXPECT_EQ(selection(dialog, kInput2Combo), row.secondSelection);
        });
    }
}

TEST_F(PrefsDialog, DeviceInformationMissingOrFailing)
{
    // The device lists are built before the source of device details is replaced. The name
    // therefore stays listed while channels and rates have nothing to be filled from.
    setDevices({audioDevice("system", 2, 2)});
    const auto emptyChannelsAndRates = [](HWND dialog) {
        for (int id : {kInput1Combo, kInput2Combo, kOutput1Combo, kOutput2Combo, kSampleRateCombo})
            EXPECT_TRUE(comboTexts(dialog, id).empty()) << id;
        EXPECT_EQ(comboTexts(dialog, kInputDeviceCombo), std::vector<std::string>{"system"});
    };
    // The first kind of failure: the query returns normally, but probed is false, RtAudio's mark
    // for a device whose details could not be read.
    gAudioDeviceInfoSource = [](unsigned int) {
        RtAudio::DeviceInfo info{};
        info.probed = false;
        return info;
    };
    look(emptyChannelsAndRates);

    // A device that left since the lists were built.
    gAudioDeviceInfoSource = [](unsigned int) -> RtAudio::DeviceInfo {
        throw RtAudioError("RtApiJack::getDeviceInfo: device ID is invalid!", RtAudioError::INVALID_USE);
    };
    // The capture starts after the first look, so the text found below can only come from the
    // query that throws. The exception must end inside the dialog code, leaving the same empty
    // lists and a printed message.
    StdoutCapture out;
    look(emptyChannelsAndRates);
    EXPECT_NE(out.text().find("device ID is invalid"), std::string::npos);
}

// Only rates found in both devices are offered, and in ascending order although the output names
// 48000 first. The stored 96000 is held by the input alone, so nothing is selected and no other
// rate is put in its place.
TEST_F(PrefsDialog, SampleRatesBothDevicesHold)
{
    setDevices({audioDevice("in", 2, 0, {44100, 48000, 96000}), audioDevice("out", 0, 2, {48000, 44100})});
    setText(gState->audioInputDevice, "in");
    setText(gState->audioOutputDevice, "out");
    setText(gState->sampleRate, "96000");
    look([](HWND dialog) {
        EXPECT_EQ(comboTexts(dialog, kSampleRateCombo), (std::vector<std::string>{"44100", "48000"}));
        EXPECT_EQ(selection(dialog, kSampleRateCombo), -1);
    });
}

TEST_F(PrefsDialog, DeviceSelectionByStoredName)
{
    struct Row {
        std::vector<std::string> names;
        // Index of the device flagged as default output, or -1 for none.
        int defaultOutput;
        const char* stored;
        int expected;
    };
    // With a repeated name the last match wins, index 2 of A, B, A. An unknown name falls back to
    // index 0, while "Built-in Output" resolves to the default output, here index 1.
    const Row rows[] = {
        {{"A", "B", "A"}, -1, "A", 2},
        {{"A", "B"}, -1, "Missing", 0},
        {{"A", "system"}, 1, "Built-in Output", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        std::vector<RtAudio::DeviceInfo> devices;
        for (std::size_t i = 0; i < row.names.size(); ++i) {
            devices.push_back(audioDevice(row.names[i], 2, 2));
            // The index is cast to int so that it compares as a signed value with -1, which then
            // flags no device.
            devices.back().isDefaultOutput = static_cast<int>(i) == row.defaultOutput;
        }
        setDevices(devices);
        setText(gState->audioOutputDevice, row.stored);
        look([&](HWND dialog) {
            EXPECT_EQ(comboTexts(dialog, kOutputDeviceCombo), row.names);
            EXPECT_EQ(selection(dialog, kOutputDeviceCombo), row.expected);
        });
        // Showing a device does not choose it.
        EXPECT_STREQ(gState->audioOutputDevice, row.stored);
    }
}

TEST_F(PrefsDialog, MidiLists)
{
    // Without MIDI objects (their server lost) the fields still show the
    // record: the choices that need no port, and a stored port as absent.
    setText(gState->midiInputDevice, "Gone Port");
    setText(gState->midiOutputDevice, "virtual output");
    look([](HWND dialog) {
        EXPECT_EQ(comboTexts(dialog, kMidiInputCombo),
                  (std::vector<std::string>{"off", "virtual input", "Gone Port (absent)"}));
        EXPECT_EQ(selectedText(dialog, kMidiInputCombo), "Gone Port (absent)");
        EXPECT_EQ(comboTexts(dialog, kMidiOutputCombo), (std::vector<std::string>{"off", "virtual output"}));
        EXPECT_EQ(selectedText(dialog, kMidiOutputCombo), "virtual output");
    });
    // The "(absent)" suffix belongs to the display; the record must keep the bare port name.
    EXPECT_STREQ(gState->midiInputDevice, "Gone Port");

    // Now with MIDI objects and one real port. The absent entry comes after the three listed ones,
    // which makes it index 3.
    setMidiObjects({"off", "virtual input", "P1"});
    setText(gState->midiInputDevice, "Gone Port");
    setText(gState->midiOutputDevice, "virtual output");
    SharedField(gState->midiInputChannel).store(16);
    look([](HWND dialog) {
        // A stored port that is not listed stays chosen, shown as absent.
        EXPECT_EQ(comboTexts(dialog, kMidiInputCombo),
                  (std::vector<std::string>{"off", "virtual input", "P1", "Gone Port (absent)"}));
        EXPECT_EQ(selection(dialog, kMidiInputCombo), 3);
        EXPECT_STREQ(gState->midiInputDevice, "Gone Port");
        EXPECT_EQ(selection(dialog, kMidiOutputCombo), 1);
        const auto channels = comboTexts(dialog, kMidiInputChannelCombo);
        // An assertion rather than an expectation, because front and back on an empty vector are
        // undefined. It leaves this callback only.
        ASSERT_EQ(channels.size(), 17u);
        EXPECT_EQ(channels.front(), "all");
        EXPECT_EQ(channels.back(), "16");
        // With "all" at index 0, the index equals the channel number, so channel 16 is the last of
        // the 17 entries.
        EXPECT_EQ(selection(dialog, kMidiInputChannelCombo), 16);
    });
    EXPECT_STREQ(gState->midiInputDevice, "Gone Port");

    // One past the highest channel: no entry matches, so nothing is selected.
    SharedField(gState->midiInputChannel).store(17);
    look([](HWND dialog) { EXPECT_EQ(selection(dialog, kMidiInputChannelCombo), -1); });
}

TEST_F(PrefsDialog, ChannelPicksKeepTheSecondChannelNextToTheFirst)
{
    setDevices({audioDevice("system", 8, 8)});
    StdoutCapture quiet;
    // Picks take list indexes, not channels. Index 2 is channel 3 and moves the second input to 4;
    // picking index 0, channel 1, for the second input is then turned back to 4. On the output
    // side index 1 is channel 2, which pulls the second to 3.
    EXPECT_EQ(runDialog({pick(kInput1Combo, 2),
                         run([](HWND dialog) {
                             EXPECT_EQ(gState->in1, 3);
                             EXPECT_EQ(gState->in2, 4);
                             EXPECT_EQ(selectedText(dialog, kInput2Combo), "4");
                         }),
                         pick(kInput2Combo, 0),
                         run([](HWND dialog) {
                             EXPECT_EQ(gState->in2, 4);
                             EXPECT_EQ(selectedText(dialog, kInput2Combo), "4");
                         }),
                         pick(kOutput1Combo, 1),
                         run([](HWND dialog) {
                             EXPECT_EQ(gState->out1, 2);
                             EXPECT_EQ(gState->out2, 3);
                             EXPECT_EQ(selectedText(dialog, kOutput2Combo), "3");
                         }),
                         close()}),
              IDCANCEL);
    // Cancel restored the copy taken at the opening.
    EXPECT_EQ(gState->in1, 1);
    EXPECT_EQ(gState->out1, 1);
}

// "Built-in Input" is no listed name, so the dialog shows the default device at index 1. Picking
// that same entry still counts as a choice: it stores "system" and resets the channels to 1 and 2,
// even though the stored 3 and 4 would fit its four inputs.
TEST_F(PrefsDialog, RepickingTheShownDeviceStoresItsRealName)
{
    setDevices({audioDevice("other", 2, 2), audioDevice("system", 4, 4)});
    gDefaultAudioInputDev = 1;
    setText(gState->audioInputDevice, "Built-in Input");
    gState->in1 = 3;
    gState->in2 = 4;
    EXPECT_EQ(runDialog({run([](HWND dialog) { EXPECT_EQ(selection(dialog, kInputDeviceCombo), 1); }),
                         pick(kInputDeviceCombo, 1), run([](HWND dialog) {
                             EXPECT_STREQ(gState->audioInputDevice, "system");
                             EXPECT_EQ(gState->in1, 1);
                             EXPECT_EQ(gState->in2, 2);
                             EXPECT_EQ(selection(dialog, kInput1Combo), 0);
                         }),
                         close()}),
              IDCANCEL);
}

TEST_F(PrefsDialog, MonoAndMidiChannelsTakeEffectAtOnce)
{
    setMidiObjects();
    std::vector<int> seen;
    // Reads the record while the dialog is still open, since closing without OK restores the
    // earlier values.
    const auto record = [&](HWND) {
        seen.push_back(SharedField(gState->monoInput).load());
        seen.push_back(SharedField(gState->midiInputChannel).load());
        seen.push_back(gState->midiOutputChannel);
    };
    StdoutCapture quiet;
    EXPECT_EQ(runDialog({toggle(kMonoInputCheck), pick(kMidiInputChannelCombo, 16), pick(kMidiOutputChannelCombo, 0),
                         run(record), toggle(kMonoInputCheck), pick(kMidiInputChannelCombo, 0),
                         pick(kMidiOutputChannelCombo, 16), run(record), close()}),
              IDCANCEL);
    // Two rounds of mono, input channel and output channel: 1, 16, 0 and then 0, 0, 16. Each value
    // differs between the rounds, so a pick without effect would show.
    EXPECT_EQ(seen, (std::vector<int>{1, 16, 0, 0, 0, 16}));
}

// One pick from a given pair of stored sizes, with the result. Exactly one of ioPick and
// signalPick is meant to be an index; the other is -1.
struct SizeRow {
    const char* io;
    const char* signal;
    int ioPick;      // index in kIOVSOptions, or -1
    int signalPick;  // index in kSIGVSOptions, or -1
    const char* expectedIO;
    const char* expectedSignal;
    const char* expectedSelection;  // null: none
};

// Finds the list index of a size by its text; std::string makes the comparison one of contents,
// not of pointers. The -1 for an unknown size also means "no pick" in a SizeRow, so rows must name
// sizes that the list has.
int ioIndex(const char* text)
{
    for (std::size_t i = 0; i < kIOVSOptions.size(); ++i)
        if (std::string(kIOVSOptions[i]) == text)
            return static_cast<int>(i);
    return -1;
}

// The same lookup for signal sizes. The random sequence below also uses its -1 to detect a stored
// text that is no option, such as an empty one.
int signalIndex(const char* text)
{
    for (std::size_t i = 0; i < kSIGVSOptions.size(); ++i)
        if (std::string(kSIGVSOptions[i]) == text)
            return static_cast<int>(i);
    return -1;
}

TEST_F(PrefsDialog, VectorSizesNeverLeaveTheSignalSizeEmptyOrAboveTheIOSize)
{
    // A signal size that fits is kept: 32 under IO 64. One that is too large becomes 16 with no
    // selection shown, whichever side was picked: 128 under a new IO 64, or a picked 1024 under IO
    // 512. An IO size outside the list still counts by its number, so 64 is accepted under 500,
    // and a text that is no number is left as it stands.
    const SizeRow rows[] = {
        {"512", "32", ioIndex("64"), -1, "64", "32", "32"},
        {"512", "128", ioIndex("64"), -1, "64", "16", nullptr},
        {"512", "32", -1, signalIndex("1024"), "512", "16", nullptr},
        {"512", "128", ioIndex("512"), -1, "512", "128", "128"},
        {"500", "32", -1, signalIndex("64"), "500", "64", "64"},
        {"512", "abc", ioIndex("1024"), -1, "1024", "abc", nullptr},
    };
    StdoutCapture quiet;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.io) + " " + row.signal);
        setText(gState->ioVectorSize, row.io);
        setText(gState->signalVectorSize, row.signal);
        // ioPick decides which combo box the row's single pick goes to.
        const int id = row.ioPick >= 0 ? kIOVectorSizeCombo : kSignalVectorSizeCombo;
        EXPECT_EQ(runDialog({pick(id, row.ioPick >= 0 ? row.ioPick : row.signalPick), run([&](HWND dialog) {
                                 EXPECT_STREQ(gState->ioVectorSize, row.expectedIO);
                                 EXPECT_STREQ(gState->signalVectorSize, row.expectedSignal);
                                 EXPECT_EQ(selectedText(dialog, kSignalVectorSizeCombo),
                                           row.expectedSelection ? row.expectedSelection : "");
                             }),
                             click(IDOK)}),
                  IDOK);
    }
    // After "IO 64" cleared the signal selection, IO 512 keeps "16".
    setText(gState->ioVectorSize, "512");
    setText(gState->signalVectorSize, "128");
    // Both picks happen in one dialog, so the second meets the state the first left. The original
    // 128 would fit 512 again, but it does not come back.
    EXPECT_EQ(runDialog({pick(kIOVectorSizeCombo, ioIndex("64")), pick(kIOVectorSizeCombo, ioIndex("512")),
                         run([](HWND dialog) {
                             EXPECT_STREQ(gState->ioVectorSize, "512");
                             EXPECT_STREQ(gState->signalVectorSize, "16");
                             EXPECT_EQ(selection(dialog, kSignalVectorSizeCombo), -1);
                         }),
                         click(IDOK)}),
              IDOK);

    // Any sequence of picks from the defaults.
    setText(gState->ioVectorSize, "512");
    setText(gState->signalVectorSize, "32");
    // The fixed seed repeats the same picks on each run. Using the generator's raw output with a
    // remainder, not a library distribution, keeps the sequence equal across standard libraries.
    std::mt19937 random(20261215);
    SwellHeadless::Script script;
    for (int i = 0; i < 2000; ++i) {
        const bool io = random() % 2 == 0;
        const int size = static_cast<int>(io ? kIOVSOptions.size() : kSIGVSOptions.size());
        script.push_back(pick(io ? kIOVectorSizeCombo : kSignalVectorSizeCombo, static_cast<int>(random() % size)));
        // Checked after each pick, so a failure shows at the pick that caused it. The assertion
        // comes first because std::stoi throws on a text without a number.
        script.push_back(run([](HWND) {
            const int signal = signalIndex(gState->signalVectorSize);
            ASSERT_GE(signal, 0) << gState->signalVectorSize;
            EXPECT_LE(std::stoi(gState->signalVectorSize), std::stoi(gState->ioVectorSize));
        }));
    }
    // The script is complete before the dialog opens: 2000 picks, each with its check, and this
    // click to end it, 4001 steps in all.
    script.push_back(click(IDOK));
    EXPECT_EQ(runDialog(std::move(script)), IDOK);
}

// A stored driver value without an entry is shown as no selection instead of being replaced.
// Picking an entry sets the driver, leaves an audio object in place and resets the channels, here
// from 5 and 6 to 1 and 2.
TEST_F(PrefsDialog, AHandEditedDriverShowsNoSelectionUntilPicked)
{
    setDevices({audioDevice("system", 2, 2)});
    gState->driver = 3;
    gState->out1 = 5;
    gState->out2 = 6;
    StdoutCapture quiet;
    EXPECT_EQ(runDialog({run([](HWND dialog) { EXPECT_EQ(selection(dialog, kDriverCombo), -1); }),
                         pick(kDriverCombo, 0), run([](HWND) {
                             EXPECT_EQ(gState->driver, 0);
                             EXPECT_NE(gDAC, nullptr);
                             EXPECT_EQ(gState->out1, 1);
                             EXPECT_EQ(gState->out2, 2);
                         }),
                         click(IDOK)}),
              IDOK);
}

TEST_F(PrefsDialog, OkRestartsOnlyWhatChangedAndOnlyOkWritesTheFile)
{
    setText(gState->audioInputDevice, "system");
    setText(gState->audioOutputDevice, "system");
    // Port names that need no correction, which would write the file.
    setText(gState->midiInputDevice, "off");
    setText(gState->midiOutputDevice, "off");
    StdoutCapture quiet;
    FakeAudioApi& fake = installFakeAudio({{.name = "system"}});
    // A stream must have been opened before counting starts; each later check compares the number
    // of opened streams with the count saved here.
    ASSERT_TRUE(TryToChangeAudio());
    std::size_t opened = fake.opened.size();
    // Writes the file once, so the last check compares against the settings as they stood before
    // the first dialog.
    UpdateINI();
    const std::string file = fileText();
    EXPECT_EQ(runDialog({click(IDOK)}), IDOK);
    EXPECT_EQ(fake.opened.size(), opened);
    // A single changed setting is enough for OK to reopen the stream. Only growth is checked, not
    // how many openings a restart takes.
    EXPECT_EQ(runDialog({toggle(kMonoInputCheck), click(IDOK)}), IDOK);
    EXPECT_GT(fake.opened.size(), opened);
    // A new starting count, so the check after Apply cannot pass on the restart just made.
    opened = fake.opened.size();
    // Apply restarts even with nothing changed.
    EXPECT_EQ(runDialog({click(kApplyButton), close()}), IDCANCEL);
    EXPECT_GT(fake.opened.size(), opened);
    // The dialog itself never writes: the main window does after OK.
    EXPECT_EQ(fileText(), file);
}

} // namespace
