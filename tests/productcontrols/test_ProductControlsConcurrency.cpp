// The product controls on the main thread while blocks run: the mode
// switches change the record the voices read, the displays read what the
// blocks leave.

#include "ParameterTags.h"
#include "PlugRun.h"
#include "ProductControlsFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace pc;
namespace Tags = Kraxwerke::Synth;

// The main thread clicks and redraws while a second thread plays notes through the plug. At the
// end the switches' record must match the parameters.
TEST(ProductControlsConcurrency, ControlsWorkWhileBlocksRun)
{
    std::unique_ptr<ZorbVexor> owner(MakePlug(nullptr, nullptr, false));
    ZorbVexor& plug = *owner;
    ASSERT_NE(plug.GetGUI(), nullptr);
    IGraphics& g = *plug.GetGUI();
    Access::config(plug).setVisibleTab(Kraxwerke::kAboutTab);

    const IBitmap mode = g.LoadIBitmap(0, image("buttons/mode_button.png").c_str(), 2);
    const IBitmap reset = g.LoadIBitmap(0, image("buttons/reset_on_off_48x40.png").c_str(), 2);
    Kraxwerke::KXSynthProgram& record = Access::program(plug);
    // Each switch starts from the value already in the record, so the two agree before the first
    // click.
    g.AttachControl(new IKxModeSwitch(&plug, 100, 700, -1, Tags::kOscWaveform1, 43,
                                      *record.getParamField(Tags::kOscWaveform1), &mode, true, kKxSwitchUp, ""));
    g.AttachControl(new IKxModeSwitch(&plug, 160, 700, -1, Tags::kEnvAttack, 3, *record.getParamField(Tags::kEnvAttack),
                                      &mode, true, kKxSwitchDown, ""));
    g.AttachControl(new IKxResetButton(&plug, 220, 700, -1, &reset));
    auto* left = new IKxVuEyeDrawer(&plug, {300, 700, 340, 730}, Access::meterFollower(plug), true);
    auto* right = new IKxVuEyeDrawer(&plug, {360, 700, 400, 730}, Access::meterFollower(plug), false);
    g.AttachControl(left);
    g.AttachControl(right);
    Access::setVuEyes(plug, left, right);
    const IText style(12, COLOR_WHITE);
    auto* level = new IKxMaxLevelText(&plug, {420, 700, 700, 716}, &style);
    g.AttachControl(level);
    Access::setMaxLevelText(plug, level);
    // The oscillator waveform display over the array the blocks publish.
    auto* curve = new IKxCurve(&plug, {720, 700, 827, 738}, const_cast<double*>(Access::oscWaveformGuiData(plug, 0)),
                               ZorbVexor::kOscWaveformPoints);
    g.AttachControl(curve);
    Access::setOscWaveformDisplay(plug, 0, curve);

    Access::start(plug, kRate, 64);
    std::atomic<bool> stop{false};
    // Written by the audio thread and read by the main thread, which uses it to tell that enough
    // blocks have run.
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        PlugRun run(plug, 64);
        int n = 0;
        while (!stop.load(std::memory_order_acquire)) {
            // Every 50 blocks a note starts and ends 40 blocks later. n / 50 is the same at both
            // points, so the same key is released: block 100 starts note 38 and block 140 ends it.
            // The keys run from 36 to 59 and then repeat.
            if (n % 50 == 0)
                run.noteOn(36 + n / 50 % 24);
            if (n % 50 == 40)
                run.noteOff(36 + n / 50 % 24);
            run.block();
            ++n;
            blocks.store(n, std::memory_order_release);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });

    for (int i = 0; i < 300; ++i) {
        // Goes round the two switches and the reset button at x = 105, 165 and 225. As 3 and 7
        // share no factor, the right clicks reach each of the three in turn.
        click(g, 105 + 60 * (i % 3), 705, i % 7 == 0 ? kRight : kLeft);
        g.tick();
    }
    // The clicks may finish early, so this waits until at least 200 blocks have run.
    while (blocks.load(std::memory_order_acquire) < 200)
        std::this_thread::yield();
    stop.store(true, std::memory_order_release);
    // The thread must have ended before the plug is deactivated and the record is read, as both
    // belong to the running blocks until then.
    audio.join();
    plug.OnActivate(false);

    // The record and the parameters agree after all the clicks.
    for (int tag : {Tags::kOscWaveform1, Tags::kEnvAttack})
        EXPECT_EQ(*record.getParamField(tag), plug.GetParam(tag)->Value()) << tag;
    // Withdraws the pointers to the controls before the plug is destroyed at the end of the scope.
    Access::setVuEyes(plug, nullptr, nullptr);
    Access::setMaxLevelText(plug, nullptr);
    Access::setOscWaveformDisplay(plug, 0, nullptr);
}
