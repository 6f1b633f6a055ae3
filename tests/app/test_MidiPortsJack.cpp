#include "AbsentMidiPort.h"
#include "JackShellFixture.h"
#include "app_server_calls.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

using MidiPortsJack = JackShellTest;

// How many times the message reached the plug-in.
int arrivals(const IMidiMsg& expected)
{
    int count = 0;
    for (const auto& msg : testLog().midi())
        count += msg.mStatus == expected.mStatus && msg.mData1 == expected.mData1 && msg.mData2 == expected.mData2 &&
                 msg.mOffset == 0;
    return count;
}

// Sent once; the source holds it until its connection is in the server's
// graph, so it must arrive, and once.
void expectArrivesOnce(JackTest::MidiSource& source, const IMidiMsg& msg)
{
    ASSERT_TRUE(source.send({msg.mStatus, msg.mData1, msg.mData2}));
    EXPECT_TRUE(JackTest::waitFor([&] { return arrivals(msg) > 0; }, JackTest::kGuardTime))
        << "sent " << source.sent() << " messages, none arrived";
    EXPECT_EQ(arrivals(msg), 1);
}

TEST_F(MidiPortsJack, OpensTheVirtualAndSystemPorts)
{
    loadWithAudio("[audio]\n");
    ASSERT_TRUE(InitialiseMidi());
    ProbeMidiIO();
    gPluginInstance = makeTestPlug();
    JackTest::Client probe;

    ASSERT_TRUE(ChooseMidiInput("virtual input"));
    EXPECT_TRUE(probe.waitForPort(kVirtualInputPort));
    JackTest::MidiSource sender("zv-sender");
    ASSERT_TRUE(sender.ok());
    ASSERT_TRUE(sender.connectTo(kVirtualInputPort));
    expectArrivesOnce(sender, {0, 0x90, 60, 100});

    ASSERT_TRUE(ChooseMidiInput("off"));
    EXPECT_TRUE(probe.waitForPort(kVirtualInputPort, false));
    ASSERT_TRUE(ChooseMidiOutput("virtual output"));
    EXPECT_TRUE(probe.waitForPort(kVirtualOutputPort));

    // A system port by its full name: the source's own output port, which
    // the shell connects to.
    JackTest::MidiSource source("zv-source");
    ASSERT_TRUE(source.ok());
    const std::string sourcePort = source.portName();
    ASSERT_TRUE(JackTest::waitFor([&] { return probe.portExists(sourcePort); }, JackTest::kGuardTime));
    const int number = GetMIDIInPortNumber(sourcePort.c_str());
    ASSERT_GE(number, 2);
    EXPECT_EQ(gMidiIn->getPortName(static_cast<unsigned int>(number - 2)), sourcePort);
    ASSERT_TRUE(ChooseMidiInput(sourcePort.c_str()));
    EXPECT_TRUE(probe.waitForPort("RtMidi Input Client:RtMidi Input"));
    // The virtual port is closed: nothing writes the log.
    testLog().clear();
    expectArrivesOnce(source, {0, 0x80, 61, 0});
}

TEST_F(MidiPortsJack, AFailedOpenIsReportedAndKeepsTheChoice)
{
    ASSERT_EQ(load(), 0);
    const std::string nowhere = JackTest::uniqueName("zv-nowhere");
    ScopedEnvironment server("JACK_DEFAULT_SERVER", nowhere.c_str());
    ScopedEnvironment noStart("JACK_NO_START_SERVER", "1");
    gDAC = new RtAudio(RtAudio::UNIX_JACK);
    ASSERT_TRUE(InitialiseMidi());
    ASSERT_EQ(gMidiIn->getCurrentApi(), RtMidi::UNIX_JACK);
    std::strcpy(gState->midiInputDevice, "virtual input");
    StdoutCapture out;
    EXPECT_FALSE(ChooseMidiInput(gState->midiInputDevice));
    EXPECT_NE(out.text().find("JACK error creating virtual port"), std::string::npos);
    EXPECT_STREQ(gState->midiInputDevice, "virtual input");
}

// On the shell's server thread, where the program makes its MIDI objects and
// choices: the shell's own clients are the ones it opens there. True when
// the call returned; the ceiling only guards against a hang.
bool onServerThread(const std::function<void()>& call) { return RunServerCall(call, JackTest::kGuardTime); }

// A stored port that is not listed stays in the record and the file; it is
// said once each time it goes missing, and connected once it is back.
TEST_F(MidiPortsJack, AnAbsentPortStaysChosenAndIsSaidOnceEachTimeItGoes)
{
    const struct Row {
        const char* direction;
        // The other end's port: a keyboard for the input, a synthesizer for
        // the output.
        JackPortFlags plug;
        bool (*choose)(const char*);
        char* (*stored)();
        const std::string* open;
        const char* key;
    } rows[] = {
        {"input", JackPortIsOutput, ChooseMidiInput, [] { return gState->midiInputDevice; }, &gOpenMidiInput, "indev"},
        {"output", JackPortIsInput, ChooseMidiOutput, [] { return gState->midiOutputDevice; }, &gOpenMidiOutput,
         "outdev"},
    };
    JackTest::Client probe;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.direction);
        JackTest::MidiPlug plug("zv-plug", row.plug);
        ASSERT_TRUE(plug.ok());
        const std::string name = plug.portName();
        ASSERT_NO_FATAL_FAILURE(loadWithAudio("[audio]\n[midi]\n" + std::string(row.key) + "=" + name + "\n"));
        ASSERT_TRUE(onServerThread([] {
            StdoutCapture quiet;
            InitialiseMidi();
            ProbeMidiIO();
        }));
        const std::string path = settingsPath(home);
        const std::string file = readText(path);
        // The record's own text, as the program passes it.
        const auto choose = [&] {
            StdoutCapture out;
            EXPECT_TRUE(onServerThread([&] { row.choose(row.stored()); }));
            return out.text();
        };

        std::string said = choose();
        EXPECT_TRUE(saidAbsentOnce(said, row.direction, name, path));
        EXPECT_EQ(said.find("MIDI input: off"), std::string::npos) << said;
        EXPECT_STREQ(row.stored(), name.c_str());
        EXPECT_EQ(readText(path), file);
        said = choose();
        EXPECT_EQ(absentPortLines(said, row.direction, name), std::vector<std::string>{}) << "said again";

        ASSERT_TRUE(plug.plugIn());
        ASSERT_TRUE(JackTest::waitFor([&] { return probe.portExists(name); }, JackTest::kGuardTime));
        said = choose();
        EXPECT_TRUE(probe.waitForConnections(name, 1)) << said;
        EXPECT_EQ(*row.open, name) << said;

        plug.pullOut();
        ASSERT_TRUE(JackTest::waitFor([&] { return !probe.portExists(name); }, JackTest::kGuardTime));
        said = choose();
        EXPECT_TRUE(saidAbsentOnce(said, row.direction, name, path)) << "missing again";
        EXPECT_STREQ(row.stored(), name.c_str());
        EXPECT_EQ(readText(path), file);
        // The program's clients close while the plug is idle.
        Cleanup();
    }
}

// Another client's connections, made and broken without pause until it
// stops: each is a graph change after which the server asks every client,
// the program's too, for its latencies.
class GraphChurn {
public:
    GraphChurn()
    {
        mClient = JackTest::openClient(JackTest::uniqueName("zv-churn"));
        if (!mClient)
            return;
        mPort = jack_port_register(mClient, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        const char** sources =
            jack_get_ports(mClient, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput | JackPortIsPhysical);
        if (sources && sources[0])
            mSource = sources[0];
        jack_free(sources);
        if (!mPort || mSource.empty() || jack_activate(mClient) != 0)
            return;
        mThread = std::thread([this] {
            const std::string own = jack_port_name(mPort);
            while (!mStop.load()) {
                if (jack_connect(mClient, mSource.c_str(), own.c_str()) == 0)
                    mChanges.fetch_add(1);
                if (jack_disconnect(mClient, mSource.c_str(), own.c_str()) == 0)
                    mChanges.fetch_add(1);
            }
        });
    }
    ~GraphChurn()
    {
        stop();
        if (mClient)
            JackTest::leave(mClient, {mPort});
    }
    GraphChurn(const GraphChurn&) = delete;
    GraphChurn& operator=(const GraphChurn&) = delete;

    bool running() const { return mThread.joinable(); }
    int changes() const { return mChanges.load(); }
    void stop()
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
    }

private:
    jack_client_t* mClient = nullptr;
    jack_port_t* mPort = nullptr;
    std::string mSource;
    std::atomic<bool> mStop{false};
    std::atomic<int> mChanges{0};
    std::thread mThread;
};

// Each choice registers or unregisters the MIDI input's port while another
// client keeps changing the graph, and libjack walks the port list of each
// client of the program, unlocked, after every such change: the program
// survives a few hundred choices and ends on the last one, which plays.
TEST_F(MidiPortsJack, ChoicesWhileTheGraphChangesEndOnTheLastOne)
{
    ASSERT_NO_FATAL_FAILURE(loadWithAudio("[audio]\n"));
    ASSERT_TRUE(onServerThread([] {
        StdoutCapture quiet;
        InitialiseMidi();
        ProbeMidiIO();
    }));
    gPluginInstance = makeTestPlug();
    JackTest::Client probe;
    JackTest::MidiSource keys("zv-keys");
    ASSERT_TRUE(keys.ok());
    const std::string port = keys.portName();
    ASSERT_TRUE(JackTest::waitFor([&] { return probe.portExists(port); }, JackTest::kGuardTime));

    GraphChurn churn;
    ASSERT_TRUE(churn.running());
    ASSERT_TRUE(JackTest::waitFor([&] { return churn.changes() > 0; }, JackTest::kGuardTime));
    // Each of the keyboard's turns opens it after another kind of choice.
    const std::string choices[] = {"virtual input", port, "off", port};
    constexpr int kChoices = 400;
    int made = 0;
    {
        StdoutCapture quiet;
        for (bool chosen = true; chosen && made < kChoices;) {
            const std::string& name = choices[made % 4];
            chosen = false;
            ASSERT_TRUE(onServerThread([&] { chosen = ChooseMidiInput(name.c_str()); })) << name;
            made += chosen;
        }
    }
    const int changes = churn.changes();
    churn.stop();
    EXPECT_EQ(made, kChoices);
    EXPECT_GT(changes, 1) << "the graph stood still";
    // A loaded server may not take the client back into its graph after a
    // change, which the program says: what Apply or OK then does opens the
    // port anew (and nothing when it plays).
    std::snprintf(gState->midiInputDevice, kStateTextSize, "%s", port.c_str());
    ASSERT_TRUE(onServerThread([] {
        StdoutCapture quiet;
        OpenMidiPortsOfTheRecord();
    }));
    EXPECT_EQ(gOpenMidiInput, port);
    EXPECT_TRUE(probe.waitForConnections(port, 1));
    EXPECT_TRUE(probe.waitForPort(kVirtualInputPort, false));
    testLog().clear();
    expectArrivesOnce(keys, {0, 0x90, 62, 90});
    // The program's clients close while the others are idle.
    Cleanup();
}

} // namespace
