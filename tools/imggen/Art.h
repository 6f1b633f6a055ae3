#pragma once

#include "CairoPath.h"
#include "Palette.h"
#include "Surface.h"

#include <cairo.h>

#include <initializer_list>
#include <string>
#include <vector>

// Drawing helpers shared by the painters: colours, shapes and text on Cairo.

namespace imggen {

Rgb mix(Rgb a, Rgb b, double t);
void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

// Fills the current path with a vertical gradient between two colours.
void fillVertical(cairo_t* cr, double top, double bottom, Rgb from, Rgb to, bool preserve = false);

// A pixel-aligned LCD well: dark fill, a 1-pixel bevel (dark top and left,
// light bottom and right).
void well(cairo_t* cr, int x, int y, int w, int h);
// A recessed field: a well with rounded corners and a soft inner shadow.
void recessedField(cairo_t* cr, int x, int y, int w, int h);
// Grid lines every `step` pixels inside the rectangle, on pixel centres.
void grid(cairo_t* cr, int x, int y, int w, int h, double stepX, double stepY, Rgb c, double alpha = 1.0);
void hline(cairo_t* cr, double x0, double x1, int y, Rgb c, double alpha = 1.0);
void vline(cairo_t* cr, int x, double y0, double y1, Rgb c, double alpha = 1.0);

// Text in the editor's font (Liberation Sans through the drawing layer's font
// lookup), antialiased. Positions are the baseline's left end, centre or right
// end; widths are advances.
enum class Anchor { Left, Centre, Right };
struct Font {
    int sizePx = 9;
    bool bold = true;
};
double textWidth(const std::string& text, Font font, double tracking = 0.0);
// Draws in the current source, or adds outlines to the path (path = true);
// tracking spaces the letters.
void text(cairo_t* cr, const std::string& text, Font font, double x, double baseline, Anchor anchor,
          double tracking = 0.0, bool path = false);
// Cap height of a size, for centring capitals vertically.
double capHeight(Font font);

// The biggest of the sizes (largest first) at which `text` plus `extra` pixels
// fits `width` with `margin` free on each side; the smallest if none fits.
int fitSize(const std::string& text, int width, double extra, int margin, std::initializer_list<int> sizes);

} // namespace imggen

namespace imggen {

// Adds seeded grain (+-amplitude levels per channel) to an opaque area, in the
// context's user coordinates; the same seed always gives the same grain.
void grain(cairo_t* cr, int x, int y, int w, int h, int amplitude, unsigned seed);

} // namespace imggen
