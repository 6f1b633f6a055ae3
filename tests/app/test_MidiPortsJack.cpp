#include "JackShellFixture.h"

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
    EXPECT_TRUE(probe.portExists(kVirtualInputPort));
    JackTest::MidiSource sender("zv-sender");
    ASSERT_TRUE(sender.ok());
    ASSERT_TRUE(sender.connectTo(kVirtualInputPort));
    expectArrivesOnce(sender, {0, 0x90, 60, 100});

    ASSERT_TRUE(ChooseMidiInput("off"));
    EXPECT_FALSE(probe.portExists(kVirtualInputPort));
    ASSERT_TRUE(ChooseMidiOutput("virtual output"));
    EXPECT_TRUE(probe.portExists(kVirtualOutputPort));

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
    EXPECT_TRUE(probe.portExists("RtMidi Input Client:RtMidi Input"));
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

} // namespace
