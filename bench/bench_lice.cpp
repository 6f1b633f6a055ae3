// The drawing layer at the editor's own loads: a scope frame, a full editor
// frame, decoding a knob strip and measuring the host information line.

#include "Canvas.h"
#include "KxRandom.h"
#include "Png.h"
#include "TempDir.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace lice;

namespace {

constexpr int kScopeWidth = 1010, kScopeHeight = 610;
constexpr int kScopeColumns = 1000;
constexpr int kScopeTraces = 4;   // lanes of bars and connecting lines at the defaults
// Heights run from 0 to 149, so with lanes 150 apart a bar stops short of the lane above. In the
// top lane, at 150, the connecting line reaches 150 - 149 - 1 = 0, the first row of the surface.
constexpr int kScopeBarMax = 150;
constexpr int kKnobSize = 50, kKnobFrames = 128;

// A strip of knob frames with some alpha, as the generator draws them.
Surface knobStrip()
{
    // The frames are stacked downwards in one 50 x 6400 surface, with frame i centred at y = 50 *
    // i + 25. The outer radius of 21 stays within the half height of 25, so frames do not run into
    // each other.
    Surface strip(kKnobSize, kKnobSize * kKnobFrames);
    Canvas c(strip);
    for (int i = 0; i < kKnobFrames; ++i) {
        const float cy = kKnobSize * i + kKnobSize / 2.0f, cx = kKnobSize / 2.0f;
        c.fillCircle(cx, cy, 18.0f, {60, 64, 70, 255}, 1.0f, true);
        // The sweep grows with the frame number: none at frame 0, and the full 4.71 radians, about
        // three quarters of a turn, at frame 127.
        c.arc(cx, cy, 21.0f, 2.36f, 2.36f + 4.71f * i / (kKnobFrames - 1), {255, 250, 250, 255}, 1.0f, true);
    }
    return strip;
}

} // namespace

static void BM_ScopeFrame(benchmark::State& state)
{
    Surface scope(kScopeWidth, kScopeHeight);
    scope.fill({6, 8, 10, 255});
    // A fixed seed gives the same bars on every run, so timings compare like with like.
    Kraxwerke::KxRandom rng(1000);
    std::vector<int> bars(kScopeTraces * kScopeColumns);
    for (int& b : bars)
        b = rng.next() % kScopeBarMax;
    const Color trace{127, 255, 255, 255};
    for (auto _ : state) {
        Canvas c(scope);
        for (int t = 0; t < kScopeTraces; ++t) {
            const float mid = 150.0f + 150.0f * t;
            for (int x = 0; x < kScopeColumns; ++x) {
                // The first column has no predecessor and uses its own height. With mid 150, prev
                // 100 and h 40, the bar runs from 150 to 110 and the connecting line from 50 to
                // 109. The extra pixel gives that line some length even when both heights are
                // equal.
                const int h = bars[t * kScopeColumns + x], prev = x ? bars[t * kScopeColumns + x - 1] : h;
                const float col = 5.0f + x;
                c.line(col, mid, col, mid - h, trace);             // the bar
                c.line(col, mid - prev, col, mid - h - 1, trace);  // the connecting line
            }
        }
        c.line(5, 155, 1005, 155, {255, 255, 255, 127}, 0.5f);
        c.line(5, 455, 1005, 455, {255, 255, 255, 127}, 0.5f);
        benchmark::DoNotOptimize(scope.data());
    }
}
BENCHMARK(BM_ScopeFrame)->Unit(benchmark::kMillisecond);

static void BM_FullEditorFrame(benchmark::State& state)
{
    Surface window(1260, 835);
    Surface background(1260, 835);
    background.fill({20, 23, 27, 255});
    const Surface strip = knobStrip();
    TextStyle label;
    label.color = {255, 255, 255, 255};
    for (auto _ : state) {
        Canvas c(window);
        c.blit(background, background.bounds(), 0, 0);
        for (int k = 0; k < 300; ++k) {
            // 37 shares no factor with 128, so the knobs go through all 128 frames (0, 37, 74,
            // 111, 20, ...) before one repeats.
            const int frame = (k * 37) % kKnobFrames;
            c.blit(strip, {0, frame * kKnobSize, kKnobSize, (frame + 1) * kKnobSize}, 20 + (k % 20) * 60, 30 + (k / 20) * 52);
        }
        for (int t = 0; t < 200; ++t) {
            const int x = 10 + (t % 20) * 62, y = 60 + (t / 20) * 76;
            c.drawText(label, "-3.0dB", {x, y, x + 50, y + 16});
        }
        benchmark::DoNotOptimize(window.data());
    }
}
BENCHMARK(BM_FullEditorFrame)->Unit(benchmark::kMillisecond);

static void BM_LoadKnobStrip(benchmark::State& state)
{
    // The strip is drawn and written once, before the loop, so only loading is timed. The
    // directory object lives until the function returns, past the last load.
    TempDir dir;
    const std::string path = dir.file("KX_Volume_Knob_50px.png");
    writePng(knobStrip(), path, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(loadPng(path));
}
BENCHMARK(BM_LoadKnobStrip)->Unit(benchmark::kMillisecond);

static void BM_MeasureHostLine(benchmark::State& state)
{
    TextStyle style;
    style.align = Align::Near;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            measureText(style, "HOST SAMPLE RATE: 44100.00 Hz    TEMPO: 120.000 BPM    BLOCKSIZE: 1024 samples", {0, 0, 480, 16}));
}
BENCHMARK(BM_MeasureHostLine)->Unit(benchmark::kMicrosecond);
