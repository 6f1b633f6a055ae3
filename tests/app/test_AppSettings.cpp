/*
 * Runs the program's settings code inside the test process and checks what it reads, repairs and
 * writes. Most tests put a settings file under the fixture's home folder, call load(), then
 * compare three results: the return value, the global state records and the text of the file
 * afterwards. One test goes on to start a stream on a fake audio API, to show that the repaired
 * values reach it. The HOME tests call SWELLAppMain directly under a temporary HOME, and the last
 * test uses only the two comparison functions that sameRecord joins.
 */
#include "FakeAudio.h"
#include "ShellFixture.h"
#include "StdoutCapture.h"

#include <cstring>
#include <filesystem>

namespace {

// The whole file a first start must produce, compared byte for byte, so key order and the final
// newline count too. Both MIDI devices are "off" here, unlike the names read when a file exists
// but lacks those keys.
const char kFirstStartFile[] = "[audio]\n"
                               "driver=0\n"
                               "indev=Built-in Input\n"
                               "outdev=Built-in Output\n"
                               "in1=1\n"
                               "in2=2\n"
                               "out1=1\n"
                               "out2=2\n"
                               "monoinput=0\n"
                               "iovs=512\n"
                               "sigvs=32\n"
                               "sr=44100\n"
                               "[midi]\n"
                               "indev=off\n"
                               "outdev=off\n"
                               "inchan=0\n"
                               "outchan=0\n";

bool sameRecord(const AppState& a, const AppState& b)
{
    return AudioSettingsInStateAreEqual(a, b) && MIDISettingsInStateAreEqual(a, b);
}

using AppSettings = ShellTest;

TEST_F(AppSettings, FirstStartMakesTheFoldersAndWritesTheDefaults)
{
    // The folder modes checked below depend on the process umask. Fixing it at 022 removes write
    // permission for group and others, so 0755 is expected whatever umask the test run inherited.
    ScopedUmask mask(022);
    EXPECT_EQ(load(), 0);
    for (const char* folder : {"Library", "Library/Application Support", "Library/Application Support/ZorbVexor"}) {
        struct stat info {};
        ASSERT_EQ(stat(home.file(folder).c_str(), &info), 0) << folder;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << folder;
        EXPECT_EQ(info.st_mode & 0777, 0755u) << folder;
    }
    EXPECT_EQ(readText(settingsPath(home)), kFirstStartFile);
    EXPECT_STREQ(gINIPath, settingsPath(home).c_str());
}

// A file that can be used but not written (a link to a folder that is gone):
// the start-up's write says so in one line, and the run keeps the file's path.
TEST_F(AppSettings, AFailedWriteAtStartUpIsSaid)
{
    writeSettings(home, "");
    const std::string file = settingsPath(home);
    std::filesystem::remove(file);
    // Writing through the link fails with "No such file or directory" because its target's folder
    // does not exist. That system text ends the expected line.
    std::filesystem::create_symlink(home.file("gone/settings.ini"), file);
    std::string out;
    {
        StdoutCapture capture;
        EXPECT_EQ(load(), 0);
        out = capture.text();
    }
    const std::string line = "settings file: cannot write " + file + ": No such file or directory\n";
    EXPECT_NE(out.find(line), std::string::npos) << out;
    // Equal first and last positions mean one occurrence, but also none, since both searches would
    // then return npos. The check above rules that out.
    EXPECT_EQ(out.find("settings file:"), out.rfind("settings file:")) << "once:\n" << out;
    EXPECT_STREQ(gINIPath, file.c_str());
    EXPECT_FALSE(std::filesystem::exists(home.file("gone")));
}

TEST_F(AppSettings, AFileWithOnlyTheDriverIsCompleted)
{
    writeSettings(home, "[audio]\ndriver=0\n");
    EXPECT_EQ(load(), 0);
    // Missing audio keys take the defaults of AppState, but missing MIDI device keys are read as
    // "no input" and "no output". Completion writes those names back to the file.
    AppState expected;
    std::strcpy(expected.midiInputDevice, "no input");
    std::strcpy(expected.midiOutputDevice, "no output");
    EXPECT_TRUE(sameRecord(*gState, expected));
    const std::string text = readText(settingsPath(home));
    for (const char* line : {"indev=Built-in Input\n", "monoinput=0\n", "sr=44100\n", "[midi]\nindev=no input\n",
                             "outdev=no output\n", "outchan=0\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Loading fills only gState; the other two records must still hold their defaults.
    EXPECT_TRUE(sameRecord(*gTempState, AppState{}));
    EXPECT_TRUE(sameRecord(*gActiveState, AppState{}));
}

TEST_F(AppSettings, ReadsValuesAsStored)
{
    // The 150-character device name must be cut to 99 characters. The value 70000 is above 65535
    // and would become 4464 if it were cut to 16 bits.
    writeSettings(home, "[audio]\nindev=" + std::string(150, 'd') +
                            "\nin1=70000\nmonoinput=1\nsr=48000\n[midi]\noutdev=synth\ninchan=10\n");
    StdoutCapture out;
    EXPECT_EQ(load(), 0);
    EXPECT_EQ(std::string(gState->audioInputDevice), std::string(99, 'd'));
    // Beyond 16 bits: named and read as the default, never wrapped.
    EXPECT_EQ(gState->in1, 1);
    // Comparing the whole output also shows that neither the shortened name nor the missing keys
    // cause a message.
    EXPECT_EQ(out.text(), "setting in1 in [audio] of " + settingsPath(home) +
                              ": \"70000\" is not a number from 1 to 65535; using 1\n");
    EXPECT_EQ(gState->monoInput, 1);
    EXPECT_STREQ(gState->sampleRate, "48000");
    EXPECT_STREQ(gState->midiInputDevice, "no input");
    EXPECT_STREQ(gState->midiOutputDevice, "synth");
    EXPECT_EQ(gState->midiInputChannel, 10);
}

// A size or rate the program cannot use is named with its key and the
// file, and the default replaces it: in the file, and in the stream.
TEST_F(AppSettings, UnusableSizesAndRateGiveWayToTheDefaults)
{
    const struct Key {
        const char* key;
        const char* range;
        const char* fallback;
    } keys[] = {{"iovs", "32 to 8192", "512"}, {"sigvs", "16 to 1024", "32"}, {"sr", "1 to 384000", "44100"}};
    for (const Key& key : keys) {
        // Three ways to be unusable: no number at all, a number below each range, and 40 nines,
        // too large for a 64-bit integer.
        for (const std::string& value : {std::string("banana"), std::string("0"), std::string(40, '9')}) {
            SCOPED_TRACE(std::string(key.key) + "=" + value);
            writeSettings(home, "[audio]\n" + std::string(key.key) + "=" + value + "\n");
            {
                StdoutCapture out;
                ASSERT_EQ(load(), 0);
                EXPECT_EQ(out.text(), "setting " + std::string(key.key) + " in [audio] of " + settingsPath(home) +
                                          ": \"" + value + "\" is not a number from " + key.range + "; using " +
                                          key.fallback + "\n");
            }
            // The newlines at both ends tie the match to a complete line, so "iovs=5120" would not
            // pass for "iovs=512".
            const std::string line = "\n" + std::string(key.key) + "=" + key.fallback + "\n";
            EXPECT_NE(readText(settingsPath(home)).find(line), std::string::npos) << readText(settingsPath(home));

            FakeAudioApi& fake = installFakeAudio({{.name = "card"}});
            gPluginInstance = makeTestPlug();
            // Clears earlier plug-in events, so the lifecycle compared below comes from starting
            // the stream alone.
            testLog().clear();
            {
                StdoutCapture out;
                ASSERT_TRUE(TryToChangeAudio());
                // load() has already replaced the bad value, so starting the stream must not
                // report it a second time.
                EXPECT_EQ(out.text().find("setting "), std::string::npos) << out.text();
            }
            EXPECT_EQ(gIOVS, 512u);
            EXPECT_EQ(gSigVS, 32u);
            EXPECT_EQ(gDAC->getStreamSampleRate(), 44100u);
            ASSERT_EQ(fake.opened.size(), 2u);
            for (const auto& opened : fake.opened)
                EXPECT_EQ(std::pair(opened.rate, opened.bufferFrames), std::pair(44100u, 512u));
            // The plug-in is reset with the signal vector size, 32, not with the 512 frames of the
            // device buffer.
            EXPECT_EQ(testLog().lifecycle(), (std::vector<std::string>{"Reset(32, 44100)", "OnActivate(true)"}));
            // Ends this round's stream before the next of the nine rounds installs its own fake
            // and plug-in.
            Cleanup();
        }
    }
}

TEST_F(AppSettings, PathLengthLimit)
{
    // HOME + "/Library/Application Support/ZorbVexor/" (39) + "settings.ini"
    // (12) must fit in 199 characters.
    const std::string base = home.path() + "/";
    // 148 + 39 + 12 = 199 just fits; 149 gives 200 and must be refused, with no file made and
    // gINIPath left empty.
    for (std::size_t length : {148u, 149u}) {
        // The subtraction is unsigned, so the fixture's home path plus its slash must be shorter
        // than 148 characters.
        const std::string longHome = base + std::string(length - base.size(), 'h');
        ASSERT_EQ(longHome.size(), length);
        std::filesystem::create_directories(longHome);
        ScopedEnvironment env("HOME", longHome.c_str());
        const bool fits = length == 148;
        EXPECT_EQ(SWELLAppMain(1, 0, 0), fits ? 0 : 1) << length;
        EXPECT_EQ(std::filesystem::exists(longHome + "/Library/Application Support/ZorbVexor/settings.ini"), fits)
            << length;
        EXPECT_EQ(std::strlen(gINIPath), fits ? 199u : 0u);
    }
}

TEST_F(AppSettings, NoSettingsFileLeavesTheDefaults)
{
    const std::string regularFile = home.file("plainfile");
    writeFile(regularFile, {'x'});
    const std::string tooLong = home.path() + "/" + std::string(149 - home.path().size() - 1, 'h');
    std::filesystem::create_directories(tooLong);
    struct Row {
        const char* name;
        std::optional<std::string> home;
    };
    // Each row is a HOME under which no settings file can be made; nullopt removes the variable
    // altogether.
    const Row rows[] = {{"unset", std::nullopt}, {"empty", ""}, {"149 characters", tooLong},
                        {"a regular file", regularFile}};
    for (const auto& row : rows) {
        ScopedEnvironment env("HOME", row.home ? row.home->c_str() : nullptr);
        EXPECT_EQ(SWELLAppMain(1, 0, 0), 1) << row.name;
        EXPECT_TRUE(sameRecord(*gState, AppState{})) << row.name;
        EXPECT_EQ(gINIPath[0], '\0') << row.name;
        // With no settings path, saving must write nothing; the checks after the loop depend on
        // this call.
        UpdateINI();
    }
    // Nothing was written anywhere under the test's folder.
    EXPECT_FALSE(std::filesystem::exists(home.file("Library")));
    EXPECT_FALSE(std::filesystem::exists(tooLong + "/Library"));
    EXPECT_EQ(readText(regularFile), "x");
}

TEST(AppSettingsCompare, TextsCompareAsStringsAndEachFieldCounts)
{
    AppState a;
    AppState b;
    // Leaves different bytes behind the terminator, so a comparison of whole arrays would fail
    // where a string comparison finds the records equal.
    std::memset(b.audioInputDevice, 'z', sizeof b.audioInputDevice);
    std::strcpy(b.audioInputDevice, kBuiltInInput);
    // The default "off" and its terminator fill bytes 0 to 3, so the filling starts at 4 and the
    // text stays intact.
    std::memset(b.midiOutputDevice + 4, 'q', sizeof b.midiOutputDevice - 4);
    EXPECT_TRUE(AudioSettingsInStateAreEqual(a, b));
    EXPECT_TRUE(MIDISettingsInStateAreEqual(a, b));

    // One altered field per row; audio says which of the two comparisons must notice it.
    struct Change {
        const char* field;
        void (*apply)(AppState&);
        bool audio;
    };
    const Change changes[] = {
        {"driver", [](AppState& s) { s.driver = 1; }, true},
        {"indev", [](AppState& s) { std::strcpy(s.audioInputDevice, "x"); }, true},
        {"outdev", [](AppState& s) { std::strcpy(s.audioOutputDevice, "x"); }, true},
        {"sr", [](AppState& s) { std::strcpy(s.sampleRate, "48000"); }, true},
        {"iovs", [](AppState& s) { std::strcpy(s.ioVectorSize, "256"); }, true},
        {"sigvs", [](AppState& s) { std::strcpy(s.signalVectorSize, "64"); }, true},
        {"in1", [](AppState& s) { s.in1 = 3; }, true},
        {"in2", [](AppState& s) { s.in2 = 3; }, true},
        {"out1", [](AppState& s) { s.out1 = 3; }, true},
        {"out2", [](AppState& s) { s.out2 = 3; }, true},
        {"monoinput", [](AppState& s) { s.monoInput = 1; }, true},
        {"midi indev", [](AppState& s) { std::strcpy(s.midiInputDevice, "virtual input"); }, false},
        {"midi outdev", [](AppState& s) { std::strcpy(s.midiOutputDevice, "virtual output"); }, false},
        {"inchan", [](AppState& s) { s.midiInputChannel = 1; }, false},
        {"outchan", [](AppState& s) { s.midiOutputChannel = 1; }, false},
    };
    for (const auto& change : changes) {
        AppState changed = a;
        change.apply(changed);
        // The other comparison must stay true: changing in1 makes the audio settings differ while
        // the MIDI settings remain equal.
        EXPECT_EQ(AudioSettingsInStateAreEqual(a, changed), !change.audio) << change.field;
        EXPECT_EQ(MIDISettingsInStateAreEqual(a, changed), change.audio) << change.field;
    }
}

} // namespace
