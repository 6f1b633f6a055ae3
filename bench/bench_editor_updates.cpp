// What the editor's updates cost while the audio thread waits: one
// parameter change with the editor attached (the change handlers run under
// the plug-in's mutex), every handler at once as a program restore runs
// them, and the redraw tick that follows a program change.

#include "IGraphics.h"
#include "ZorbVexor.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>

namespace {

void perItem(benchmark::State& state, const char* counter)
{
    state.counters[counter] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Built and started as the program starts it; the first full draw made, so
// redraw ticks have a surface to draw into.
ZorbVexor& editorPlug()
{
    static const std::unique_ptr<ZorbVexor> plug = [] {
        std::unique_ptr<ZorbVexor> p(MakePlug(nullptr, nullptr, false));
        p->RestorePreset(0);
        p->SetBlockSize(32);
        p->SetSampleRate(44100.0);
        p->Reset();
        p->onPlugTab();
        p->GetGUI()->RenderAll();
        return p;
    }();
    return *plug;
}

// The two normalised values a change alternates between, so that every
// change is a real one.
struct ChangeRow {
    int tag;
    double from, to;
};
constexpr ChangeRow kChanges[] = {
    {.tag = 1, .from = 0.25, .to = 0.75},         // oscillator 1's waveform: its display recomputed
    {.tag = 13, .from = 0.25, .to = 0.75},        // LFO 1's rate, copied to the two linked LFOs
    {.tag = 66, .from = 0.25, .to = 0.75},        // volume attack: texts and envelope curve
    {.tag = 91, .from = 0.0, .to = 1.0},          // pitch envelope on and off: its curve
    {.tag = 105, .from = 0.25, .to = 0.75},       // distortion amount: curve and preview
    {.tag = 106, .from = 0.25, .to = 0.75},       // distortion type: the type's curve into the editor
    {.tag = 111, .from = 1.0 / 3, .to = 2.0 / 3}, // shaper type: texts, curve and preview
    {.tag = 120, .from = 0.25, .to = 0.75},       // filter effect cutoff: its text
};

constexpr int kLfoRate1 = 13, kLfoLink1 = 14, kLfoSync1 = 15, kLfoRate2 = 35;

const ChangeRow* changeRow(int tag)
{
    for (const ChangeRow& row : kChanges)
        if (row.tag == tag)
            return &row;
    return nullptr;
}

// One change as a knob makes it: the mutex taken, the handlers run.
void BM_EditorParamChange(benchmark::State& state)
{
    ZorbVexor& plug = editorPlug();
    const ChangeRow* row = changeRow(static_cast<int>(state.range(0)));
    if (!row) {
        state.SkipWithError("no such row");
        return;
    }
    plug.RestorePreset(0);
    if (row->tag == kLfoRate1) {
        // LFO 1 leads the others, running free.
        plug.SetParameterFromGUI(kLfoSync1, 0.0);
        plug.SetParameterFromGUI(kLfoLink1, 1.0);
        plug.SetParameterFromGUI(kLfoRate1, row->to);
        if (plug.GetParam(kLfoRate2)->Value() != plug.GetParam(kLfoRate1)->Value()) {
            state.SkipWithError("LFO 1's rate is not copied");
            return;
        }
    }
    bool to = false;
    for (auto _ : state) {
        plug.SetParameterFromGUI(row->tag, to ? row->to : row->from);
        to = !to;
    }
    perItem(state, "ns_per_change");
    plug.RestorePreset(0);
    plug.GetGUI()->tick();
}
BENCHMARK(BM_EditorParamChange)
    ->ArgName("tag")
    ->Arg(1)
    ->Arg(13)
    ->Arg(66)
    ->Arg(91)
    ->Arg(105)
    ->Arg(106)
    ->Arg(111)
    ->Arg(120)
    ->Unit(benchmark::kMicrosecond);

// Every tag's handlers in one hold of the mutex, as a program restore runs them.
void BM_EditorParamReset(benchmark::State& state)
{
    ZorbVexor& plug = editorPlug();
    plug.RestorePreset(0);
    state.counters["tags"] = plug.NParams();
    for (auto _ : state) {
        const std::lock_guard<std::recursive_mutex> lock(plug.GetMutex());
        plug.OnParamReset();
    }
    perItem(state, "ns_per_reset");
    plug.GetGUI()->tick();
}
BENCHMARK(BM_EditorParamReset)->Unit(benchmark::kMicrosecond);

// The first redraw tick after a program change, programs 0 and 1 in turn;
// the change itself is outside the measurement.
void BM_EditorTickAfterProgramChange(benchmark::State& state)
{
    ZorbVexor& plug = editorPlug();
    IGraphics& g = *plug.GetGUI();
    plug.RestorePreset(0);
    g.tick();
    int program = 1;
    for (auto _ : state) {
        state.PauseTiming();
        {
            const std::lock_guard<std::recursive_mutex> lock(plug.GetMutex());
            plug.RestorePreset(program);
        }
        program = 1 - program;
        state.ResumeTiming();
        g.tick();
    }
    perItem(state, "ns_per_tick");
}
BENCHMARK(BM_EditorTickAfterProgramChange)->Unit(benchmark::kMillisecond);

} // namespace
