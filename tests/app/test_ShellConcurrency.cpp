#include "ShellFixture.h"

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

} // namespace
