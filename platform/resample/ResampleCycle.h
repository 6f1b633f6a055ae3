#pragma once

#include <cstddef>

// Resamples one cycle of n frames to N points: linear interpolation at the
// ratio n/N, read cyclically (frame n - 1 is followed by frame 0). When
// shrinking (n > N) a low-pass biquad (Q 0.707, cutoff 0.693 of the new
// Nyquist) runs first, in its periodic steady state, and its low-frequency
// delay is compensated so point 0 stands on frame 0. n = N copies.
// Allocates a working copy when it filters; not for the audio thread.
void resampleCycle(const double* in, std::size_t n, double* out, std::size_t N);
