#include "JackShellFixture.h"
#include "SwellHeadless.h"

#include <stop_token>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Only bounds a wait for something that must happen; no test waits for time.
constexpr auto kGuardTime = 60s;

class AppLifecycle : public JackShellTest {
protected:
    void launch()
    {
        writeSettings(home, "[audio]\nindev=system\noutdev=system\n[midi]\nindev=virtual input\n");
        ASSERT_EQ(load(), 0);
        gPlugFactory = makeTestPlug;
        StdoutCapture quiet;
        EXPECT_EQ(SWELLAppMain(2, 0, 0), 0);
    }

    JackTest::Client probe;
};

TEST_F(AppLifecycle, LaunchesInOrderAndShutsDownCompletely)
{
    std::vector<std::pair<PlugCallLog::Kind, bool>> portSeen;
    testPlugHook() = [&](PlugCallLog::Kind kind) { portSeen.push_back({kind, probe.portExists(kVirtualInputPort)}); };
    launch();
    ASSERT_NE(gPluginInstance, nullptr);
    EXPECT_EQ(lifecycle(), (std::vector<std::string>{"RestorePreset(0)", "Reset(32, 44100)", "OnActivate(true)"}));
    EXPECT_EQ(portSeen, (std::vector<std::pair<PlugCallLog::Kind, bool>>{{PlugCallLog::Kind::restorePreset, false},
                                                                       {PlugCallLog::Kind::reset, true}}));
    testPlugHook() = {};

    // The launch made a main window with the headless window layer: About
    // shows its box there; other messages change nothing.
    ASSERT_NE(gHWND, nullptr);
    SwellHeadless::backend().messageBoxes.clear();
    const auto before = lifecycle();
    for (auto [msg, parm] : {std::pair{153, 40005}, std::pair{153, 0}, std::pair{4, 0}})
        EXPECT_EQ(SWELLAppMain(msg, parm, 0), 0);
    EXPECT_EQ(lifecycle(), before);
    ASSERT_EQ(SwellHeadless::backend().messageBoxes.size(), 1u);
    EXPECT_EQ(SwellHeadless::backend().messageBoxes[0].title, "ZorbVexor");
    EXPECT_TRUE(gDAC->isStreamRunning());

    {
        StdoutCapture quiet;
        EXPECT_EQ(SWELLAppMain(3, 0, 0), 0);
    }
    auto after = lifecycle();
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(after.end() - 2, after.end()),
              (std::vector<std::string>{"OnActivate(false)", "destroyed"}));
    EXPECT_TRUE(probe.waitForPort(kVirtualInputPort, false));
    for (const void* pointer : {static_cast<const void*>(gPluginInstance), static_cast<const void*>(gDAC),
                                static_cast<const void*>(gMidiIn), static_cast<const void*>(gMidiOut),
                                static_cast<const void*>(gState), static_cast<const void*>(gTempState),
                                static_cast<const void*>(gActiveState), static_cast<const void*>(gHWND)})
        EXPECT_EQ(pointer, nullptr);
    EXPECT_EQ(gINIPath[0], '\0');

    EXPECT_EQ(SWELLAppMain(3, 0, 0), 0);
    EXPECT_EQ(lifecycle(), after);
}

TEST_F(AppLifecycle, CleanupWithNothingLaunched)
{
    ASSERT_EQ(load(), 0);
    Cleanup();
    EXPECT_EQ(gState, nullptr);
}

// Messages keep coming while the program shuts down: its MIDI thread runs
// into the closing gate, the closed port and the deleted input.
TEST_F(AppLifecycle, MidiFloodDuringTheShutDown)
{
    launch();
    JackTest::MidiSource source("zv-flood");
    ASSERT_TRUE(source.ok());
    ASSERT_TRUE(source.connectTo(kVirtualInputPort));
    // Joined on every path, also when an assertion below ends the test. The
    // queue holds many cycles' worth, so the flood outlasts the thread's
    // waits for the processor; a full queue only waits for a cycle.
    std::jthread flood([&](std::stop_token stop) {
        while (!stop.stop_requested()) {
            if (!source.send({0x90, 36, 127}) || !source.send({0x80, 36, 0}))
                std::this_thread::sleep_for(1ms);
        }
    });
    ASSERT_TRUE(JackTest::waitFor([] { return testLog().midi().size() > 100; }, kGuardTime))
        << testLog().midi().size() << " messages arrived of " << source.sent() << " sent";
    const int sentBefore = source.sent();
    {
        StdoutCapture quiet;
        EXPECT_EQ(SWELLAppMain(3, 0, 0), 0);
    }
    // The source sends only while its port is connected, to the program's
    // input, which the shut-down closes: more went out meanwhile.
    EXPECT_GT(source.sent(), sentBefore) << "no message reached the program while it shut down";
    flood.request_stop();
    flood.join();
    EXPECT_EQ(gPluginInstance, nullptr);
    EXPECT_TRUE(probe.waitForConnections(source.portName(), 0));
}

} // namespace
