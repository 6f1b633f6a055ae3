#include "PrefsAfterLossFixture.h"

#include <string>

namespace {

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
TEST_F(PrefsAfterLoss, ADeviceWhosePortsLeaveWhileItsClientStaysHasLeft)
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

} // namespace
