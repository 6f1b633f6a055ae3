#pragma once

#include "KxRandom.h"

namespace Kraxwerke {

// The curve editor's actions, each over the points p[0 .. n-1] of one curve.
// None allocates, so they may run at a block boundary on the audio thread.
namespace CurveActions {

// p[k] = source[k] (non-finite as 0), held; nothing unless both counts are
// equal and non-zero.
void restore(double* p, int n, const double* source, int sourceCount);

// Scales the peak to 1; a curve whose peak is at most the double epsilon is
// left alone.
void normalize(double* p, int n);

// A forward, then a backward running mean of neighbours.
void smooth(double* p, int n);

// Moves each point away from or towards zero by at most 0.0777.
void addNoise(double* p, int n, KxRandom& random);

// 16 flat runs, each at the value of its first point.
void quantize16(double* p, int n);

} // namespace CurveActions
} // namespace Kraxwerke
