#pragma once

#include "SallenKeyLanes.h"

namespace Kraxwerke::FilterLanes {

// Runs the filter sides handed over by OscFilterUnit::beginChunk, each kind
// with its own lane kernel.
void run(const SallenKeyJob* jobs, int count);

} // namespace Kraxwerke::FilterLanes
