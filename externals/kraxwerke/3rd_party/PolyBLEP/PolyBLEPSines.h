#pragma once

// The sine's fast path over a run of phases, four at a time: each value has
// the bits of one sample's read.
namespace PolyBLEPSines {

// values[i] = sin(2 pi values[i]) + offset, for phases -1 < values[i] < 1.
using Kernel = void (*)(double* values, double offset, int n);
// The SSE2 build, and the AVX2 one (only where the CPU has AVX2): the same
// operations, the same bits.
extern const Kernel kernelBaseline;
extern const Kernel kernelAvx2;
// The build for this CPU, chosen once.
Kernel kernel();

} // namespace PolyBLEPSines
