#include "ShellFixture.h"
#include "app_server_calls.h"

#include <atomic>
#include <chrono>
#include <functional>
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

// A call is late only while a request of its to the audio server has gone
// unanswered for the deadline: its own work, however long, is not. The
// deadline is short, so that the rows' own work outlasts it many times; the
// requests are answered at once.
TEST(ServerCalls, OnlyAnUnansweredRequestMakesACallLate)
{
    using namespace std::chrono_literals;
    static constexpr auto kDeadline = 200ms;
    const struct {
        const char* name;
        std::function<void()> call;
    } rows[] = {
        {"own work of many deadlines", [] { std::this_thread::sleep_for(5 * kDeadline); }},
        {"requests among own work of many deadlines",
         [] {
             for (int i = 0; i < 3; ++i) {
                 {
                     const AudioServerRequest answered;
                 }
                 std::this_thread::sleep_for(2 * kDeadline);
             }
         }},
        {"a request excused for many deadlines",
         [] {
             const ServerWaitExcuse excuse;
             const AudioServerRequest waits;
             std::this_thread::sleep_for(5 * kDeadline);
         }},
        {"a request the test's own thread makes", [] {
             std::jthread([] {
                 const AudioServerRequest notTheServerThreads;
                 std::this_thread::sleep_for(5 * kDeadline);
             }).join();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(RunServerCall(row.call, kDeadline));
        EXPECT_FALSE(ServerCallPending());
        EXPECT_FALSE(TakeLateCallEnded());
    }
}

// A request left unanswered makes the call late, also one inside another
// (the outer counts, though the inner ones return), until it returns; then
// the late call's end is told once. The call gives up waiting by itself
// long after the deadline, well before the ceiling of the program's own
// work: a call given up only then, or one that returned, was not judged by
// its request.
TEST(ServerCalls, ARequestUnansweredForTheDeadlineMakesTheCallLate)
{
    using namespace std::chrono_literals;
    constexpr auto kCeiling = 30s;
    constexpr auto kGivesUp = 15s;
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "inner requests answered" : "one request");
        std::atomic<bool> answer{false};
        std::atomic<bool> gaveUp{false};
        const auto call = [&] {
            const AudioServerRequest waits;
            const auto givesUp = std::chrono::steady_clock::now() + kGivesUp;
            while (!answer.load()) {
                if (std::chrono::steady_clock::now() > givesUp) {
                    gaveUp = true;
                    return;
                }
                if (nested) {
                    const AudioServerRequest inner;
                }
                std::this_thread::sleep_for(1ms);
            }
        };
        EXPECT_FALSE(RunServerCall(call, 100ms));
        EXPECT_FALSE(gaveUp.load()) << "late only once the request had waited far past the deadline";
        EXPECT_TRUE(ServerCallPending());
        EXPECT_FALSE(TakeLateCallEnded());
        answer.store(true);
        const auto end = std::chrono::steady_clock::now() + kCeiling;
        while (ServerCallPending() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(1ms);
        EXPECT_FALSE(ServerCallPending());
        EXPECT_TRUE(TakeLateCallEnded());
        EXPECT_FALSE(TakeLateCallEnded());
    }
}

// Requests that end about when the deadline comes, each followed by own
// work past it: a call is said late only when its request itself lasted
// the deadline, however the waiting thread's looks fall.
TEST(ServerCalls, ACallWhoseRequestWasAnsweredIsNeverLate)
{
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    static constexpr auto kDeadline = 50ms;
    for (int i = 0; i < 40; ++i) {
        Clock::duration lasted{};
        const bool ran = RunServerCall(
            [&] {
                const auto start = Clock::now();
                {
                    const AudioServerRequest waits;
                    std::this_thread::sleep_for(kDeadline - 2ms + std::chrono::microseconds(100 * i));
                }
                lasted = Clock::now() - start;
                std::this_thread::sleep_for(2 * kDeadline);
            },
            kDeadline);
        const auto end = Clock::now() + 30s;
        while (ServerCallPending() && Clock::now() < end)
            std::this_thread::sleep_for(1ms);
        ASSERT_FALSE(ServerCallPending());
        EXPECT_EQ(TakeLateCallEnded(), !ran);
        ASSERT_TRUE(ran || lasted >= kDeadline) << "call " << i << ": late after a request of "
                                                << std::chrono::duration<double, std::milli>(lasted).count() << " ms";
    }
}

} // namespace
