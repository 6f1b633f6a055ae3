#pragma once

#include "KxFilterPaulKellett.h"
#include "Lanes.h"

namespace Kraxwerke {

struct SallenKeyJob;

// Four Kellett filters' chunk, lane by lane: their states, glide steps and
// modes, and where each lane's sample targets and input are read and its
// output written. The kernel gathers a sample of the four lanes itself: its
// loop waits on the poles' chain, which leaves the loads and stores room.
struct KellettLaneBlock {
    static constexpr int kMaxChunk = KxFilterPaulKellett::kMaxChunk;
    KellettState<Lanes> state;
    Lanes smoothing;
    // Each lane's mode; a lane in none of them gives 0.
    LaneMask lowPass;
    LaneMask highPass;
    LaneMask bandPass;
    const KxFilterPaulKellett::ChunkTargets* targets[kLanes];
    const double* input[kLanes];
    double* output[kLanes];
};

namespace KellettLanes {

// Ticks the block's lanes over frames (at most kMaxChunk) samples; each lane
// gives the bits of the filter's own processBlockFast.
using Kernel = void (*)(KellettLaneBlock& block, int frames);
// The SSE2 build, and the AVX2 one (only where the CPU has AVX2): the same
// operations, the same bits.
extern const Kernel kernelBaseline;
extern const Kernel kernelAvx2;
// The build for this CPU, chosen once.
Kernel kernel();

// Runs the Kellett jobs (those with `kellett` set) four at a time:
// consecutive jobs of equal length share a kernel call; each filter's law
// runs on its own.
void run(const SallenKeyJob* jobs, int count);

} // namespace KellettLanes

} // namespace Kraxwerke
