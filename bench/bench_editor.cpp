// The editor's cost: building the plug-in with and without it, a full
// repaint of the 1260 x 835 frame, the redraw after a tab switch, and the
// oscillator rows' render, knob drag and waveform menu choice.

#include "HeadlessPlatform.h"
#include "IGraphics.h"
#include "ZorbVexor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void perItem(benchmark::State& state, const char* counter)
{
    state.counters[counter] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Construction and destruction; the pictures are decoded once per process,
// so the first build is outside the measurement.
void BM_MakePlug(benchmark::State& state)
{
    const bool headless = state.range(0) == 0;
    {
        const std::unique_ptr<ZorbVexor> first(MakePlug(nullptr, nullptr, headless));
    }
    for (auto _ : state) {
        std::unique_ptr<ZorbVexor> plug(MakePlug(nullptr, nullptr, headless));
        benchmark::DoNotOptimize(plug.get());
    }
    perItem(state, "ns_per_plug");
}
BENCHMARK(BM_MakePlug)->ArgName("editor")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

ZorbVexor& editorPlug()
{
    static const std::unique_ptr<ZorbVexor> plug(MakePlug(nullptr, nullptr, false));
    return *plug;
}

void BM_EditorFullRepaint(benchmark::State& state)
{
    IGraphics& g = *editorPlug().GetGUI();
    editorPlug().onPlugTab();
    state.counters["controls"] = g.NControls();
    for (auto _ : state)
        g.RenderAll();
    perItem(state, "ns_per_repaint");
}
BENCHMARK(BM_EditorFullRepaint)->Unit(benchmark::kMillisecond);

// A tab switch as a button press makes it, then the next timer tick's
// redraw of what it marked; between the synthesis tab and the given one.
void BM_EditorTabSwitchRedraw(benchmark::State& state)
{
    ZorbVexor& plug = editorPlug();
    IGraphics& g = *plug.GetGUI();
    void (ZorbVexor::*other)() = state.range(0) == 1 ? &ZorbVexor::onScopeTab : &ZorbVexor::onAboutTab;
    plug.onPlugTab();
    g.tick();
    bool onOther = false;
    for (auto _ : state) {
        if (onOther)
            plug.onPlugTab();
        else
            (plug.*other)();
        onOther = !onOther;
        g.tick();
    }
    plug.onPlugTab();
    g.tick();
    perItem(state, "ns_per_switch");
}
BENCHMARK(BM_EditorTabSwitchRedraw)->ArgName("tab")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The synthesis tab drawn whole into an offscreen surface, as a window's
// first frame or a test's render does.
void BM_SynthTabOffscreenRender(benchmark::State& state)
{
    ZorbVexor& plug = editorPlug();
    IGraphics& g = *plug.GetGUI();
    plug.onPlugTab();
    lice::Surface target;
    for (auto _ : state)
        g.RenderAllTo(target);
    perItem(state, "ns_per_render");
}
BENCHMARK(BM_SynthTabOffscreenRender)->Unit(benchmark::kMillisecond);

// One drag step of oscillator 1's pitch knob, up and down in turn, and the
// next tick's redraw of what it marked.
void BM_OscKnobDragRedraw(benchmark::State& state)
{
    ZorbVexor& plug = editorPlug();
    IGraphics& g = *plug.GetGUI();
    plug.onPlugTab();
    g.tick();
    constexpr int kX = 227, kY = 98; // the pitch knob's centre
    const IMouseMod left(true);
    int dy = -3;
    for (auto _ : state) {
        g.OnMouseDown(kX, kY, left);
        g.OnMouseDrag(kX, kY + dy, left);
        g.OnMouseUp(kX, kY + dy, left);
        g.tick();
        dy = -dy;
    }
    perItem(state, "ns_per_drag");
}
BENCHMARK(BM_OscKnobDragRedraw)->Unit(benchmark::kMillisecond);

// One choice in oscillator 1's waveform menu, answered at once: the write
// to the waveform parameter, which reaches all 64 voices, and the redraw.
void BM_OscWaveformMenuChoice(benchmark::State& state)
{
    ZorbVexor& plug = editorPlug();
    IGraphics& g = *plug.GetGUI();
    HeadlessPlatform& platform = g.GetHeadlessPlatform();
    plug.onPlugTab();
    g.tick();
    constexpr int kX = 145, kY = 134; // the menu's centre
    const IMouseMod left(true);
    bool saw = false;
    for (auto _ : state) {
        platform.chooseMenuItem({"Basic Waveforms", saw ? "01: Sine" : "07: Sawtooth"});
        g.OnMouseDown(kX, kY, left);
        g.OnMouseUp(kX, kY, left);
        g.tick();
        platform.clearLog();
        saw = !saw;
    }
    perItem(state, "ns_per_choice");
}
BENCHMARK(BM_OscWaveformMenuChoice)->Unit(benchmark::kMillisecond);

} // namespace
