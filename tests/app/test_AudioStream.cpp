#include "JackShellFixture.h"

#include <cstring>

namespace {

using namespace std::chrono_literals;

constexpr int64_t kPeriod = 512;
constexpr int64_t kSilentBuffers = 51;

using AudioStream = JackShellTest;

TEST_F(AudioStream, PlaysThroughTheServerAfterTheSilentBuffers)
{
    JackTest::Recorder recorder(20.0);
    ASSERT_TRUE(recorder.ok());
    recorder.watch(&gVecElapsed);
    loadWithAudio("[audio]\nindev=system\noutdev=" + recorder.name() + "\niovs=256\n");
    testPlugOutput() = 1.0;
    auto* plug = static_cast<TestPlug*>(makeTestPlug());
    plug->blockStamp = &gVecElapsed;
    gPluginInstance = plug;

    StdoutCapture out;
    ASSERT_TRUE(TryToChangeAudio());
    const std::string printed = out.text();
    EXPECT_NE(printed.find("trying to start audio stream @ 44100 sr, 256 iovs, 32 sigvs\n"), std::string::npos)
        << printed;
    EXPECT_EQ(gIOVS, 512u);
    EXPECT_TRUE(AudioSettingsInStateAreEqual(*gActiveState, *gState));
    EXPECT_TRUE(MIDISettingsInStateAreEqual(*gActiveState, *gState));

    ASSERT_TRUE(JackTest::waitFor([&] { return recorder.connectionFrame() >= 0; }, JackTest::kGuardTime));
    const int64_t c = recorder.connectionFrame();
    const int64_t checkedEnd = c + (kSilentBuffers + 8) * kPeriod;
    ASSERT_TRUE(JackTest::waitFor([&] { return recorder.frame() >= checkedEnd; }, JackTest::kGuardTime));

    EXPECT_EQ(lifecycle(), (std::vector<std::string>{"Reset(32, 44100)", "OnActivate(true)"}));
    const auto blocks = testLog().blocks();
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.front().stamp, unsigned(kSilentBuffers));
    for (const auto& block : blocks)
        ASSERT_EQ(block.frames, 32);

    for (int channel = 0; channel < 2; ++channel) {
        const auto samples = recorder.channel(channel);
        int64_t first = c;
        while (first < checkedEnd && samples[static_cast<std::size_t>(first)] == 0.0f)
            ++first;
        // The sound starts exactly with the stream's 52nd buffer: the cycle
        // in which the stream had counted 52 when the recorder ran.
        EXPECT_EQ(first % kPeriod, 0);
        EXPECT_EQ(recorder.watchedAt(first), unsigned(kSilentBuffers + 1)) << "channel " << channel;
        EXPECT_EQ(recorder.watchedAt(first - 1), unsigned(kSilentBuffers)) << "channel " << channel;
        // Once the recorder sees the connection, the server runs the stream
        // before it in every cycle: from then on each cycle carries the
        // stream's next buffer, none skipped or played twice, after cycles
        // with none while the stream still connects its other ports. How
        // many cycles that takes is the machine's business.
        for (int64_t frame = c; frame < first; frame += kPeriod) {
            const unsigned int now = recorder.watchedAt(frame);
            const unsigned int next = recorder.watchedAt(frame + kPeriod);
            ASSERT_TRUE(next == now + 1 || (now == 0 && next == 0))
                << "buffer " << now << " then " << next << ", " << (frame - c) / kPeriod
                << " cycles after the connection";
        }
        // The fade-in buffer rises to the full level, then the level holds.
        for (int64_t i = first + 1; i < first + kPeriod; ++i)
            ASSERT_GT(samples[static_cast<std::size_t>(i)], samples[static_cast<std::size_t>(i - 1)]) << i - first;
        for (int64_t i = first + kPeriod; i < checkedEnd; ++i)
            ASSERT_EQ(samples[static_cast<std::size_t>(i)], 0.25f) << "frame " << i - first << " after the fade";
    }
}

TEST_F(AudioStream, RestartsWithNewSettings)
{
    JackTest::Recorder recorder(5.0);
    ASSERT_TRUE(recorder.ok());
    loadWithAudio("[audio]\nindev=system\noutdev=" + recorder.name() + "\n");
    auto* plug = static_cast<TestPlug*>(makeTestPlug());
    plug->blockStamp = &gVecElapsed;
    gPluginInstance = plug;
    ASSERT_TRUE(TryToChangeAudio());
    ASSERT_TRUE(JackTest::waitFor([] { return gVecElapsed.load() > kSilentBuffers; }, JackTest::kGuardTime));

    // The server runs at 44100 Hz: a stream at 48000 Hz cannot open. Asked
    // past the shell's own check, which would replace the rate, the library
    // refuses it. The running stream writes blocks into the log: it is read
    // from a mark.
    const std::size_t beforeFailedStart = testLog().size();
    std::strcpy(gState->sampleRate, "48000");
    bool started = true;
    std::string printed;
    {
        StdoutCapture out;
        started = InitialiseAudio(static_cast<unsigned int>(GetAudioDeviceID("system")),
                                  static_cast<unsigned int>(GetAudioDeviceID(recorder.name().c_str())), 48000, 512,
                                  2, 0, 0);
        printed = out.text();
    }
    EXPECT_FALSE(started);
    EXPECT_NE(printed.find("RtApiJack"), std::string::npos) << printed;
    EXPECT_EQ(lifecycle(beforeFailedStart), (std::vector<std::string>{"OnActivate(false)", "Reset(32, 48000)"}));
    ASSERT_FALSE(gDAC->isStreamOpen());
    EXPECT_STREQ(gActiveState->sampleRate, "44100");

    // No stream: nothing writes the log now.
    testLog().clear();
    std::strcpy(gState->sampleRate, "44100");
    std::strcpy(gState->signalVectorSize, "16");
    ASSERT_TRUE(TryToChangeAudio());
    ASSERT_TRUE(JackTest::waitFor([] { return gVecElapsed.load() > kSilentBuffers + 2; }, JackTest::kGuardTime));
    const auto blocks = testLog().blocks();
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.front().stamp, unsigned(kSilentBuffers));
    for (const auto& block : blocks)
        ASSERT_EQ(block.frames, 16);
    EXPECT_STREQ(gActiveState->signalVectorSize, "16");
}

// A first channel the device does not have, also one set after the load:
// the stream starts on the default instead.
TEST_F(AudioStream, AFirstChannelBeyondTheDeviceFallsBackToChannel1)
{
    loadWithAudio("[audio]\nindev=system\noutdev=system\n");
    gState->out1 = 2;
    StdoutCapture out;
    EXPECT_TRUE(TryToChangeAudio());
    EXPECT_EQ(out.text().substr(0, out.text().find('\n') + 1),
              "setting out1 in [audio] of " + settingsPath(home) +
                  ": 2 needs output channels 2 and 3 of \"system\", which has 2; using 1\n");
    EXPECT_EQ(gState->out1, 1);
    EXPECT_TRUE(gDAC->isStreamRunning());
}

TEST_F(AudioStream, FirstStartPlaysThroughTheDefaultDevices)
{
    loadWithAudio("");
    gPluginInstance = makeTestPlug();
    StdoutCapture out;
    ASSERT_TRUE(TryToChangeAudio());
    const int system = GetAudioDeviceID("system");
    ASSERT_GE(system, 0);
    const std::string n = std::to_string(system);
    EXPECT_EQ(out.text(), "audio input device \"Built-in Input\": using the default input device \"system\"\n"
                          "audio output device \"Built-in Output\": using the default output device \"system\"\n"
                          "\ntrying to start audio stream @ 44100 sr, 512 iovs, 32 sigvs\n"
                          "indev = " + n + ":system\noutdev = " + n + ":system\n");
    EXPECT_STREQ(gState->audioInputDevice, "Built-in Input");
    EXPECT_STREQ(gState->audioOutputDevice, "Built-in Output");
    EXPECT_TRUE(gDAC->isStreamRunning());
}

} // namespace
