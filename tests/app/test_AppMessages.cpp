#include "AbsentMidiPort.h"
#include "AppWindow.h"
#include "JackProbe.h"
#include "SpawnFixture.h"

#include <filesystem>

namespace {

using namespace std::chrono_literals;

// What the program says about its settings, run for real on the server of
// scripts/with-jackd.sh.
class AppMessages : public SpawnTest {
protected:
    std::string path() const { return settingsPath(home); }

    // Starts the program, waits until it has printed the line (a whole line
    // of standard output) and its start has ended (its window shows: a
    // signal during the start ends it at once), and ends it with SIGTERM.
    // Its standard output.
    std::string runUntilLine(const std::string& line, std::map<std::string, std::string> environment = {})
    {
        return runUntilSaid(line + "\n", std::move(environment));
    }

    // The same, for a line that begins with the text (its end may vary).
    std::string runUntilSaid(const std::string& lineStart, std::map<std::string, std::string> environment = {})
    {
        auto app = launch(std::move(environment));
        EXPECT_TRUE(app->started());
        app->waitForOutput(lineStart, kProgramCeiling);
        EXPECT_TRUE(waitForWindow("ZorbVexor", kAppWindowWidth, kAppWindowHeight)) << app->out();
        EXPECT_NE(("\n" + app->out()).find("\n" + lineStart), std::string::npos)
            << "expected: " << lineStart << "\nprinted:\n"
            << app->out();
        expectCleanExit(*app);
        const std::string printed = app->out() + app->err();
        EXPECT_EQ(printed.find("RtApi"), std::string::npos) << printed;
        return app->out();
    }
};

// Each value the program cannot use is named, the default plays, and the
// file the start leaves holds the default.
TEST_F(AppMessages, EachUnusableSettingIsNamedWithItsKeyAndFile)
{
    const std::string audio = "[audio]\nindev=system\noutdev=system\n";
    const struct Row {
        std::string settings;
        std::string line;
        // A line of the file the program leaves.
        std::string written;
    } rows[] = {
        // Read as 0 and written back as 0, not wrapped into 16 bits.
        {audio + "[midi]\ninchan=99999\n",
         "setting inchan in [midi] of " + path() + ": \"99999\" is not a number from 0 to 16; using 0",
         "\ninchan=0\n"},
        {audio + "[midi]\ninchan=-1\n",
         "setting inchan in [midi] of " + path() + ": \"-1\" is not a number from 0 to 16; using 0", "\ninchan=0\n"},
        {"[audio]\nout1=70000\n",
         "setting out1 in [audio] of " + path() + ": \"70000\" is not a number from 1 to 65535; using 1",
         "\nout1=1\n"},
        {"[audio]\ndriver=1\n",
         "setting driver in [audio] of " + path() +
             ": \"1\" is not an audio driver here; the only one is 0, the system's audio service (JACK, PulseAudio "
             "or ALSA); using 0",
         "\ndriver=0\n"},
        {audio + "sr=fast\n",
         "setting sr in [audio] of " + path() + ": \"fast\" is not a number from 1 to 384000; using 44100",
         "\nsr=44100\n"},
        {audio + "iovs=-512\n",
         "setting iovs in [audio] of " + path() + ": \"-512\" is not a number from 32 to 8192; using 512",
         "\niovs=512\n"},
        {audio + "sigvs=banana\n",
         "setting sigvs in [audio] of " + path() + ": \"banana\" is not a number from 16 to 1024; using 32",
         "\nsigvs=32\n"},
        // Known once the devices are: the file is written again.
        {audio + "in1=2\n",
         "setting in1 in [audio] of " + path() + ": 2 needs input channels 2 and 3 of \"system\", which has 2; using 1",
         "\nin1=1\n"},
        {audio + "sr=12345\n",
         "setting sr in [audio] of " + path() + ": 12345 is not a rate that \"system\" runs (44100); using 44100",
         "\nsr=44100\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.settings);
        writeSettings(home, row.settings);
        const std::string out = runUntilLine(row.line);
        EXPECT_EQ(out.find("no audio stream"), std::string::npos) << out;
        EXPECT_NE(out.find("\ntrying to start audio stream @ 44100 sr, 512 iovs, 32 sigvs\n"), std::string::npos)
            << out;
        EXPECT_NE(readText(path()).find(row.written), std::string::npos) << readText(path());
    }
}

TEST_F(AppMessages, TheMidiInputIsNamedOrHowToEnableIt)
{
    const auto keys = JackTest::HeldClient::midiOutput("zv-keys", "keys");
    ASSERT_TRUE(keys.ok());
    const std::string port = keys.name();
    ASSERT_TRUE(JackTest::waitForPorts({JackTest::listed(port)}));

    writeSettings(home, "[midi]\nindev=off\n");
    runUntilLine("MIDI input: off \u2014 set indev in [midi] of " + path() +
                 " to \"virtual input\" or a port name");

    writeSettings(home, "[midi]\nindev=virtual input\n");
    runUntilLine("MIDI input: \"To ZorbVexor\" (virtual port)");

    writeSettings(home, "[midi]\nindev=" + port + "\n");
    runUntilLine("MIDI input: \"" + port + "\"");

    // A name that is no port: said with the ports listed, and kept in the
    // file for when it is there; the output's too, beside an input that is
    // off.
    const struct {
        const char* direction;
        const char* key;
        // A port the line lists.
        std::string listed;
    } rows[] = {{"input", "indev", port}, {"output", "outdev", ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.direction);
        const std::string setting = std::string(row.key) + "=zv-no-such-port\n";
        writeSettings(home, "[midi]\n" + setting);
        const std::string out = runUntilSaid(absentPortLineStart(row.direction, "zv-no-such-port"));
        EXPECT_TRUE(saidAbsentOnce(out, row.direction, "zv-no-such-port", path()));
        const std::vector<std::string> lines = absentPortLines(out, row.direction, "zv-no-such-port");
        if (!row.listed.empty()) {
            EXPECT_EQ(out.find("MIDI input: off"), std::string::npos) << out;
            if (!lines.empty()) {
                EXPECT_NE(lines.front().find("\"" + row.listed + "\""), std::string::npos) << lines.front();
            }
        }
        EXPECT_NE(readText(path()).find("\n" + setting), std::string::npos) << readText(path());
    }
}

TEST_F(AppMessages, AnUnusableSettingsFileIsSaidOnce)
{
    const std::string folder = home.file("Library/Application Support/ZorbVexor/");
    const std::string fileHome = home.file("file-home");
    writeFile(fileHome, {'x'});
    const std::string fileFolder = fileHome + "/Library/Application Support/ZorbVexor/";
    runUntilLine("settings file: cannot create " + fileFolder + ": Not a directory; running on the defaults",
                 {{"HOME", fileHome}});
    runUntilLine("settings file: none (HOME is not set); running on the defaults", {{"HOME", ""}});

    std::filesystem::create_directories(path());
    const std::string out = runUntilLine("settings file: cannot read " + path() +
                                         ": not a regular file; running on the defaults");
    EXPECT_EQ(out.find("settings file:"), out.rfind("settings file:")) << "once:\n" << out;
    EXPECT_TRUE(std::filesystem::is_directory(path()));
}

// A closed terminal ends the program through the same shut-down as SIGTERM.
TEST_F(AppMessages, SighupEndsThroughTheShutDown)
{
    writeSettings(home, "[audio]\nindev=system\noutdev=system\n[midi]\nindev=off\n");
    const int playing = JackTest::connectionCount("system:playback_1");
    ASSERT_GE(playing, 0);
    auto app = launch();
    // The stream runs once the program has connected it to the playback;
    // the signal comes after the start, which the summary reports.
    ASSERT_TRUE(JackTest::waitForPorts({JackTest::connected("system:playback_1", playing)})) << app->out();
    app->signal(SIGHUP);
    EXPECT_EQ(app->waitForExit(kProgramCeiling), std::optional<int>(0));
    // The stream's summary is the shut-down's first step.
    EXPECT_NE(app->out().find("\naudio: "), std::string::npos) << app->out();
    EXPECT_EQ(sanitizerReport(app->err()), "");
}

} // namespace
