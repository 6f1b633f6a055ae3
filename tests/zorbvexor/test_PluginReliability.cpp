/*
 * Renders a dense MIDI pattern through one shared plug-in at four sample rates and four block
 * sizes, and checks each block of output as it arrives. A callback after the block lets a test
 * edit the record in mid-run. The last test leaves the pattern aside and counts allocations over
 * forty blocks, with a waveform, a play-button request and a display update already waiting. The
 * plug-in lives for the whole suite and the fixture doesn't restore its record, so edits can carry
 * over into later tests.
 */
#include "AllocCounter.h"
#include "CleanOutput.h"
#include "PlugRun.h"
#include "RenderDriver.h"
#include "SynthProgram.h"
#include "TempDir.h"
#include "WaveformProvider.h"
#include "ZorbVexorControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Kraxwerke;
using Access = ZorbVexorTestAccess;

namespace {

constexpr double kRates[] = {44100.0, 48000.0, 96000.0, 192000.0};
constexpr int kBlockSizes[] = {1, 17, 256, 4096};
// The last messages fall at 0.15 s and the render settings add a tail of 0.1 s.
constexpr double kRunSeconds = 0.25;
constexpr int kBurstNotes = 70; // six more than there are voices

// Kicks, a held chord, both pitch-wheel extremes, a burst past the voice
// count, the note-offs and a tail: 0.25 s in all.
std::vector<Smf::TimedMessage> pattern(double rate)
{
    // Rounds to the nearest frame, so a product just below a whole number doesn't land one frame
    // early: 0.15 s at 44100 Hz is frame 6615.
    const auto at = [rate](double s) { return static_cast<int64_t>(std::llround(s * rate)); };
    std::vector<Smf::TimedMessage> m;
    for (int note : {48, 52, 55, 59})
        m.push_back({at(0.0), 0x91, static_cast<uint8_t>(note), 90});
    for (double t : {0.0, 0.04, 0.08})
        m.push_back({at(t), 0x90, 36, 127});
    // The wheel's low seven bits come first: 00 00 is 0, the lowest position, 7F 7F is 16383, the
    // highest, and 00 40 further down is 8192, the centre.
    m.push_back({at(0.02), 0xE0, 0x00, 0x00});
    m.push_back({at(0.05), 0xE0, 0x7F, 0x7F});
    // Notes 20 to 89 on the kick's channel, at one frame, so the voices run out within a single
    // block.
    for (int i = 0; i < kBurstNotes; ++i)
        m.push_back({at(0.1), 0x90, static_cast<uint8_t>(20 + i), 100});
    m.push_back({at(0.12), 0xE0, 0x00, 0x40});
    for (int i = 0; i < kBurstNotes; ++i)
        m.push_back({at(0.15), 0x80, static_cast<uint8_t>(20 + i), 0});
    for (int note : {48, 52, 55, 59})
        m.push_back({at(0.15), 0x81, static_cast<uint8_t>(note), 0});
    // Note 36 also lies within the burst, so it gets a second note-off at the same frame.
    m.push_back({at(0.15), 0x80, 36, 0});
    return m;
}

struct PluginReliability : ::testing::Test {
    static void SetUpTestSuite() { plug = Access::make().release(); }
    static void TearDownTestSuite()
    {
        delete plug;
        plug = nullptr;
    }

    // Every rate and block size; change(frame) runs after each block.
    template <class F>
    void everyConfiguration(F change)
    {
        for (double rate : kRates)
            for (int block : kBlockSizes) {
                // The pass before may have left the plug-in playing, so it is stopped before the
                // rate and block size change.
                plug->OnActivate(false);
                const Render::Settings settings{.sampleRate = rate, .blockSize = block, .tailSeconds = 0.1};
                Render::startUp(*plug, settings);
                int64_t frame = 0;
                int faults = 0;
                Render::render(*plug, pattern(rate), settings, [&](const double* l, const double* r, int n) {
                    const ::testing::AssertionResult clean = isCleanOutput(l, r, n);
                    // faults goes up only for a block that isn't clean, and only the first one is
                    // reported, so a lasting fault gives one failure per configuration instead of
                    // thousands.
                    if (!clean && faults++ == 0)
                        ADD_FAILURE() << rate << " Hz, block " << block << ", frame " << frame << ": "
                                      << clean.message();
                    // Advanced after the check and before the callback: a failure names the
                    // block's first frame, while change gets the time at the block's end.
                    frame += n;
                    change(frame / rate);
                });
                // A render that stopped early could look clean, so the length is checked too. The
                // small margin is for the division.
                EXPECT_GE(static_cast<double>(frame) / rate, kRunSeconds - 1e-9);
            }
    }
    static ZorbVexor* plug;
};

ZorbVexor* PluginReliability::plug = nullptr;

} // namespace

TEST_F(PluginReliability, ConstructionStateStaysClean)
{
    everyConfiguration([](double) {});
}

TEST_F(PluginReliability, RecordExtremesStayClean)
{
    Access::edit(*plug, [](KXSynthProgram& p) {
        p.bassLayerAmount = SynthProgram::kBassLayerAmountMax;
        p.bassLayerSolo = 1.0;
        p.bassLayerToFilter = 1.0;
        p.dryWet = 0.3;
    });
    everyConfiguration([](double seconds) {
        // Times are block ends, so large blocks take coarse steps. With 4096 frames at 44100 Hz,
        // the call at 0.093 s sets bypass 1.0 and balance 0.0, and the one at 0.186 s sets bypass
        // 0.0 and balance 1.0.
        Access::edit(*plug, [seconds](KXSynthProgram& p) {
            // Bypass switched on and off again mid-run, the balance at both ends.
            p.bypassFX = seconds >= 0.08 && seconds < 0.16 ? 1.0 : 0.0;
            p.outPan = seconds < 0.12 ? 0.0 : 1.0;
        });
    });
}

TEST_F(PluginReliability, BlocksDoNotAllocate)
{
    plug->OnActivate(false);
    Access::start(*plug, 44100.0, 256);
    const IBitmap noPicture;
    auto button = std::make_unique<IKxPlayButton>(plug, 0, 0, -1, &noPicture);
    Access::setPlayButton(*plug, button.get());

    // A user waveform loaded on the main thread, taken over by a block.
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.file("user.raw");
    std::vector<double> cycle(4096);
    // One sine cycle, written below as 4096 raw doubles without a header.
    for (std::size_t i = 0; i < cycle.size(); ++i)
        cycle[i] = std::sin(6.283185307179586 * static_cast<double>(i) / 4096.0);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(cycle.data(), sizeof(double), cycle.size(), f);
    std::fclose(f);
    const double user1 = WaveformProvider::getWaveformSel(Types::kWaveUser1);
    Access::waveforms(*plug).loadWaveformAction(user1, path.c_str());
    // Shows that the waveform is still waiting, so the hand-over has to happen in a counted block.
    ASSERT_TRUE(Access::waveforms(*plug).isWaveformPending());
    // Oscillator 2 has index 1 in the display calls below.
    Access::edit(*plug, [&](KXSynthProgram& p) { p.osc2params.waveform = user1; });
    IControl display(plug);
    Access::setOscWaveformDisplay(*plug, 1, &display);

    PlugRun run(*plug, 256);
    plug->onScopeTab();
    button->request(60, IKxPlayButton::kRequestRetrigger);
    // The file, the controls, the PlugRun and the button request are set up before this point, so
    // their own allocations stay out of the count.
    AllocCounter::Scope counting;
    for (int b = 0; b < 40; ++b) {
        run.noteOn(36 + b % 24);
        // The wheel's low byte reaches 39 * 3 = 117 at most and so stays a valid data byte below
        // 128.
        run.send(0xE0, static_cast<uint8_t>(b * 3), 0x40);
        run.block();
        if (b == 20)
            run.noteOff(36);
    }
    EXPECT_EQ(counting.stop(), 0u);
    EXPECT_FALSE(Access::waveforms(*plug).isWaveformPending()) << "the block took the waveform over";
    EXPECT_TRUE(display.IsDirty());
    double sum = 0.0;
    for (int i = 0; i < ZorbVexor::kOscWaveformPoints; ++i)
        sum += std::fabs(Access::oscWaveformGuiData(*plug, 1)[i]);
    EXPECT_GT(sum, 1.0) << "the display shows the loaded cycle";
    // The button and the display are locals, while the plug-in outlives this test, so its pointers
    // to them are cleared.
    Access::setPlayButton(*plug, nullptr);
    Access::setOscWaveformDisplay(*plug, 1, nullptr);
}
