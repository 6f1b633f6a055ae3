// The effect units' controls used on the main thread while the audio thread
// plays notes: sync clicks, knob drags, switch toggles, ticks and renders
// during two seconds of blocks.

#include "FxUnitsFixture.h"
#include "PlugRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace fx;

namespace {

class EffectUnitsConcurrency : public FxUnitSuite { };

TEST_F(EffectUnitsConcurrency, ControlsAndAudioThreadTogether)
{
    constexpr int kBlock = 32;
    constexpr double kRate = 44100.0;
    plug().RestorePreset(0);
    plug().SetParameterFromGUI(Tags::kNoteTransposeMode, 0.0);
    plug().SetParameterFromGUI(Tags::kModulationOnOff, 1.0);
    plug().SetParameterFromGUI(Tags::kRingModulationAmount, 0.5);
    Access::start(plug(), kRate, kBlock);

    // The blocks go on until the controls have had enough turns too: how many
    // fit in two seconds of audio depends on the machine's load.
    constexpr int kMinSteps = 50;
    std::atomic<bool> done{false};
    std::atomic<int> unclean{0};
    std::atomic<int> steps{0};
    std::thread audio([&] {
        PlugRun run(plug(), kBlock);
        const int blocks = static_cast<int>(2.0 * kRate / kBlock);
        for (int b = 0; b < blocks || steps.load() < kMinSteps; ++b) {
            if (b % 200 == 0) {
                const int key = 40 + (b / 200) % 24;
                run.noteOff(key - 1);
                run.noteOn(key, 110);
            }
            run.block();
            if (!isCleanOutput(run.left.data(), run.right.data(), kBlock))
                unclean.fetch_add(1);
        }
        done.store(true);
    });

    IControl* sync = control(kModFx, kSyncButton);
    IControl* modSwitch = control(kModFx, kModSwitch);
    IControl* limiterSwitch = control(kOutput, kLimiterSwitch);
    IControl* knobs[] = {control(kFilter, kFilterCutoffKnob), control(kModFx, kRingRateKnob),
                         control(kModFx, kPhaserRateKnob),    control(kDelay, 2),
                         control(kOutput, kLimiterKnob),      control(kEq, 1)};
    int step = 0;
    bool finite = true;
    while (!done.load()) {
        switch (step % 5) {
        case 0:
            clickControl(g(), *sync);
            break;
        case 1: {
            const IRECT& r = knobs[(step / 5) % std::size(knobs)]->GetRECT();
            dragAt(g(), r.MW(), r.MH(), 0, (step / 5) % 2 ? 9 : -9);
            break;
        }
        case 2:
            clickControl(g(), *((step / 5) % 2 ? modSwitch : limiterSwitch));
            break;
        case 3:
            g().tick();
            break;
        case 4:
            g().RenderAll();
            break;
        }
        const double v = plug().GetParam(Tags::kRingModulationFrequency)->Value();
        finite = finite && std::isfinite(v) && v >= 0.0 && v <= 1.0;
        steps.store(++step);
    }
    audio.join();
    EXPECT_EQ(unclean.load(), 0);
    EXPECT_TRUE(finite);
    plug().RestorePreset(0);
}

} // namespace
