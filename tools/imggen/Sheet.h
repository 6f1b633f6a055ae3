#pragma once

#include "Catalogue.h"
#include "Surface.h"

#include <vector>

namespace imggen {

struct Rendered {
    const Picture* picture;
    lice::Surface strip;
};

// Every picture on one dark page for a person to judge: in catalogue order,
// strips frame by frame side by side (long knob strips every 16th frame and
// the last), wide pictures at half size, each with its file name and size.
lice::Surface contactSheet(const std::vector<Rendered>& pictures);

} // namespace imggen
