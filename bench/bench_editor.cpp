// The editor's cost: building the plug-in with and without it, a full
// repaint of the 1260 x 835 frame, and the redraw after a tab switch.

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

} // namespace
