#pragma once

// The filter-design layer: parameter descriptions, designs, and plain and
// smoothed filters built from them.

#include "DspCascade.h"
#include "DspDesigns.h"
#include "DspElliptic.h"
#include "DspFilter.h"
#include "DspParams.h"
