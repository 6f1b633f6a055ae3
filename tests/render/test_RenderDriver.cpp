/*
 * Checks the render driver against a probe plug-in that turns the driver's calls into records:
 * setup calls as text, MIDI messages with the block they precede, block lengths as numbers. The
 * probe's output is constant, so peak, rms and frame counts can be worked out by hand. Both tests
 * start the driver first and then compare the records; the second also reads the printed report
 * line back.
 */
#include "IPlugStandalone.h"
#include "RenderDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Writes a fixed level and records what the driver hands it.
struct ProbePlug : IPlugStandalone {
    ProbePlug()
        : IPlugStandalone(IPlugInstanceInfo{}, 157, "0-1 0-2", 128, "Probe", "", "Maker", 0x10900,
                          MakeFourCC("zv19"), MakeFourCC("KrWe"), 0, true, true, true, 0)
    {
    }
    void Reset() override { calls.push_back("Reset " + std::to_string(GetBlockSize()) + " " + std::to_string(int(GetSampleRate()))); }
    void OnActivate(bool active) override { calls.push_back(active ? "OnActivate true" : "OnActivate false"); }
    // The block's length is pushed only when its samples are asked for, so the number of blocks so
    // far is the index of the block this message belongs to. That holds because messages arrive
    // before their block.
    void ProcessMidiMsg(IMidiMsg* msg) override { received.push_back({blocks.size(), msg->mOffset, msg->mData1}); }
    void ProcessDoubleReplacing(double**, double** out, int n) override
    {
        blocks.push_back(n);
        for (int i = 0; i < n; ++i) {
            out[0][i] = 0.5;
            out[1][i] = -0.25;
        }
    }
    struct Received {
        std::size_t block;
        int offset;
        int note;
    };
    std::vector<std::string> calls;
    std::vector<Received> received;
    std::vector<int> blocks;
};

Smf::TimedMessage noteOn(int64_t frame, int note)
{
    return {frame, 0x90, static_cast<uint8_t>(note), 100};
}

} // namespace

TEST(RenderTool, DriverStartsUpInTheApplicationsOrder)
{
    ProbePlug plug;
    Render::startUp(plug, {.sampleRate = 48000.0, .blockSize = 64, .tailSeconds = 0.0});
    EXPECT_EQ(plug.calls, (std::vector<std::string>{"Reset 64 48000", "OnActivate true"}));
}

TEST(RenderTool, DriverFeedsEventsAtTheirOffsets)
{
    ProbePlug plug;
    const Render::Settings settings{.sampleRate = 1000.0, .blockSize = 32, .tailSeconds = 0.05};
    Render::startUp(plug, settings);
    int sinkFrames = 0;
    const Render::Stats stats =
        Render::render(plug, {noteOn(0, 1), noteOn(31, 2), noteOn(32, 3), noteOn(100, 4)}, settings,
                       [&](const double*, const double*, int n) { sinkFrames += n; });

    // The last event is at frame 100 and the tail adds 0.05 s * 1000 Hz = 50 frames: 150 frames
    // are four blocks of 32 and a short one of 22.
    EXPECT_EQ(plug.blocks, (std::vector<int>{32, 32, 32, 32, 22})) << "the last event's frame plus the tail";
    ASSERT_EQ(plug.received.size(), 4u);
    // Frame 31 is the last of block 0 and frame 32 the first of block 1; frame 100 = 3 * 32 + 4
    // lands in block 3 at offset 4.
    const ProbePlug::Received expected[] = {{0, 0, 1}, {0, 31, 2}, {1, 0, 3}, {3, 4, 4}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plug.received[i].block, expected[i].block) << i;
        EXPECT_EQ(plug.received[i].offset, expected[i].offset) << i;
        EXPECT_EQ(plug.received[i].note, expected[i].note) << i;
    }
    EXPECT_EQ(stats.frames, 150);
    EXPECT_EQ(sinkFrames, 150);
    EXPECT_DOUBLE_EQ(stats.audioSeconds, 0.15);
    EXPECT_EQ(stats.peak, 0.5);
    // The squares 0.25 and 0.0625 of the two channels average to 0.15625, whose root is the 0.3953
    // looked for in the line below.
    EXPECT_NEAR(stats.rms, std::sqrt((0.25 + 0.0625) / 2.0), 1e-12);
    EXPECT_GE(stats.cpuSeconds, 0.0);

    const std::string line = Render::reportLine(settings, stats);
    int rate = 0, block = 0, used = 0;
    double audio = 0, cpu = -1, rtf = -1, peak = 0, rms = 0;
    // %n stores how many characters were read and does not count as a conversion, so 7 is the full
    // result and the rest of the line starts at used.
    ASSERT_EQ(std::sscanf(line.c_str(), "rate=%d block=%d audio_s=%lf cpu_s=%lf rtf=%lf peak=%lf rms=%lf%n", &rate,
                          &block, &audio, &cpu, &rtf, &peak, &rms, &used),
              7)
        << line;
    EXPECT_EQ(line.substr(static_cast<std::size_t>(used)), std::string(" timed=") + Render::kTimedText) << line;
    EXPECT_EQ(rate, 1000);
    EXPECT_EQ(block, 32);
    EXPECT_NE(line.find("audio_s=0.15 "), std::string::npos) << line;
    EXPECT_NE(line.find(" peak=0.500 rms=0.3953"), std::string::npos) << line;
    EXPECT_GE(cpu, 0.0);
    EXPECT_GE(rtf, 0.0);
}
