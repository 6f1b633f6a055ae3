/*
 * Builds a rounded rectangle from four corner arcs, or a plain rectangle when the radius comes to
 * zero.
 */
#include "CairoPath.h"

#include <algorithm>
#include <numbers>

namespace lice {

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    const double r = std::clamp(radius, 0.0, std::min(w, h) / 2.0);
    if (r <= 0.0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    constexpr double kQuarter = std::numbers::pi / 2.0;
    // Detaches the first arc from any current point; cairo_arc then draws the straight sides
    // itself, joining each arc to the last.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kQuarter, 0.0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0.0, kQuarter);
    cairo_arc(cr, x + r, y + h - r, r, kQuarter, 2.0 * kQuarter);
    cairo_arc(cr, x + r, y + r, r, 2.0 * kQuarter, 3.0 * kQuarter);
    cairo_close_path(cr);
}

} // namespace lice
