/*
 * Runs up to four Kellett filters at once, one per lane, with the same steps as a single filter.
 * run collects jobs of equal length, gather copies each filter's state, targets and mode into a
 * lane, the kernel renders the chunk, and scatter hands the state back. Unused lanes are cleared
 * and write to a scratch buffer. Two builds of the kernel are exported by name, and kernel()
 * returns the one LaneClones chooses.
 */
#include "KellettLanes.h"

#include "SallenKeyLanes.h"

namespace Kraxwerke::KellettLanes {

namespace {

[[gnu::always_inline]] inline void tickLanes(KellettLaneBlock& block, int frames)
{
    // The state lives in a local copy during the loop and is written back once after it.
    KellettState<Lanes> s = block.state;
    const Lanes smoothing = block.smoothing;
    const LaneMask lowPass = block.lowPass;
    const LaneMask highPass = block.highPass;
    const LaneMask bandPass = block.bandPass;
    const KxFilterPaulKellett::ChunkTargets* const* t = block.targets;
    const double* const* in = block.input;
    double* const* out = block.output;
    for (int i = 0; i < frames; ++i) {
        const Lanes x = {in[0][i], in[1][i], in[2][i], in[3][i]};
        const Lanes poleTarget = {t[0][i][0], t[1][i][0], t[2][i][0], t[3][i][0]};
        const Lanes tailTarget = {t[0][i][1], t[1][i][1], t[2][i][1], t[3][i][1]};
        const Lanes feedbackTarget = {t[0][i][2], t[1][i][2], t[2][i][2], t[3][i][2]};
        KellettCore::glide(s, poleTarget, tailTarget, feedbackTarget, smoothing);
        const KellettCore::Poles<Lanes> p = KellettCore::poles(s, x);
        // Each lane picks its own response: p3 for low-pass, x − p3 for high-pass, p0 − p3 for
        // band-pass. A lane with none of the three masks set gives 0.
        const Lanes y = lowPass ? p.p3 : (highPass ? x - p.p3 : (bandPass ? p.p0 - p.p3 : Lanes{}));
        for (int l = 0; l < kLanes; ++l)
            out[l][i] = y[l];
    }
    block.state = s;
}

// The state of one filter and its lane, field by field.
using One = KellettState<double>;
using Four = KellettState<Lanes>;
// gather, clear and scatter all walk the table of these pairs, so a field added to KellettState
// needs an entry there too, or it would not travel between filter and lane.
struct StateField {
    double One::* one;
    Lanes Four::* lanes;
};
constexpr StateField kStateFields[] = {
    {&One::p0, &Four::p0},     {&One::p1, &Four::p1},     {&One::p2, &Four::p2},
    {&One::p3, &Four::p3},     {&One::pole, &Four::pole}, {&One::tail, &Four::tail},
    {&One::feedback, &Four::feedback},
};

// The lane's mode mask entries (all bits set where true, as comparisons give).
constexpr std::int64_t laneFlag(bool on)
{
    return on ? -1 : 0;
}

using ChunkTargets = KxFilterPaulKellett::ChunkTargets;

// What an unused lane reads: silence and zero targets from a cleared state.
constexpr double kSilence[KellettLaneBlock::kMaxChunk] = {};
constexpr ChunkTargets kNoTargets[KellettLaneBlock::kMaxChunk] = {};

void gather(KellettLaneBlock& block, int l, const SallenKeyJob& job, ChunkTargets* targets)
{
    KxFilterPaulKellett& f = *job.kellett;
    f.chunkTargets(job.cutoff, job.resonance, targets, job.frames);
    block.targets[l] = targets;
    block.input[l] = job.input;
    block.output[l] = job.output;
    const KellettState<double>& state = f.state();
    for (const StateField& field : kStateFields)
        (block.state.*field.lanes)[l] = state.*field.one;
    block.smoothing[l] = f.smoothing();
    block.lowPass[l] = laneFlag(f.mode() == kFilterModeLowPass);
    block.highPass[l] = laneFlag(f.mode() == kFilterModeHighPass);
    block.bandPass[l] = laneFlag(f.mode() == kFilterModeBandPass);
}

// The block is reused from group to group, so an idle lane may still hold an earlier filter's
// state and pointers. Zero state, input and smoothing keep it at 0, and its output goes to
// scratch, which all idle lanes share because nobody reads it.
void clear(KellettLaneBlock& block, int l, double* scratch)
{
    for (const StateField& field : kStateFields)
        (block.state.*field.lanes)[l] = 0.0;
    block.smoothing[l] = 0.0;
    block.lowPass[l] = laneFlag(true);
    block.highPass[l] = block.bandPass[l] = laneFlag(false);
    block.targets[l] = kNoTargets;
    block.input[l] = kSilence;
    block.output[l] = scratch;
}

void scatter(const KellettLaneBlock& block, int l, const SallenKeyJob& job)
{
    KxFilterPaulKellett& f = *job.kellett;
    KellettState<double>& state = f.state();
    for (const StateField& field : kStateFields)
        state.*field.one = (block.state.*field.lanes)[l];
    // Comes after the copy, so that it acts on the state the chunk has just produced.
    f.endChunk();
}

} // namespace

using Clones = LaneClones<tickLanes>;

const Kernel kernelBaseline = Clones::baseline;
const Kernel kernelAvx2 = Clones::avx2;

Kernel kernel()
{
    return Clones::chosen();
}

// Jobs grouped into lanes must not have more frames than kMaxChunk, the size of the target and
// scratch arrays.
void run(const SallenKeyJob* jobs, int count)
{
    const Kernel tick = kernel();
    KellettLaneBlock block;
    ChunkTargets targets[kLanes][KellettLaneBlock::kMaxChunk];
    double scratch[KellettLaneBlock::kMaxChunk];
    const SallenKeyJob* group[kLanes];
    for (int j = 0; j < count;) {
        int lanes = 0;
        int frames = 0;
        for (; j < count && lanes < kLanes; ++j) {
            if (!jobs[j].kellett)
                continue;
            // One kernel call has one frame count. With lengths 32, 32, 16 the first two form a
            // group, and j stays on the third, which starts the next.
            if (lanes > 0 && jobs[j].frames != frames)
                break;
            frames = jobs[j].frames;
            group[lanes++] = &jobs[j];
        }
        // The rest of the list held only jobs without a Kellett filter.
        if (lanes == 0)
            break;
        if (lanes == 1) {
            // Alone the filter's own block is the same work without the
            // idle lanes.
            const SallenKeyJob& job = *group[0];
            job.kellett->processBlockFast(job.input, job.cutoff, job.resonance, job.output, frames);
            continue;
        }
        for (int l = 0; l < lanes; ++l)
            gather(block, l, *group[l], targets[l]);
        for (int l = lanes; l < kLanes; ++l)
            clear(block, l, scratch);
        tick(block, frames);
        for (int l = 0; l < lanes; ++l)
            scatter(block, l, *group[l]);
    }
}

} // namespace Kraxwerke::KellettLanes
