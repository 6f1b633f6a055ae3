/*
 * Runs queued Sallen-Key chunks side by side, up to kLanes filters per kernel call. run() groups
 * neighbouring jobs of equal length, gathers their state, constants and samples into one block,
 * ticks it, then scatters state and output back. The kernel works out a whole chunk of integrator
 * gains first, since they depend on the cutoffs alone, and then steps the recursive part sample by
 * sample. Each filter gets beginChunk before its values are read and endChunk once its new state
 * is stored.
 */
#include "SallenKeyLanes.h"

#include <algorithm>

namespace Kraxwerke::SallenKeyLanes {

namespace {

[[gnu::always_inline]] inline void tickLanes(SallenKeyLaneBlock& block, int frames)
{
    // The laws first, a vector of samples at a time, only for the lanes
    // that need their own.
    double gain[kLanes][SallenKeyLaneBlock::kMaxChunk];
    // A lane that borrows its gains leaves its own row unwritten. The sample loop therefore reads
    // rows only through lawOf, which must name a lane that is its own law.
    for (int l = 0; l < kLanes; ++l) {
        if (block.lawOf[l] != l)
            continue;
        const Lanes halfRadiansPerHz = splat<Lanes>(block.halfRadiansPerHz[l]);
        const Lanes limitHz = splat<Lanes>(block.limitHz[l]);
        // Whole vectors are read and written, so 10 frames touch entries 0 to 11. The row still
        // fits because kMaxChunk is a multiple of kLanes.
        for (int i = 0; i < frames; i += kLanes) {
            Lanes cutoff;
            __builtin_memcpy(&cutoff, &block.cutoff[l][i], sizeof cutoff);
            const Lanes g = TptFilterSettings::integratorGainOf(cutoff, halfRadiansPerHz, limitHz);
            __builtin_memcpy(&gain[l][i], &g, sizeof g);
        }
    }
    SallenKeyState<Lanes> s = block.state;
    const Lanes k = block.feedback;
    for (int i = 0; i < frames; ++i) {
        Lanes g;
        for (int l = 0; l < kLanes; ++l)
            g[l] = gain[block.lawOf[l]][i];
        const Lanes m = (1.0 - g) * k * g;
        const Lanes v = SallenKeyCore::sanitizeInput(block.input[i]);
        block.output[i] = SallenKeyCore::lowPass<true>(s, v, g, k, m).y1;
    }
    block.state = s;
}

// The state of one filter and its lane, field by field.
using One = SallenKeyState<double>;
using Four = SallenKeyState<Lanes>;
struct StateField {
    double One::* one;
    Lanes Four::* lanes;
};
// Both the gather and the scatter walk this table. A field added to SallenKeyState but not listed
// here would be lost between chunks.
constexpr StateField kStateFields[] = {
    {&One::s0, &Four::s0},
    {&One::s1, &Four::s1},
    {&One::s2, &Four::s2},
    {&One::lastDrive, &Four::lastDrive},
    {&One::lastRoot, &Four::lastRoot},
    {&One::lastSlope, &Four::lastSlope},
    {&One::lastCurve, &Four::lastCurve},
};

} // namespace

using Clones = LaneClones<tickLanes>;

const Kernel kernelBaseline = Clones::baseline;
const Kernel kernelAvx2 = Clones::avx2;

Kernel kernel()
{
    return Clones::chosen();
}

// Each job needs a non-null filter and at most kMaxChunk frames, the length of the block's rows.
void run(const SallenKeyJob* jobs, int count)
{
    const Kernel tick = kernel();
    SallenKeyLaneBlock block;
    for (int first = 0; first < count;) {
        const int frames = jobs[first].frames;
        int lanes = 1;
        // Only neighbours are compared, and jobs keep their order: lengths 8, 8, 4, 8 make three
        // kernel calls.
        while (lanes < kLanes && first + lanes < count && jobs[first + lanes].frames == frames)
            ++lanes;
        const int padded = (frames + kLanes - 1) / kLanes * kLanes;
        for (int l = 0; l < lanes; ++l) {
            const SallenKeyJob& job = jobs[first + l];
            NonlinearSallenKey& filter = *job.filter;
            // Comes before the reads below, so the lanes start from whatever state and feedback it
            // leaves.
            filter.beginChunk(job.resonance);
            const SallenKeyState<double>& state = filter.state();
            for (const StateField& f : kStateFields)
                (block.state.*f.lanes)[l] = state.*f.one;
            block.feedback[l] = filter.feedback();
            block.halfRadiansPerHz[l] = filter.halfRadiansPerHz();
            block.limitHz[l] = filter.gainLimitHz();
            for (int i = 0; i < frames; ++i)
                block.input[i][l] = job.input[i];
            // The other side of a pair: the same cutoffs at the same rate.
            const SallenKeyJob* before = l > 0 ? &jobs[first + l - 1] : nullptr;
            // Compares the cutoff pointers, not the values behind them. Copying the neighbour's
            // lawOf keeps a chain flat: three lanes on one buffer all name the first.
            if (before && before->cutoff == job.cutoff && block.halfRadiansPerHz[l] == block.halfRadiansPerHz[l - 1]) {
                block.lawOf[l] = block.lawOf[l - 1];
                continue;
            }
            block.lawOf[l] = l;
            std::copy_n(job.cutoff, frames, block.cutoff[l]);
            std::fill(block.cutoff[l] + frames, block.cutoff[l] + padded, 0.0);
        }
        // Unused lanes run silence from a cleared state.
        for (int l = lanes; l < kLanes; ++l) {
            for (const StateField& f : kStateFields)
                (block.state.*f.lanes)[l] = 0.0;
            block.feedback[l] = block.halfRadiansPerHz[l] = block.limitHz[l] = 0.0;
            // Lane 0 never has a predecessor, so its gain row is always filled.
            block.lawOf[l] = 0;
            for (int i = 0; i < frames; ++i)
                block.input[i][l] = 0.0;
        }
        tick(block, frames);
        // Outputs are written after the group's inputs were copied, so a job may write over its
        // own input. A filter must not appear twice in one group: both lanes would start from the
        // same state and the later one would overwrite the earlier.
        for (int l = 0; l < lanes; ++l) {
            const SallenKeyJob& job = jobs[first + l];
            SallenKeyState<double>& state = job.filter->state();
            for (const StateField& f : kStateFields)
                state.*f.one = (block.state.*f.lanes)[l];
            job.filter->endChunk();
            for (int i = 0; i < frames; ++i)
                job.output[i] = block.output[i][l];
        }
        first += lanes;
    }
}

} // namespace Kraxwerke::SallenKeyLanes
