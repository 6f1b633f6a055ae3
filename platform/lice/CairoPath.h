#pragma once

#include <cairo.h>

namespace lice {

// Adds a rectangle with corners of the given radius (limited to half the
// shorter side) to the current path, as a closed sub-path.
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);

} // namespace lice
