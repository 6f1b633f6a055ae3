#include "ShellFixture.h"
#include "app_server_calls.h"

#include <atomic>
#include <chrono>
#include <stop_token>
#include <thread>

namespace {

// The MIDI and audio threads read the settings that the main thread changes
// while they run.
using ShellConcurrency = ShellTest;

TEST_F(ShellConcurrency, MidiChannelChangesWhileMessagesArrive)
{
    ASSERT_EQ(load(), 0);
    gPluginInstance = makeTestPlug();
    std::atomic<int> calls{0};
    // Joined on every path.
    std::jthread midiThread([&](std::stop_token stop) {
        std::vector<unsigned char> note{0x90, 60, 100};
        while (!stop.stop_requested()) {
            MIDICallback(0.0, &note, nullptr);
            ++calls;
        }
    });
    // Until messages were both dropped and passed while the channel changed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; (calls < 5000 || testLog().midi().empty()) && std::chrono::steady_clock::now() < end; ++i)
        SharedField(gState->midiInputChannel).store(static_cast<uint16_t>(i % 17));
    midiThread.request_stop();
    midiThread.join();
    EXPECT_FALSE(testLog().midi().empty());
}

TEST_F(ShellConcurrency, MonoInputChangesWhileTheCallbackRuns)
{
    ASSERT_EQ(load(), 0);
    gPluginInstance = makeTestPlug();
    gSigVS = 32;
    gVecElapsed = 0;
    gFadeMult = 0.0;
    constexpr unsigned int kFrames = 64;
    std::jthread audioThread([&](std::stop_token stop) {
        std::vector<double> output(2 * kFrames), input(2 * kFrames);
        while (!stop.stop_requested())
            AudioCallback(output.data(), input.data(), kFrames, 0.0, 0, nullptr);
    });
    unsigned int lastCount = 0;
    for (int i = 0; gVecElapsed.load() < 200; ++i) {
        SharedField(gState->monoInput).store(static_cast<uint16_t>(i & 1));
        const unsigned int count = gVecElapsed.load();
        EXPECT_GE(count, lastCount);
        lastCount = count;
    }
    audioThread.request_stop();
    audioThread.join();
    EXPECT_GT(gVecElapsed.load(), 0u);
}

// A call's deadline grows by the excused time, which the waiting thread
// reads while the server thread's excuses begin and end: read there, the
// total never goes back, and an ended excuse is counted once.
TEST(ServerWaitExcuses, ExcusedTimeNeverGoesBackWhileExcusesEnd)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kExcuses = 1000000;
    std::atomic<int> ended{0};
    const auto start = Clock::now();
    const auto before = ExcusedServerWaitTime();
    std::jthread server([&] {
        for (int i = 0; i < kExcuses; ++i) {
            const ServerWaitExcuse excuse;
            // Every other one nested, as a release inside a release.
            if (i % 2 != 0) {
                const ServerWaitExcuse inner;
            }
            ++ended;
        }
    });
    int wentBack = 0;
    auto last = before;
    const auto ceiling = start + std::chrono::seconds(60);
    while (ended.load() < kExcuses && Clock::now() < ceiling) {
        const auto now = ExcusedServerWaitTime();
        wentBack += now < last ? 1 : 0;
        last = now;
    }
    server.join();
    const auto total = ExcusedServerWaitTime() - before;
    const auto elapsed = Clock::now() - start;
    EXPECT_EQ(wentBack, 0);
    // An excuse inside another adds no time of its own: all of them together
    // are no longer than the test.
    EXPECT_GT(total.count(), 0);
    EXPECT_LE(total, elapsed);
    // None runs now: the total stands still.
    EXPECT_EQ(ExcusedServerWaitTime() - before, total);
}

} // namespace
