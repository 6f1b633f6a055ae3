#include "PrefsAfterLossFixture.h"
#include "app_jack_clients.h"

#include <atomic>
#include <string>
#include <vector>

namespace {

// A CTest entry of its own: no entry outlasts its timeout on a loaded machine.
using PrefsAfterLossMidi = PrefsAfterLoss;

using namespace SwellDriver;

constexpr char kMidiPorts[] = "[midi]\nindev=virtual input\noutdev=virtual output\ninchan=3\noutchan=5\n";
constexpr char kNotRejoined[] = "MIDI: the JACK client \"RtMidi Input Client\" could not rejoin the server's graph "
                                "(error -1); its port is not connected until Apply or OK\n";

// The server's answer to the MIDI clients that rejoin its graph: the first
// ones refused, as a live server may.
std::atomic<int> gRejoinsToRefuse{0};

class ScopedRejoinRefusal {
public:
    explicit ScopedRejoinRefusal(int count)
    {
        gRejoinsToRefuse = count;
        gJackRejoinFilter = [] { return gRejoinsToRefuse.fetch_sub(1) <= 0; };
    }
    ~ScopedRejoinRefusal() { gJackRejoinFilter = nullptr; }
    ScopedRejoinRefusal(const ScopedRejoinRefusal&) = delete;
    ScopedRejoinRefusal& operator=(const ScopedRejoinRefusal&) = delete;
};

// The loss of the server with both MIDI ports open says the loss and
// nothing more: their clients are let go with it, not taken out of a graph
// that is gone.
TEST_F(PrefsAfterLossMidi, ALossWithMidiPortsOpenSaysOnlyTheLoss)
{
    ASSERT_NO_FATAL_FAILURE(launchWithWindow(std::string("[audio]\nindev=system\noutdev=system\n") + kMidiPorts));
    ASSERT_EQ(gOpenMidiInput, "virtual input");
    ASSERT_EQ(gOpenMidiOutput, "virtual output");
    server->stop();
    std::string said;
    ASSERT_TRUE(tickUntilSaid(kStopped, said)) << said;
    for (int tick = 0; tick < kTicksLeftAlone; ++tick) {
        StdoutCapture out;
        AudioWatchdogTick();
        said += out.text();
    }
    EXPECT_EQ(said, kStopped);
}

// After the server ran again, the preferences show the MIDI choices the
// settings hold, ports and channels, before Apply makes the MIDI objects
// anew.
TEST_F(PrefsAfterLossMidi, AfterARestartTheMidiFieldsShowTheSettings)
{
    ASSERT_NO_FATAL_FAILURE(launchWithWindow(std::string("[audio]\nindev=system\noutdev=system\n") + kMidiPorts));
    server->stop();
    ASSERT_TRUE(tickUntilSaid(kStopped));
    server->start();
    ASSERT_TRUE(server->waitUntilUp());
    std::vector<std::string> shown;
    const std::string printed = preferences({run([&](HWND dialog) {
                                                 for (const int id : {kMidiInputCombo, kMidiOutputCombo,
                                                                      kMidiInputChannelCombo, kMidiOutputChannelCombo})
                                                     shown.push_back(selectedText(dialog, id));
                                             }),
                                             click(IDOK)});
    EXPECT_EQ(shown, (std::vector<std::string>{"virtual input", "virtual output", "3", "5"})) << printed;
    EXPECT_NE(fileText().find(kMidiPorts), std::string::npos) << fileText();
}

// A live server that does not take the MIDI input's client back into its
// graph after its port changed: said once, the port stays unconnected, and
// Apply or OK then opens it anew, which connects.
TEST_F(PrefsAfterLossMidi, AMidiClientLeftOutOfTheGraphIsSaidAndOpenedAnew)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    for (const int button : {static_cast<int>(kApplyButton), IDOK}) {
        SCOPED_TRACE(button == IDOK ? "OK" : "Apply");
        const JackTest::HeldClient keyboard =
            JackTest::HeldClient::midiOutput("zv-rejoin-keys", "keys", server->name());
        ASSERT_TRUE(keyboard.ok());
        const std::string port = keyboard.name();
        ASSERT_NO_FATAL_FAILURE(launchWithWindow("[audio]\nindev=system\noutdev=system\n[midi]\nindev=off\n"));
        const ScopedRejoinRefusal refusal(1);
        bool unconnectedAfterPick = false;
        bool connectedByApply = false;
        SwellHeadless::Script script{pickNamed(kMidiInputCombo, port), run([&](HWND) {
                                         unconnectedAfterPick = connectionsReach(port, 0);
                                     }),
                                     click(button)};
        if (button == kApplyButton)
            script.insert(script.end(),
                          {run([&](HWND) { connectedByApply = connectionsReach(port, 1); }), click(IDOK)});
        const std::string printed = preferences(std::move(script));
        EXPECT_EQ(occurrences(printed, kNotRejoined), 1u) << printed;
        EXPECT_TRUE(unconnectedAfterPick) << printed;
        if (button == kApplyButton) {
            EXPECT_TRUE(connectedByApply) << printed;
        }
        EXPECT_TRUE(connectionsReach(port, 1)) << printed;
        EXPECT_EQ(gOpenMidiInput, port) << printed;
        quitQuietly();
    }
}

} // namespace
