/*
 * Sets controls dirty from a second thread while the main thread ticks the editor, and checks that
 * no mark is lost. Three meters are marked in turn, and the ticks pick the marks up and draw. Once
 * the marking thread has been joined, a single further tick must leave every meter clean and
 * drawn.
 */
#include "AudioBlockMarker.h"
#include "DemoEditor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Marks itself dirty from another thread and counts its draws.
class MeterControl : public IControl {
public:
    using IControl::IControl;
    bool Draw(IGraphics* g) override
    {
        ++draws;
        return g->FillIRect(COLOR_RED, mRECT);
    }
    // A plain int is enough, since drawing happens in the ticks of the main thread and the other
    // thread only sets the dirty flag.
    int draws = 0;
};

} // namespace

TEST(GraphicsConcurrency, BlockMarksWhileTheMainThreadDraws)
{
    constexpr int kMarks = 100000;
    constexpr int kTicks = 2000;
    demo::DemoPlug plug;
    auto* g = new IGraphics(&plug, 200, 100, 0);
    MeterControl* meters[3];
    for (int i = 0; i < 3; ++i) {
        meters[i] = new MeterControl(&plug, IRECT(10 + 60 * i, 10, 60 + 60 * i, 90));
        g->AttachControl(meters[i]);
    }
    plug.AttachGraphics(g);

    std::atomic<bool> started{false};
    std::thread audio([&] {
        AudioBlockMarker insideBlock;
        started.store(true);
        for (int n = 0; n < kMarks; ++n)
            meters[n % 3]->SetDirty(true); // unbound: only the flag
    });
    // Waits until the other thread runs, otherwise the ticks could be over before the first mark.
    while (!started.load())
        std::this_thread::yield();
    for (int n = 0; n < kTicks; ++n)
        g->tick();
    audio.join();

    // Marks set after the loop's last tick are still pending here. After the join no new ones can
    // arrive, so one tick must clear them.
    g->tick();
    for (MeterControl* meter : meters) {
        EXPECT_FALSE(meter->IsDirty()) << "one tick after the thread stops, nothing is left dirty";
        EXPECT_GT(meter->draws, 0);
    }
    // The point lies inside the first meter, which spans 10 to 60 across and 10 to 90 down.
    EXPECT_EQ(g->GetSurface().pixel(30, 50), (lice::Color{255, 0, 0, 255}));
    EXPECT_TRUE(plug.changes.empty());
}
