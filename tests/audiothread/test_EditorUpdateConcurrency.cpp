// The editor kept up to date on the main thread while an audio thread plays:
// seeded parameter changes over every tag, program changes, redraw ticks,
// curve actions and drawn curves, against blocks with notes. Run under
// ThreadSanitizer by the concurrency build; every block must stay clean.

#include "EditorFixture.h"
#include "PlugRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

using namespace editor;
using namespace Kraxwerke;

namespace {

constexpr int kBlock = 32;
constexpr double kRate = 44100.0;
constexpr int kChanges = 20000;
constexpr int kTickEvery = 200;
constexpr int kProgramEvery = 1500;
constexpr int kCurveEvery = 250;
// However loaded the machine, the audio thread renders at least this many
// blocks, so the two threads really overlap.
constexpr int kMinBlocks = 400;

constexpr Types::eDistoCurveAction kCurveActions[] = {
    Types::kDistoCurveNormalize, Types::kDistoCurveSmooth, Types::kDistoCurveSmoothZeroCrossing,
    Types::kDistoCurveAddNoise,  Types::kDistoCurveQuantize, Types::kDistoCurveReset,
    Types::kDistoCurveRestore};

// A stroke across the curve editor, as the mouse draws it.
void drawCurve(IGraphics& g, const IKxDistortionCurveEditor& editor, std::mt19937& rng)
{
    const IRECT& area = editor.getCurveArea();
    std::uniform_int_distribution<int> xs(area.L, area.R - 1);
    std::uniform_int_distribution<int> ys(area.T, area.B - 1);
    const IMouseMod left(true);
    int x = xs(rng);
    g.OnMouseDown(x, ys(rng), left);
    for (int i = 0; i < 8; ++i) {
        x = std::min(x + 3, area.R - 1);
        g.OnMouseDrag(x, ys(rng), left);
    }
    g.OnMouseUp(x, ys(rng), left);
}

TEST(EditorUpdateConcurrency, ChangesProgramsAndRedrawsWhileBlocksPlay)
{
    auto plug = makeEditorPlug();
    IGraphics& g = *Access::graphics(*plug);
    plug->RestorePreset(0);
    Access::start(*plug, kRate, kBlock);
    g.RenderAll();
    const IKxDistortionCurveEditor* curveEditor = Access::distoCurveEditor(*plug);
    ASSERT_NE(curveEditor, nullptr);

    std::atomic<bool> started{false};
    std::atomic<bool> done{false};
    std::atomic<int> unclean{0};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        PlugRun run(*plug, kBlock);
        int key = 0;
        for (int b = 0; !done.load() || b < kMinBlocks; ++b) {
            // A new note every 60 blocks, the previous one released; now and
            // then a second one on top.
            if (b % 60 == 0) {
                run.noteOff(key);
                run.noteOff(key + 7);
                key = 36 + (b / 60) % 30;
                run.noteOn(key, 100);
                if (b % 180 == 0)
                    run.noteOn(key + 7, 90);
            }
            run.block();
            if (!isCleanOutput(run.left.data(), run.right.data(), kBlock))
                unclean.fetch_add(1);
            blocks.store(b + 1);
            started.store(true);
            // A pause between blocks, as a real audio thread has: the main
            // thread waits on the same mutex, and a mere yield on an idle
            // core hands it straight back to this thread.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    while (!started.load())
        std::this_thread::yield();

    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> tags(0, plug->NParams() - 1);
    std::uniform_real_distribution<double> values(0.0, 1.0);
    std::uniform_int_distribution<int> programs(0, plug->NPresets() - 1);
    std::uniform_int_distribution<int> edgeChance(0, 9);
    for (int n = 1; n <= kChanges; ++n) {
        const int tag = tags(rng);
        // The ends of the range a little more often than chance would.
        const int edge = edgeChance(rng);
        const double value = edge == 0 ? 0.0 : edge == 1 ? 1.0 : values(rng);
        plug->SetParameterFromGUI(tag, value);

        if (n % kTickEvery == 0)
            g.tick();
        if (n % kProgramEvery == 0)
            plug->RestorePreset(programs(rng));
        if (n % kCurveEvery == 0) {
            const auto action = kCurveActions[(n / kCurveEvery) % std::size(kCurveActions)];
            plug->distoCurveAction(action);
        }
        if (n % kCurveEvery == kCurveEvery / 2) {
            // A program may have brought another tab forward.
            plug->onPlugTab();
            drawCurve(g, *curveEditor, rng);
        }
    }
    done.store(true);
    audio.join();
    g.tick();

    EXPECT_GE(blocks.load(), kMinBlocks);
    EXPECT_EQ(unclean.load(), 0) << "of " << blocks.load() << " blocks";
    // No change was lost on the way: every bound control shows its parameter.
    for (int i = 0; i < g.NControls(); ++i) {
        const IControl& c = *g.GetControl(i);
        if (const IParam* param = c.GetParam()) {
            EXPECT_DOUBLE_EQ(c.GetValue(), param->GetNormalized()) << "control " << i << ", tag " << c.ParamIdx();
        }
    }
    plug->OnActivate(false);
}

} // namespace
