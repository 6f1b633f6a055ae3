#include "JackShellFixture.h"

namespace {

using namespace std::chrono_literals;

using MidiPortsJack = JackShellTest;

bool hasArrived(const IMidiMsg& expected)
{
    for (const auto& msg : testLog().midi())
        if (msg.mStatus == expected.mStatus && msg.mData1 == expected.mData1 && msg.mData2 == expected.mData2 &&
            msg.mOffset == 0)
            return true;
    return false;
}

// A new connection reaches the server's graph some cycles after the server
// lists it, and a message sent before then is lost: the message is sent
// again until it has arrived. The guard time only bounds a wait that would
// otherwise not end.
bool sendUntilArrived(JackTest::MidiSender& sender, const IMidiMsg& msg)
{
    constexpr auto kGuardTime = 60s;
    const auto end = std::chrono::steady_clock::now() + kGuardTime;
    while (std::chrono::steady_clock::now() < end) {
        sender.send({msg.mStatus, msg.mData1, msg.mData2});
        if (JackTest::waitFor([&] { return hasArrived(msg); }, 50ms))
            return true;
    }
    return false;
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
    JackTest::MidiSender sender;
    ASSERT_TRUE(sender.connectTo("To ZorbVexor"));
    EXPECT_TRUE(sendUntilArrived(sender, {0, 0x90, 60, 100}));

    ASSERT_TRUE(ChooseMidiInput("off"));
    EXPECT_FALSE(probe.portExists(kVirtualInputPort));
    ASSERT_TRUE(ChooseMidiOutput("virtual output"));
    EXPECT_TRUE(probe.portExists(kVirtualOutputPort));

    // A system port by its full name: the sender's own output port.
    JackTest::MidiSender source("zv-source");
    ASSERT_TRUE(source.openOwnPort("keys"));
    const std::string sourcePort = source.clientName() + ":keys";
    ASSERT_TRUE(JackTest::waitFor([&] { return probe.portExists(sourcePort); }, 5s));
    const int number = GetMIDIInPortNumber(sourcePort.c_str());
    ASSERT_GE(number, 2);
    EXPECT_EQ(gMidiIn->getPortName(static_cast<unsigned int>(number - 2)), sourcePort);
    ASSERT_TRUE(ChooseMidiInput(sourcePort.c_str()));
    EXPECT_TRUE(probe.portExists("RtMidi Input Client:RtMidi Input"));
    testLog().clear();
    EXPECT_TRUE(sendUntilArrived(source, {0, 0x80, 61, 0}));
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
