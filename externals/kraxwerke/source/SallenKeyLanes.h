#pragma once

#include "Lanes.h"
#include "NonlinearSallenKey.h"

namespace Kraxwerke {

// Four Sallen-Key low-pass filters' chunk, lane by lane: their states,
// feedbacks and gain laws' constants, each sample's input and output, and
// each lane's normalised cutoffs. The two sides of a filter pair follow the
// same cutoffs: a lane whose lawOf names an earlier lane takes that lane's
// gains instead of running the law again.
struct SallenKeyLaneBlock {
    static constexpr int kMaxChunk = NonlinearSallenKey::kMaxChunk;
    static_assert(kMaxChunk % kLanes == 0);
    SallenKeyState<Lanes> state;
    Lanes feedback;
    Lanes halfRadiansPerHz;
    Lanes limitHz;
    int lawOf[kLanes];
    // Lane by lane; the law runs on whole vectors of them, so a row is
    // filled up to a multiple of kLanes.
    double cutoff[kLanes][kMaxChunk];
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
extern const Kernel kernelBaseline;
extern const Kernel kernelAvx2;
// The build for this CPU, chosen once.
Kernel kernel();

// Runs the jobs four at a time: consecutive jobs of equal length share a
// kernel call (gathered into lanes, scattered back after).
void run(const SallenKeyJob* jobs, int count);

} // namespace SallenKeyLanes

} // namespace Kraxwerke
