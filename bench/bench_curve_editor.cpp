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

// A plug-in with the two curve controls in a headless editor.
struct CurveBench {
    CurveBench()
        : plug(Access::make())
        , graphics(std::make_unique<IGraphics>(plug.get(), 1260, 835))
    {
        ZorbVexor& p = *plug;
        const IBitmap curve = graphics->LoadIBitmap(2003, "resources/img/kraxwerke/displays/disto_curve_display.png");
        const IBitmap shown = graphics->LoadIBitmap(2004, "resources/img/kraxwerke/displays/disto_preview_display.png");
        editor = new IKxDistortionCurveEditor(
            &p, &p, Access::distoCurveGuiArray(p), Access::dynShaperCurveGuiArray(p), 128, 871, 385, &curve);
        preview = new IKxDistortionCurveEditor(
            &p, &p, Access::distoPreviewGuiArray(p), Access::dynShaperPreviewGuiArray(p), 120, 690, 385, &shown);
        graphics->AttachControl(editor);
        graphics->AttachControl(preview);
        editor->setLinkedControl(preview);
        preview->enableHighlight(false);
        Access::setDistoCurveControls(p, editor, preview);
        graphics->RenderAll();
    }
    ~CurveBench() { Access::setDistoCurveControls(*plug, nullptr, nullptr); }

    std::unique_ptr<ZorbVexor> plug;
    std::unique_ptr<IGraphics> graphics;
    IKxDistortionCurveEditor* editor = nullptr;
    IKxDistortionCurveEditor* preview = nullptr;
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
