/*
 * Checks the audio callback by calling it directly on the test's own thread, then looking at the
 * samples it leaves and the blocks the test plug logs. A case begins with start(), which loads the
 * shell and resets the globals the callback works on, and usually goes on with skipSilent() to get
 * past the mute opening buffers. Late buffers are passed in as a status flag: the callback counts
 * them, and AudioWatchdogTick() or StopAudioStream() prints the count.
 */
#include "AllocCounter.h"
#include "ShellFixture.h"
#include "StdoutCapture.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <string>
#include <vector>

namespace {

// Buffers after a start that come out as zeros without the plug being run; buffer 52 is the first
// with sound.
constexpr unsigned int kSilent = 51;
constexpr std::size_t kGuard = 64;
constexpr double kGuardValue = -7.0;

// Direct calls of the callback with a TestPlug, as the audio thread makes
// them, on buffers with guard samples after the 2F samples.
class AudioCallbackRig : public ShellTest {
protected:
    void start(unsigned int frames, unsigned int signalVectorSize, double value = 0.5)
    {
        ASSERT_EQ(load(), 0);
        testLog().clear();
        testPlugOutput() = value;
        gPluginInstance = makeTestPlug();
        F = frames;
        gSigVS = signalVectorSize;
        // Back to zero with gFadeMult, so that the silence and the fade begin anew whatever an
        // earlier case or row left.
        gVecElapsed = 0;
        gFadeMult = 0.0;
        output.assign(2 * F + kGuard, kGuardValue);
        input.assign(2 * F, 0.0);
    }

    // One callback on fresh buffers; returns its result.
    int call(unsigned int status = 0, double fill = 1.0)
    {
        // Filling with 1.0 makes silence something the callback has to write. The guard samples
        // are not refilled, so an overrun in an earlier call still shows later.
        std::fill(output.begin(), output.begin() + 2 * F, fill);
        return ::AudioCallback(output.data(), input.data(), F, 0.0, status, nullptr);
    }

    void skipSilent()
    {
        for (unsigned int i = 0; i < kSilent; ++i)
            call();
        testLog().clear();
    }

    unsigned int F = 0;
    std::vector<double> output;
    std::vector<double> input;
};
using AudioCallback = AudioCallbackRig;

// A buffer that is no multiple of the vector size ends in a shorter block: 441 frames at 32 give
// 13 full blocks, 416 frames, and a last one of 25. A vector size above the buffer's, 1024 for
// 512, gives one block of the whole buffer.
TEST_F(AudioCallback, CutsEachBufferIntoBlocks)
{
    struct Row {
        unsigned int frames;
        unsigned int signalVectorSize;
        std::vector<std::pair<int, int>> blocks; // offset, length
    };
    auto even = [](int count, int length) {
        std::vector<std::pair<int, int>> blocks;
        for (int i = 0; i < count; ++i)
            blocks.push_back({i * length, length});
        return blocks;
    };
    auto blocks441 = even(13, 32);
    blocks441.push_back({13 * 32, 25});
    const Row rows[] = {
        {512, 32, even(16, 32)}, {48, 32, {{0, 32}, {32, 16}}}, {64, 16, even(4, 16)},
        {512, 1024, {{0, 512}}}, {441, 32, blocks441},
    };
    for (const auto& row : rows) {
        start(row.frames, row.signalVectorSize);
        skipSilent();
        EXPECT_EQ(call(), 0);
        std::vector<std::pair<int, int>> seen;
        for (const auto& block : testLog().blocks()) {
            seen.push_back({int(block.outputs[0] - output.data()), block.frames});
            EXPECT_EQ(block.outputs[1], block.outputs[0] + F);
        }
        EXPECT_EQ(seen, row.blocks) << "F = " << row.frames << ", sigvs = " << row.signalVectorSize;
        // Were the last block of 441 run at the full 32, it would end at 448, and the second
        // channel would spill 7 samples into the guard.
        for (std::size_t i = 2 * F; i < output.size(); ++i)
            ASSERT_EQ(output[i], kGuardValue) << "guard sample " << i - 2 * F << ", F = " << F;
        Cleanup();
    }
}

TEST_F(AudioCallback, FirstBuffersAreSilentAndTheNextFadesIn)
{
    for (unsigned int frames : {96u, 441u, 480u, 512u}) {
        const double v = 0.5;
        start(frames, 32, v);
        for (unsigned int i = 0; i < kSilent; ++i) {
            call(0, 1.0);
            for (std::size_t k = 0; k < 2 * F; ++k)
                ASSERT_EQ(output[k], 0.0) << "buffer " << i + 1 << ", F = " << F;
        }
        EXPECT_EQ(gVecElapsed.load(), kSilent);
        EXPECT_TRUE(testLog().blocks().empty());

        call();
        for (unsigned int k = 0; k < F; ++k) {
            // The ramp counts from 1, so its first sample is already above zero and its last at
            // full level: with F = 512 it runs from 0.125 / 512 to 0.125.
            const double expected = 0.25 * v * (k + 1) / F;
            ASSERT_NEAR(output[k], expected, 1e-12) << "k = " << k << ", F = " << F;
            ASSERT_NEAR(output[F + k], expected, 1e-12) << "k = " << k << ", F = " << F;
        }
        for (int buffer = 0; buffer < 3; ++buffer) {
            call();
            // Compared exactly, unlike the ramp: the fade has to end on the full gain itself, also
            // for lengths such as 441 whose step 1 / F has no exact binary value.
            for (std::size_t k = 0; k < 2 * F; ++k)
                ASSERT_EQ(output[k], 0.25 * v) << "F = " << F << ", sample " << k;
        }
        EXPECT_EQ(gVecElapsed.load(), kSilent + 4);
        Cleanup();
    }
}

// The flag changes between calls without a new start, and the next call has to follow it. With two
// blocks of 32, the second input starts at samples 0 and 32 when mono, at 64 and 96 otherwise.
TEST_F(AudioCallback, MonoInputFeedsTheFirstInputTwice)
{
    start(64, 32);
    skipSilent();
    for (uint16_t mono : {uint16_t(1), uint16_t(0)}) {
        SharedField(gState->monoInput).store(mono);
        testLog().clear();
        call();
        const auto blocks = testLog().blocks();
        ASSERT_EQ(blocks.size(), 2u);
        for (const auto& block : blocks) {
            const auto i = block.outputs[0] - output.data();
            EXPECT_EQ(block.inputs[0], input.data() + i);
            EXPECT_EQ(block.inputs[1], input.data() + (mono ? 0 : F) + i) << "mono " << mono;
        }
    }
}

// The callback only counts: a write to an output nobody drains would block
// the audio thread. The run loop's ticks print them, at most one line a
// second with the count since the last, so that a busy machine's late
// buffers do not bury the lines that matter.
TEST_F(AudioCallback, UnderflowsAreSaidAtMostOnceASecondWithTheirCount)
{
    using Clock = std::chrono::steady_clock;
    start(64, 32);
    skipSilent();
    {
        StdoutCapture out;
        call(RTAUDIO_OUTPUT_UNDERFLOW);
        EXPECT_EQ(out.text(), "") << "the callback wrote";
    }
    EXPECT_EQ(testLog().blocks().size(), 2u) << "the late buffer still plays";
    std::string printed;
    unsigned int made = 1;
    const auto begin = Clock::now();
    {
        StdoutCapture out;
        AudioWatchdogTick();
        // A burst on every tick for a while, then a quiet second for the rest.
        while (Clock::now() - begin < std::chrono::milliseconds(2500)) {
            call(RTAUDIO_OUTPUT_UNDERFLOW);
            ++made;
            AudioWatchdogTick();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        AudioWatchdogTick();
        printed = out.text();
    }
    const auto seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    unsigned int said = 0;
    unsigned int lines = 0;
    for (std::size_t at = 0; at < printed.size(); ++lines) {
        const std::size_t end = printed.find('\n', at);
        ASSERT_NE(end, std::string::npos) << printed;
        unsigned int count = 0;
        char unit[16] = "";
        ASSERT_EQ(std::sscanf(printed.substr(at, end - at).c_str(), "Stream underflow detected! (%u late %15[a-z])", &count,
                              unit),
                  2)
            << printed.substr(at, end - at);
        EXPECT_STREQ(unit, count == 1 ? "buffer" : "buffers");
        // A line carries the count since the line before, not a running total, so the sum has to
        // equal the calls made.
        said += count;
        at = end + 1;
    }
    ASSERT_EQ(printed.rfind("Stream underflow detected! (1 late buffer)\n", 0), 0u) << "the first at once";
    EXPECT_EQ(said, made) << "every late buffer counted once";
    EXPECT_GE(lines, 2u);
    // One line at once and one more for each full second: a run of about 3.6 seconds allows 3 + 1
    // = 4.
    EXPECT_LE(lines, static_cast<unsigned int>(seconds) + 1) << printed;
}

// The stop says the late buffers not yet said at once, though a line came
// less than a second before.
TEST_F(AudioCallback, TheStopSaysTheLateBuffersLeft)
{
    start(64, 32);
    skipSilent();
    call(RTAUDIO_OUTPUT_UNDERFLOW);
    // At once, or a second after the line of a case before.
    std::string said;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (said.empty() && std::chrono::steady_clock::now() < end) {
        StdoutCapture out;
        AudioWatchdogTick();
        said = out.text();
    }
    ASSERT_EQ(said, "Stream underflow detected! (1 late buffer)\n");
    // These two fall within the second after that line and no tick follows them, so it is left to
    // the stop to print them.
    call(RTAUDIO_OUTPUT_UNDERFLOW);
    call(RTAUDIO_OUTPUT_UNDERFLOW);
    StdoutCapture out;
    StopAudioStream();
    EXPECT_EQ(out.text(), "Stream underflow detected! (2 late buffers)\n");
}

// 4e-308 is still a normal double, but times the gain of 0.25 it is 1e-308, below the smallest
// normal value of about 2.2e-308, and has to come out as zero. The second call is the one checked,
// as it plays at full level throughout.
TEST_F(AudioCallback, FlushesTinyOutputAndRestoresTheCallersMode)
{
    start(64, 32, 4e-308);
    skipSilent();
    for (int i = 0; i < 2; ++i)
        call();
    for (std::size_t k = 0; k < 2 * F; ++k)
        ASSERT_EQ(output[k], 0.0) << k;
    // The same product on the calling thread has to stay nonzero, which shows that the
    // floating-point mode was put back. volatile keeps the compiler from working it out
    // beforehand.
    volatile double tiny = 4e-308;
    EXPECT_NE(tiny * 0.25, 0.0);
}

// Sixty calls take in the 51 silent buffers, the fade-in and 8 at full level. Counting begins
// after start(), whose own buffers do allocate.
TEST_F(AudioCallback, AllocatesNothing)
{
    start(512, 32);
    AllocCounter::Scope scope;
    for (int i = 0; i < 60; ++i)
        call();
    EXPECT_EQ(scope.stop(), 0u);
}

} // namespace
