// The scope tab's drawing: the scope display's frame in each style with all
// six traces on, over a ring full of moving signals; a redraw tick of the
// scope tab and one of the about tab.

#include "DemoEditor.h"
#include "IMidiMsg.h"
#include "UiScope.h"
#include "ZorbVexorTestAccess.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using Kraxwerke::IKxWaveDrawer;
using Kraxwerke::Types::VisSample;

constexpr int kScopeX = 125, kScopeY = 90;

// A controller that zooms nothing: only drawing is measured.
struct StillController : Kraxwerke::IScopeController {
    void setFreeze(bool) override {}
    void zoomScope(bool, double) override {}
    Kraxwerke::eKxScopeDrawMode getDrawMode() override { return Kraxwerke::kKxScopeDrawHalfFilled; }
    void setDrawMode(Kraxwerke::eKxScopeDrawMode) override {}
    bool doDrawInputSignal() override { return false; }
    bool doDrawOutputSignal() override { return true; }
    void setDrawInputSignal(double) override {}
    void setDrawOutputSignal(double) override {}
};

// A kick-like output, three LFOs of different rates and two decaying
// envelopes: every column of every trace moves.
void fillRing(Kraxwerke::CircularBuffer<VisSample>& ring)
{
    ring.reset(1000, VisSample{});
    for (int i = 0; i < 1000; ++i) {
        const double t = i / 1000.0;
        const double env = std::exp(-6.0 * std::fmod(t, 0.25));
        VisSample p;
        p.outputLeft = env * std::sin(2.0 * std::numbers::pi * 40.0 * t);
        p.outputRight = env * std::sin(2.0 * std::numbers::pi * 40.0 * t + 0.3);
        p.modulation1 = std::sin(2.0 * std::numbers::pi * 2.0 * t);
        p.modulation2 = std::sin(2.0 * std::numbers::pi * 5.0 * t);
        p.modulation3 = std::fmod(3.0 * t, 1.0) * 2.0 - 1.0;
        p.envelope1 = env;
        p.envelope2 = 0.7 * env;
        ring.push(p);
    }
}

// The scope display alone in an editor.
struct ScopeEditor {
    ScopeEditor()
    {
        fillRing(ring);
        graphics = new IGraphics(&plug, demo::kWidth, demo::kHeight, 0);
        const IBitmap picture = graphics->LoadIBitmap(2015, demo::image("displays/wave_display.png").c_str(), 1);
        drawer = new IKxWaveDrawer(&plug, &controller, ring, kScopeX, kScopeY, &picture);
        graphics->AttachControl(drawer);
        for (auto type : {Kraxwerke::kKxScopeWaveVolumeEnvelope, Kraxwerke::kKxScopeWaveFilterEnvelope})
            drawer->setTraceOn(type, true);
        plug.AttachGraphics(graphics);
        graphics->RenderAll();
    }

    // Steps the style until it is `mode`.
    void setMode(int mode)
    {
        while (drawer->getDrawModeValue() != mode * 0.5)
            drawer->nextDrawMode();
    }

    demo::DemoPlug plug;
    StillController controller;
    Kraxwerke::CircularBuffer<VisSample> ring{1024};
    IGraphics* graphics = nullptr;
    IKxWaveDrawer* drawer = nullptr;
};

void reportTicks(benchmark::State& state)
{
    state.counters["ns_per_tick"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

// One redraw of the display alone, style 0 hollow, 1 half filled, 2 filled.
static void BM_WaveDrawerFrame(benchmark::State& state)
{
    ScopeEditor editor;
    editor.setMode(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        editor.drawer->SetDirty(false);
        editor.graphics->tick();
    }
    reportTicks(state);
}
BENCHMARK(BM_WaveDrawerFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The plug-in with its editor on the scope tab, after a second of kicks.
struct ScopeTabEditor {
    ScopeTabEditor()
    {
        ZorbVexorTestAccess::start(*plug, 44100.0, kBlock);
        plug->onScopeTab();
        std::vector<double> left(kBlock), right(kBlock);
        double* out[2] = {left.data(), right.data()};
        for (int beat = 0; beat < 4; ++beat) {
            for (const uint8_t status : {0x90, 0x80}) {
                IMidiMsg note(0, status, 36, status == 0x90 ? 127 : 0);
                plug->ProcessMidiMsg(&note);
                for (int b = 0; b < (status == 0x90 ? 150 : 20); ++b)
                    plug->LockMutexAndProcessDoubleReplacing(nullptr, out, kBlock);
            }
        }
        plug->OnActivate(false);
        drawer = ZorbVexorTestAccess::waveDrawer(*plug);
        for (auto type : {Kraxwerke::kKxScopeWaveVolumeEnvelope, Kraxwerke::kKxScopeWaveFilterEnvelope})
            drawer->setTraceOn(type, true);
        graphics = ZorbVexorTestAccess::graphics(*plug);
        graphics->RenderAll();
    }

    static constexpr int kBlock = 64;
    std::unique_ptr<ZorbVexor> plug{MakePlug(nullptr, nullptr, false)};
    IKxWaveDrawer* drawer = nullptr;
    IGraphics* graphics = nullptr;
};

// One redraw tick of the scope tab as the audio block leaves it: the
// display dirty over its picture, half filled, six traces.
static void BM_ScopeTabTick(benchmark::State& state)
{
    ScopeTabEditor editor;
    for (auto _ : state) {
        editor.drawer->SetDirty(false);
        editor.graphics->tick();
    }
    reportTicks(state);
}
BENCHMARK(BM_ScopeTabTick)->Unit(benchmark::kMillisecond);

// One redraw tick of the about tab while the audio block marks both eyes:
// each eye's area is drawn again with the logo over it.
static void BM_AboutTabTick(benchmark::State& state)
{
    std::unique_ptr<ZorbVexor> plug{MakePlug(nullptr, nullptr, false)};
    plug->onAboutTab();
    std::vector<double> level(4410, 0.8);
    ZorbVexorTestAccess::meterFollower(*plug).process(level.data(), level.data(), static_cast<int>(level.size()));
    IGraphics& graphics = *ZorbVexorTestAccess::graphics(*plug);
    graphics.RenderAll();
    const auto [left, right] = ZorbVexorTestAccess::vuEyes(*plug);
    for (auto _ : state) {
        left->SetDirty(false);
        right->SetDirty(false);
        graphics.tick();
    }
    reportTicks(state);
}
BENCHMARK(BM_AboutTabTick)->Unit(benchmark::kMillisecond);
