#pragma once

#include "Lanes.h"
#include "NonlinearSallenKey.h"

namespace Kraxwerke {

// Four Sallen-Key low-pass filters' chunk, lane by lane: their states and
// feedbacks, and each sample's integrator gain, input and output.
struct SallenKeyLaneBlock {
    static constexpr int kMaxChunk = NonlinearSallenKey::kMaxChunk;
    SallenKeyState<Lanes> state;
    Lanes feedback;
    Lanes gain[kMaxChunk];
    Lanes input[kMaxChunk];
    Lanes output[kMaxChunk];
};

class KxFilterPaulKellett;

// One filter's chunk left to run with others: a Sallen-Key low-pass, or a
// Kellett side where kellett is set (filter is then null; KellettLanes.h).
struct SallenKeyJob {
    NonlinearSallenKey* filter;
    const double* input;
    const double* cutoff;
    double resonance;
    double* output;
    int frames;
    KxFilterPaulKellett* kellett = nullptr;
};

namespace SallenKeyLanes {

// Ticks the block's lanes over frames (at most kMaxChunk) samples; each lane
// gives the bits of the filter's own processBlockFast.
using Kernel = void (*)(SallenKeyLaneBlock& block, int frames);
// The SSE2 build, and the AVX2 one (only where the CPU has AVX2): the same
// operations, the same bits.
void kernelBaseline(SallenKeyLaneBlock& block, int frames);
void kernelAvx2(SallenKeyLaneBlock& block, int frames);
bool cpuHasAvx2();
// The build for this CPU, chosen once.
Kernel kernel();

// Runs the jobs four at a time: consecutive jobs of equal length share a
// kernel call; each filter's laws run on its own (gathered into lanes,
// scattered back after).
void run(const SallenKeyJob* jobs, int count);

} // namespace SallenKeyLanes

} // namespace Kraxwerke
