#include "PrefsAfterLossFixture.h"

#include <string>

namespace {

// A CTest entry of its own: no entry outlasts its timeout on a loaded machine.
using PrefsAfterLossDevicePorts = PrefsAfterLoss;

using namespace SwellDriver;

// The device as a bridge shows it: a client that stays while the hardware
// behind it is unplugged, its ports leaving and coming back.
DeviceInUse behindABridge(DeviceInUse use, std::function<JackTest::HeldClient(const std::string&)> device)
{
    use.device = std::move(device);
    return use;
}

const char* buttonName(int button)
{
    return button == IDOK ? "OK" : button == IDCANCEL ? "Cancel" : "Apply";
}

// A device whose ports leave while its client stays has left: the tick says
// so once. Its ports back under the same names, it stays unconnected while
// the program ticks, and Apply, OK and Cancel, with nothing changed, each
// connect it again.
TEST_F(PrefsAfterLossDevicePorts, ADeviceWhosePortsLeaveWhileItsClientStaysHasLeft)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    const std::string serverName = server->name();
    const auto interface = [serverName](const std::string& stem) {
        return JackTest::HeldClient::replugAudio(stem, serverName);
    };
    const DeviceInUse sides[] = {
        behindABridge(outputInUse(serverName), interface),
        behindABridge(inputInUse(serverName), interface),
        behindABridge(midiInputInUse(serverName),
                      [serverName](const std::string& stem) {
                          return JackTest::HeldClient::replugMidiOutput(stem, "keys", serverName);
                      }),
    };
    for (const DeviceInUse& side : sides) {
        SCOPED_TRACE(side.name);
        JackTest::HeldClient device = side.device("zv-bridged");
        ASSERT_TRUE(device.ok());
        const std::string name = device.name();
        const std::string port = side.port(name);
        ASSERT_NO_FATAL_FAILURE(launchConnectedTo(side.settings(name), port));
        for (const int button : {static_cast<int>(kApplyButton), IDOK, IDCANCEL}) {
            SCOPED_TRACE(buttonName(button));
            ASSERT_TRUE(device.unplug());
            std::string said;
            EXPECT_TRUE(tickUntilSaid(side.line(name), said)) << said;
            ASSERT_TRUE(device.plug());
            EXPECT_TRUE(staysUnconnectedWhileTicking(port, said)) << said;
            EXPECT_EQ(occurrences(said, side.line(name)), 1u) << said;
            EXPECT_EQ(occurrences(said, " left; "), 1u) << said;
            pressAndExpectConnected(button, port);
        }
        quitQuietly();
    }
}

// One client that is both the input and the output device loses its capture
// side alone (a bridge whose interfaces are unplugged one at a time): it is
// said as the input that left, never as the output, whose connections stay
// while the program ticks. OK then plays without the input, said as a device
// without input channels and still chosen; once the capture side is back,
// OK with nothing changed connects it again.
TEST_F(PrefsAfterLossDevicePorts, AClientThatIsBothDevicesLosingOneSideIsSaidForThatSide)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    JackTest::HeldClient device = JackTest::HeldClient::replugCapture("zv-duplex", server->name());
    ASSERT_TRUE(device.ok());
    const std::string name = device.name();
    ASSERT_NO_FATAL_FAILURE(
        launchConnectedTo("[audio]\nindev=" + name + "\noutdev=" + name + "\n", name + ":in_1"));
    ASSERT_TRUE(connectionsReach(name + ":out_1", 1));
    ASSERT_TRUE(device.unplug());
    std::string said;
    EXPECT_TRUE(tickUntilSaid(inputLeftLine(name), said)) << said;
    for (int tick = 0; tick < kTicksLeftAlone; ++tick) {
        StdoutCapture out;
        AudioWatchdogTick();
        said += out.text();
    }
    EXPECT_EQ(occurrences(said, " left; "), 1u) << said;
    EXPECT_TRUE(connectionsReach(name + ":in_1", 1)) << said;

    std::string printed = preferences({click(IDOK)});
    EXPECT_EQ(occurrences(printed, "no audio input: audio device \"" + name +
                                       "\" has no input channels; playing without input\n"),
              1u)
        << printed;
    EXPECT_TRUE(connectionsReach(name + ":in_1", 1)) << printed;
    EXPECT_STREQ(gState->audioInputDevice, name.c_str()) << printed;
    EXPECT_STREQ(gState->audioOutputDevice, name.c_str()) << printed;

    ASSERT_TRUE(device.plug());
    printed = preferences({click(IDOK)});
    EXPECT_TRUE(connectionsReach(name + ":out_1", 1)) << printed;
    EXPECT_TRUE(connectionsReach(name + ":in_1", 1)) << printed;
}

// An input device whose client stays while all its ports go (a bridge whose
// interface is unplugged) is there without input channels: said so, not as
// a device that is not found.
TEST_F(PrefsAfterLossDevicePorts, AnInputDeviceWithoutPortsIsSaidAsSuch)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    JackTest::HeldClient device = JackTest::HeldClient::replugAudio("zv-portless", server->name());
    ASSERT_TRUE(device.ok());
    const std::string name = device.name();
    ASSERT_NO_FATAL_FAILURE(launchConnectedTo("[audio]\nindev=" + name + "\noutdev=system\n", name + ":out_1"));
    ASSERT_TRUE(device.unplug());
    ASSERT_TRUE(tickUntilSaid(inputLeftLine(name)));
    const std::string printed = preferences({click(kApplyButton), close()});
    EXPECT_EQ(occurrences(printed, "audio input device \"" + name +
                                       "\" has no input channels; the preferences choose \"system\"\n"),
              1u)
        << printed;
    EXPECT_EQ(printed.find("not found"), std::string::npos) << printed;
    EXPECT_STREQ(gState->audioInputDevice, name.c_str()) << printed;
}

} // namespace
