// The graphics object on an editor of the real one's size: 450 controls
// (150 knobs, 150 texts, 100 switches, 50 pictures) on the editor's pictures.

#include "DemoEditor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A window system that answers nothing and records nothing, so that only the
// graphics object is measured.
struct QuietPlatform : IGraphicsPlatform {
    std::optional<PopupChoice> popupMenu(IGraphics&, IPopupMenu&, const IRECT&, int, int) override { return {}; }
    void beginTextEntry(IGraphics&, const TextEntryRequest&) override {}
    void endTextEntry(IGraphics&) override {}
    std::string promptForFile(IGraphics&, EFileAction, const std::string&, const std::string&,
                              const std::string&) override
    {
        return {};
    }
    bool openURL(IGraphics&, const std::string&, const std::string&) override { return false; }
    void showTooltip(IGraphics&, const IRECT&, std::string) override {}
    void hideTooltip(IGraphics&) override {}
    void invalidate(IGraphics&, const std::vector<IRECT>&) override {}
    void beforeTick(IGraphics&) override {}
};

// The platform and plug are members, so both exist before the constructor body hands their
// addresses to the graphics object and its controls.
struct SyntheticEditor {
    SyntheticEditor()
    {
        auto* g = new IGraphics(&plug, demo::kWidth, demo::kHeight, 0);
        g->SetPlatform(&platform);
        graphics = g;
        const IText label(11, COLOR_WHITE, "Helvetica", IText::kStyleNormal, IText::kAlignCenter, 0,
                          IText::kQualityNonAntiAliased);
        g->AttachBackground(10008, demo::image("ZorbVexor_GUI_background.png").c_str());
        const IBitmap knob = g->LoadIBitmap(3045, demo::image("knobs/KX_Osc_Volume_Knob_30px.png").c_str(), 128);
        const IBitmap onOff = g->LoadIBitmap(10015, demo::image("switches/KX_on_off_20px.png").c_str(), 2);
        const IBitmap badge = g->LoadIBitmap(10018, demo::image("x64.png").c_str(), 1);
        // A grid of cells, 15 across, each a knob with its label below.
        for (int i = 0; i < 150; ++i) {
            // Columns are 80 pixels apart and rows 76. Knob 0 sits at (40, 30), and knob 149, in
            // column 14 of row 9, at (1160, 714).
            const int x = 40 + (i % 15) * 80;
            const int y = 30 + (i / 15) * 76;
            // The modulo keeps the parameter index in range, so knobs share parameters when there
            // are fewer than 150 of them.
            auto* k = new IKnobMultiControl(&plug, x, y, i % demo::kNumParams, &knob);
            g->AttachControl(k);
            if (i == 0)
                firstKnob = k;
            g->AttachControl(new ITextControl(&plug, IRECT(x - 15, y + 32, x + 45, y + 44), &label, "Value 0.50"));
        }
        // Same grid, shifted 40 right and 10 down from the knobs. The 100 switches fill six rows
        // and ten cells of a seventh, and pass -1 where the knobs pass a parameter index.
        for (int i = 0; i < 100; ++i)
            g->AttachControl(new ISwitchControl(&plug, 80 + (i % 15) * 80, 40 + (i / 15) * 76, -1, &onOff));
        // These 49 and the background make up the 50 pictures.
        for (int i = 0; i < 49; ++i)
            g->AttachControl(new IBitmapControl(&plug, 60 + (i % 15) * 80, 60 + (i / 15) * 76, &badge));
        plug.AttachGraphics(g);
        // A first full draw during setup, which keeps first-time drawing work out of the timed
        // loops.
        g->RenderAll();
    }
    QuietPlatform platform;
    demo::DemoPlug plug;
    IGraphics* graphics = nullptr;
    IControl* firstKnob = nullptr;
};

// Built on the first call and then shared by the benchmarks here, so what one leaves behind, such
// as the knob's value or enabled tooltips, is still there for the next.
SyntheticEditor& editor()
{
    static SyntheticEditor e;
    return e;
}

void BM_RenderAll(benchmark::State& state)
{
    IGraphics& g = *editor().graphics;
    state.counters["controls"] = g.NControls();
    for (auto _ : state)
        g.RenderAll();
}
BENCHMARK(BM_RenderAll)->Unit(benchmark::kMillisecond);

void BM_TickOneDirtyKnob(benchmark::State& state)
{
    SyntheticEditor& e = editor();
    double value = 0.0;
    for (auto _ : state) {
        // Steps by 0.01 and restarts at 0 once past 0.99, so within a run each call passes a value
        // different from the last.
        value = value > 0.99 ? 0.0 : value + 0.01;
        e.firstKnob->SetValueFromPlug(value);
        e.graphics->tick();
    }
}
BENCHMARK(BM_TickOneDirtyKnob)->Unit(benchmark::kMicrosecond);

void BM_TickNothingDirty(benchmark::State& state)
{
    IGraphics& g = *editor().graphics;
    // An untimed tick first, to take up whatever an earlier benchmark left pending on the shared
    // editor.
    g.tick();
    for (auto _ : state)
        g.tick();
}
BENCHMARK(BM_TickNothingDirty)->Unit(benchmark::kMicrosecond);

// One iteration is 1000 moves, so the reported time is per thousand. The multipliers scatter the
// points, (0, 0), (37, 53), (74, 106) and so on, and the modulo keeps them inside the editor.
void BM_ThousandMouseMoves(benchmark::State& state)
{
    IGraphics& g = *editor().graphics;
    g.EnableTooltips(true);
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            g.OnMouseOver((i * 37) % demo::kWidth, (i * 53) % demo::kHeight, IMouseMod());
    g.OnMouseOut();
}
BENCHMARK(BM_ThousandMouseMoves)->Unit(benchmark::kMicrosecond);

} // namespace
