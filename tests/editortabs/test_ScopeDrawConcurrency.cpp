// The scope and about tabs drawn at the redraw timer's pace while an audio
// thread renders notes into the data they read without a lock; the stream's
// texts drawn while a restart sets the rate and block size on another
// thread. Run under ThreadSanitizer by the concurrency build.

#include "EditorFixture.h"
#include "ParameterTags.h"
#include "PlugRun.h"
#include "ZorbVexorControls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <string>
#include <thread>

using namespace editor;

TEST(ScopeDrawConcurrency, EditorDrawsAndClicksWhileBlocksRun)
{
    constexpr int kBlock = 64;
    auto plug = makeEditorPlug();
    IGraphics& g = *Access::graphics(*plug);
    Access::start(*plug, 44100.0, kBlock);
    g.RenderAll();

    std::atomic<bool> stop{false};
    std::thread audio([&] {
        PlugRun run(*plug, kBlock);
        // About real time: a kick every quarter of a second.
        for (int b = 0; !stop; ++b) {
            if (b % 172 == 0)
                run.noteOn(36);
            if (b % 172 == 120)
                run.noteOff(36);
            run.block();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    const std::vector<int>& scope = Access::scopeTabControls(*plug);
    const IControl* scopeButton = Access::scopeTabButton(*plug);
    const IControl* aboutButton = Access::aboutTabButton(*plug);
    // The freeze, minus and plus buttons, the six trace buttons and the
    // style button, in the scope list's order.
    const int clickable[] = {3, 4, 5, 7, 8, 9, 10, 11, 12, 13};
    // Three seconds of the redraw timer's ticks. The scope must have moved
    // while it was shown.
    const auto& points = Access::scope(*plug).points();
    int scopeFramesMoved = 0;
    uint16_t lastIndex = points.writeIndex();
    for (int round = 0; round < 75; ++round) {
        if (Access::config(*plug).visibleTabIndex() == Kraxwerke::kScopeTab && points.writeIndex() != lastIndex)
            ++scopeFramesMoved;
        lastIndex = points.writeIndex();
        if (round % 10 == 0)
            clickCentre(g, *(round % 20 == 0 ? scopeButton : aboutButton));
        else if (Access::config(*plug).visibleTabIndex() == Kraxwerke::kScopeTab)
            clickCentre(g, *g.GetControl(scope[static_cast<size_t>(clickable[round % std::size(clickable)])]));
        g.OnMouseWheel(600, 400, IMouseMod(), round % 2 ? 1 : -1);
        g.tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    stop = true;
    audio.join();
    EXPECT_GT(scopeFramesMoved, 0);
    plug->OnActivate(false);
}

// A restart that the shell's server thread finishes late: the stream's block
// size, rate and reset while the redraw timer ticks and draws the host strip
// and the rate reducer's caption. Once the restarts end, the next tick shows
// the last stream.
TEST(StreamRestartConcurrency, TextsFollowARestartOnAnotherThread)
{
    struct Stream {
        double rate;
        int blockSize;
    };
    // None is the first stream, so texts never refreshed show it.
    constexpr Stream kStreams[] = {{.rate = 48000.0, .blockSize = 64},
                                   {.rate = 88200.0, .blockSize = 128},
                                   {.rate = 96000.0, .blockSize = 256}};
    constexpr int kRestarts = 200;
    auto plug = makeEditorPlug();
    IGraphics& g = *Access::graphics(*plug);
    Access::start(*plug, 44100.0, 32);
    // Fully open, the rate reducer shows the stream's own rate.
    plug->SetParameterFromGUI(Kraxwerke::Synth::kSampleRate, 1.0);
    g.RenderAll();
    const ITextControl* strip = Access::hostInfoText(*plug);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetText(), IKxHostInfoText::textFor(44100.0, IPlugBase::kStandaloneTempo, 32));
    const ITextControl* rateText = Access::distoTexts(*plug)[2];
    ASSERT_NE(rateText, nullptr);

    std::atomic<bool> ticking{false};
    std::atomic<bool> done{false};
    std::thread server([&] {
        while (!ticking.load())
            std::this_thread::yield();
        for (int i = 0; i < kRestarts; ++i) {
            const Stream& stream = kStreams[static_cast<std::size_t>(i) % std::size(kStreams)];
            plug->SetBlockSize(stream.blockSize);
            plug->SetSampleRate(stream.rate);
            plug->Reset();
        }
        done.store(true);
    });
    // The redraw timer, all the while the restarts run.
    while (!done.load()) {
        g.tick();
        ticking.store(true);
    }
    server.join();
    g.tick();

    const Stream& last = kStreams[static_cast<std::size_t>(kRestarts - 1) % std::size(kStreams)];
    EXPECT_EQ(strip->GetText(), IKxHostInfoText::textFor(last.rate, IPlugBase::kStandaloneTempo, last.blockSize));
    EXPECT_EQ(rateText->GetText(), std::to_string(static_cast<int>(last.rate)) + "Hz");
}
