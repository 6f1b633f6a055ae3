// LCD wells, recessed fields, the information strip, the scope and the sliders.

#include "Art.h"
#include "Catalogue.h"
#include "PanelLayout.h"

#include <cmath>

namespace imggen {
namespace {

// How strongly a display's accent tints its grid and its zero line.
constexpr double kGridTint = 0.07;
constexpr double kZeroTint = 0.3;
// The scope: a 5-pixel inset, lanes of 300 pixels, a 100-pixel grid.
constexpr int kScopeInset = 5;
constexpr int kScopeLane = 300;
constexpr int kScopeGrid = 100;
// The information strip leaves its top rows to the captions above it.
constexpr int kInfoClearRows = 5;

Rgb gridColour(const Frame& f) { return mix(tone::kGrid, f.picture.look.accent, kGridTint); }
Rgb zeroColour(const Frame& f) { return mix(tone::kGrid, f.picture.look.accent, kZeroTint); }

// A well whose curve area lies `inset` pixels inside, with a grid of
// columns x rows.
void gridWell(const Frame& f, int inset, int columns, int rows)
{
    well(f.cr, 0, 0, f.width, f.height);
    const int w = f.width - 2 * inset, h = f.height - 2 * inset;
    // The casts keep the cell size fractional: 205 pixels in 8 columns give cells of 25.625, where
    // integer division would give 25 and the grid would miss the right edge.
    grid(f.cr, inset, inset, w, h, static_cast<double>(w) / columns, static_cast<double>(h) / rows, gridColour(f));
}

} // namespace

void paintAdsrDisplay(const Frame& f)
{
    gridWell(f, 6, 8, 4);
    // The 6-pixel inset makes height - 7 the last row of the curve area, so the zero line lies
    // along its bottom.
    hline(f.cr, 6, f.width - 6, f.height - 7, zeroColour(f), 0.8);
}

void paintCurveDisplay(const Frame& f)
{
    // The curve area is a fixed square that ignores the frame's size; a frame of 142 by 142 leaves
    // the same 7-pixel margin on every side.
    constexpr int kInset = 7, kArea = 128;
    well(f.cr, 0, 0, f.width, f.height);
    grid(f.cr, kInset, kInset, kArea, kArea, kArea / 8.0, kArea / 8.0, tone::kGrid, 0.6);
    // The +-0.5 lines, then the centre cross.
    for (const int at : {kArea / 4, 3 * kArea / 4}) {
        vline(f.cr, kInset + at, kInset, kInset + kArea, zeroColour(f), 0.45);
        hline(f.cr, kInset, kInset + kArea, kInset + at, zeroColour(f), 0.45);
    }
    vline(f.cr, kInset + kArea / 2, kInset, kInset + kArea, zeroColour(f));
    hline(f.cr, kInset, kInset + kArea, kInset + kArea / 2, zeroColour(f));
    // Half a pixel outside the area on each side, so the 1-pixel stroke fills columns and rows 6
    // and 135 and leaves the area's own pixels, 7 to 134, uncovered.
    cairo_rectangle(f.cr, kInset - 0.5, kInset - 0.5, kArea + 1, kArea + 1);
    setColor(f.cr, tone::kBoxBorder, 0.6);
    cairo_set_line_width(f.cr, 1.0);
    cairo_stroke(f.cr);
}

void paintPreviewDisplay(const Frame& f)
{
    gridWell(f, 4, 10, 4);
    hline(f.cr, 4, f.width - 4, f.height / 2, zeroColour(f));
}

void paintField(const Frame& f) { recessedField(f.cr, 0, 0, f.width, f.height); }

// Four compartments, one per value text: a black column at each divider and
// a light one right of it.
void paintEqStrip(const Frame& f)
{
    recessedField(f.cr, 0, 0, f.width, f.height);
    for (int k = 1; k < 4; ++k) {
        // Valid for k from 1 to 3 only, as the function reads box k - 1 and box k of four. The
        // result counts from the strip's left edge: for k = 1 the text centres 991 and 1041 meet
        // at 1016, less 958 is 58.
        const int x = eqStripDivider(k);
        vline(f.cr, x, 3, f.height - 3, tone::kBlack);
        vline(f.cr, x + 1, 3, f.height - 3, tone::kBevelLight, 0.7);
    }
}

void paintWaveformDisplay(const Frame& f)
{
    gridWell(f, 5, 8, 4);
    hline(f.cr, 5, f.width - 5, f.height / 2, zeroColour(f));
}

void paintPitchEnvDisplay(const Frame& f)
{
    // A fixed row, unlike the height / 2 of the other displays, so it does not move when the
    // picture's height changes.
    constexpr int kZeroRow = 28;
    gridWell(f, 5, 10, 4);
    hline(f.cr, 5, f.width - 5, kZeroRow, zeroColour(f));
}

void paintInfoStrip(const Frame& f)
{
    cairo_t* cr = f.cr;
    // The outline runs through pixel centres: at a height of 36, top is 5.5 and h is 30, which
    // puts the lower edge at 35.5, the middle of the last row.
    const double top = kInfoClearRows + 0.5, h = f.height - kInfoClearRows - 1.0;
    lice::roundedRectPath(cr, 0.5, top, f.width - 1.0, h, 4.0);
    // The last argument keeps the path, which the stroke below still needs.
    fillVertical(cr, kInfoClearRows, f.height, hex(0x08090B), hex(0x0F1215), true);
    setColor(cr, tone::kBoxBorder);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    hline(cr, 4, f.width - 4, kInfoClearRows + 1, tone::kBlack, 0.8);
}

void paintScope(const Frame& f)
{
    cairo_t* cr = f.cr;
    well(cr, 0, 0, f.width, f.height);
    const int inner = f.width - 2 * kScopeInset;
    // Integer division drops a partial lane: a height of 610 gives two lanes, and one below 310
    // gives none.
    const int lanes = (f.height - 2 * kScopeInset) / kScopeLane;
    // The fine 50-pixel grid goes first, so that the tinted 100-pixel grid covers every second
    // line of it.
    grid(cr, kScopeInset, kScopeInset, inner, lanes * kScopeLane, kScopeGrid / 2.0, kScopeGrid / 2.0, tone::kGrid, 0.6);
    grid(cr, kScopeInset, kScopeInset, inner, lanes * kScopeLane, kScopeGrid, kScopeGrid, gridColour(f));
    const char* tags[] = {"L", "R"};
    for (int lane = 0; lane < lanes; ++lane) {
        const int top = kScopeInset + lane * kScopeLane;
        if (lane > 0)
            hline(cr, kScopeInset, kScopeInset + inner, top, zeroColour(f));
        lice::roundedRectPath(cr, kScopeInset + 6.5, top + 6.5, 14, 13, 2);
        setColor(cr, f.picture.look.accent, 0.12);
        cairo_fill_preserve(cr);
        setColor(cr, f.picture.look.accent, 0.45);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        setColor(cr, f.picture.look.accent, 0.85);
        text(cr, tags[lane % 2], {9, true}, kScopeInset + 13.5, top + 17, Anchor::Centre);
    }
}

void paintSliderTrack(const Frame& f)
{
    cairo_t* cr = f.cr;
    // Ticks above and below a recessed groove.
    for (int i = 0; i <= 10; ++i) {
        // Multiplying before dividing keeps the rounding from adding up: at a width of 100 the
        // last tick lands on 2 + 95 = 97, which leaves two free columns at both ends.
        const int x = 2 + (f.width - 5) * i / 10;
        const double alpha = i % 5 == 0 ? 1.0 : 0.55;
        vline(cr, x, 0, 2, hex(0x3A3F45), alpha);
        vline(cr, x, f.height - 2, f.height, hex(0x3A3F45), alpha);
    }
    lice::roundedRectPath(cr, 0.5, 3.5, f.width - 1.0, 3.0, 1.5);
    setColor(cr, hex(0x040506));
    cairo_fill_preserve(cr);
    // The gradient spans the outline's full height, rows 3 to 6, so the upper edge comes out dark
    // and the lower one light, which makes the groove look sunken.
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, 3, 0, 7);
    addStop(edge, 0.0, tone::kBlack);
    addStop(edge, 1.0, tone::kBevelLight);
    cairo_set_source(cr, edge);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_pattern_destroy(edge);
    hline(cr, 2, f.width - 2, 4, f.picture.look.accent, 0.18);
}

void paintSliderHandle(const Frame& f)
{
    cairo_t* cr = f.cr;
    lice::roundedRectPath(cr, 0.5, 0.5, f.width - 1.0, f.height - 1.0, 2.0);
    fillVertical(cr, 0, f.height, hex(0x646A72), hex(0x24282D), true);
    setColor(cr, hex(0x0A0B0D));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    hline(cr, 2, f.width - 2, 1, tone::kWhite, 0.25);
    // Two rows about the middle: a height of 20 gives rows 9 and 10.
    cairo_rectangle(cr, 2, f.height / 2 - 1, f.width - 4, 2);
    setColor(cr, f.picture.look.accent);
    cairo_fill(cr);
}

} // namespace imggen
