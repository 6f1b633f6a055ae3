// Drawing the curve while audio plays: the audio thread takes the edits at
// the ends of its blocks and applies menu actions at their starts, while the
// main thread drags, redraws and opens the menu.

#include "CurveRig.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

using namespace Kraxwerke;

TEST(CurveEditorConcurrency, DrawingWhileBlocksRun)
{
    CurveRig rig;
    ZorbVexor& plug = rig.plug();
    plug.OnActivate(true);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio([&] {
        while (!stop.load(std::memory_order_relaxed)) {
            rig.block();
            blocks.fetch_add(1, std::memory_order_relaxed);
        }
    });

    const IRECT area = rig.editor().getCurveArea();
    std::mt19937 random(20260117);
    std::uniform_int_distribution<int> column(-7, 134), row(-7, 134), step(-4, 4), action(0, 6);
    const char* actions[] = { "Restore Curve", "Normalize Curve", "Smooth Curve", "Smooth Zero-Crossing", "Add Noise",
        "Quantize (16-steps)", "Reset (Restore Linear)" };
    int x = area.L + 64, y = area.T + 64;
    rig.press(x, y);
    for (int i = 0; i < 20000; ++i) {
        if (i % 500 == 499) {
            rig.release(x, y);
            rig.platform().chooseMenuItem({ actions[action(random)] });
            rig.press(area.L + 64, area.T + 64, IMouseMod(false, true));
            rig.release(area.L + 64, area.T + 64, IMouseMod(false, true));
            x = area.L + column(random);
            y = area.T + row(random);
            rig.press(x, y);
        }
        // Strokes stay on the control, beyond the area's edges too.
        x = std::clamp(x + step(random), area.L - 7, area.L + 134);
        y = area.T + row(random);
        rig.drag(x, y);
        if (i % 40 == 0)
            rig.tick();
    }
    rig.release(x, y);
    stop = true;
    audio.join();
    EXPECT_GT(blocks.load(), 0);
    EXPECT_EQ(rig.platform().pendingAnswers(), 0);

    // Any action still pending is applied, then one last stroke is taken.
    rig.block();
    rig.click(area.L + 20, area.T + 30);
    rig.block();
    EXPECT_FALSE(rig.editor().isChanged());
    const std::vector<double> curve = rig.displayCurve();
    EXPECT_EQ(rig.audioCurve(), curve);
    for (int k = 0; k < 512; ++k)
        ASSERT_EQ(curve[static_cast<std::size_t>(k)], -rig.editor().getCurveValue(k * 127.0 / (511.0 * 128.0))) << k;
}
