// The distortion curve editor's hand-overs: the push of the engine's curve
// into the editor, the take of a drawn curve (which runs on the audio thread
// while audio plays) and one redraw of the editor.

#include "IGraphics.h"
#include "IKxDistortionCurveEditor.h"
#include "ZorbVexorTestAccess.h"

#include <benchmark/benchmark.h>

#include <memory>

using Access = ZorbVexorTestAccess;
using Kraxwerke::IKxDistortionCurveEditor;

namespace {

// A plug-in with its editor, as the program builds it.
struct CurveBench {
    CurveBench()
        : plug(MakePlug(nullptr, nullptr, false))
        , graphics(Access::graphics(*plug))
        , editor(Access::distoCurveEditor(*plug))
    {
        graphics->RenderAll();
    }

    std::unique_ptr<ZorbVexor> plug;
    IGraphics* graphics = nullptr;
    IKxDistortionCurveEditor* editor = nullptr;
};

// Time per call, for the goals (in ns).
void perCall(benchmark::State& state)
{
    state.counters["ns_per_call"]
        = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

static void BM_CurveEditorPush(benchmark::State& state)
{
    CurveBench bench;
    for (auto _ : state)
        bench.plug->updateDistoCurveDisplay();
    perCall(state);
}
BENCHMARK(BM_CurveEditorPush)->Unit(benchmark::kMicrosecond);

// 512 points into both chains and the display update, as the end of a block
// runs it.
static void BM_CurveEditorTake(benchmark::State& state)
{
    CurveBench bench;
    for (auto _ : state) {
        bench.editor->setCurveValue(40, 0.25);
        bench.plug->updateDistoCurveValuesFromGUI();
    }
    perCall(state);
}
BENCHMARK(BM_CurveEditorTake)->Unit(benchmark::kMicrosecond);

// One redraw of the editor alone: the picture and both curves.
static void BM_CurveEditorDraw(benchmark::State& state)
{
    CurveBench bench;
    bench.graphics->tick();
    for (auto _ : state) {
        bench.editor->SetDirty(false);
        bench.graphics->tick();
    }
    perCall(state);
}
BENCHMARK(BM_CurveEditorDraw)->Unit(benchmark::kMicrosecond);
