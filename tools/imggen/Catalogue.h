#pragma once

#include "Palette.h"

#include <cairo.h>

#include <span>
#include <string>
#include <vector>

namespace imggen {

// Vector glyphs drawn in place of font symbols, which the editor's font lacks.
enum class Glyph { None, ArrowLeft, ArrowRight, Play, TypeArrow, TriangleLeft, TriangleRight, Minus, Plus, ScopeFill, HalfWaves };

struct Look {
    Rgb accent = accent::kCyan;
    // The label, or one label per frame separated by '|'.
    const char* label = "";
    Glyph glyph = Glyph::None;
    bool bipolar = false; // knobs: the value arc grows from 12 o'clock
    bool opaque = false;  // written without an alpha channel
};

struct Picture;

// One frame to paint: the Cairo context has its origin at the frame's top left
// and is clipped to it.
struct Frame {
    cairo_t* cr;
    const Picture& picture;
    int index;
    int width, height;

    // Frame i of N shows the value i / (N - 1).
    double value() const;
    std::string label() const;
};

using Painter = void (*)(const Frame&);

struct Picture {
    int id;
    const char* file; // relative to the image folder
    int frames;
    int width, height; // of one frame
    Painter paint;
    Look look{};
    int alias = 0; // a second identifier that names the same file
};

std::span<const Picture> catalogue();

// Painters, one family per source file.
void paintButton(const Frame& f);
void paintToggle(const Frame& f);
void paintGlyphButton(const Frame& f);
void paintPowerLed(const Frame& f);
void paintTab(const Frame& f);
void paintKnob(const Frame& f);
void paintAdsrDisplay(const Frame& f);
void paintCurveDisplay(const Frame& f);
void paintPreviewDisplay(const Frame& f);
void paintField(const Frame& f);
void paintEqStrip(const Frame& f);
void paintWaveformDisplay(const Frame& f);
void paintPitchEnvDisplay(const Frame& f);
void paintInfoStrip(const Frame& f);
void paintScope(const Frame& f);
void paintSliderTrack(const Frame& f);
void paintSliderHandle(const Frame& f);
void paintBackground(const Frame& f);
void paintControls(const Frame& f);
void paintWordmark(const Frame& f);
void paintLogo(const Frame& f);
void paintTeamText(const Frame& f);
void paintGlobe(const Frame& f);
void paintBubble(const Frame& f);
void paintBadge(const Frame& f);
void paintTag(const Frame& f);

} // namespace imggen
