#include "KellettLanes.h"

#include "SallenKeyLanes.h"

namespace Kraxwerke::KellettLanes {

namespace {

[[gnu::always_inline]] inline void tickLanes(KellettLaneBlock& block, int frames)
{
    KellettState<Lanes> s = block.state;
    const Lanes smoothing = block.smoothing;
    const LaneMask lowPass = block.lowPass;
    const LaneMask highPass = block.highPass;
    const LaneMask bandPass = block.bandPass;
    for (int i = 0; i < frames; ++i) {
        const Lanes x = block.input[i];
        KellettCore::glide(s, block.poleTarget[i], block.tailTarget[i], block.feedbackTarget[i], smoothing);
        const KellettCore::Poles<Lanes> p = KellettCore::poles(s, x);
        block.output[i] = lowPass ? p.p3 : (highPass ? x - p.p3 : (bandPass ? p.p0 - p.p3 : Lanes{}));
    }
    block.state = s;
}

// The state of one filter and its lane, field by field.
using One = KellettState<double>;
using Four = KellettState<Lanes>;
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

void gather(KellettLaneBlock& block, int l, const SallenKeyJob& job, int frames)
{
    KxFilterPaulKellett& f = *job.kellett;
    KxFilterPaulKellett::ChunkTargets targets[KellettLaneBlock::kMaxChunk];
    f.chunkTargets(job.cutoff, job.resonance, targets, frames);
    for (int i = 0; i < frames; ++i) {
        block.poleTarget[i][l] = targets[i][0];
        block.tailTarget[i][l] = targets[i][1];
        block.feedbackTarget[i][l] = targets[i][2];
        block.input[i][l] = job.input[i];
    }
    const KellettState<double>& state = f.state();
    for (const StateField& field : kStateFields)
        (block.state.*field.lanes)[l] = state.*field.one;
    block.smoothing[l] = f.smoothing();
    block.lowPass[l] = laneFlag(f.mode() == kFilterModeLowPass);
    block.highPass[l] = laneFlag(f.mode() == kFilterModeHighPass);
    block.bandPass[l] = laneFlag(f.mode() == kFilterModeBandPass);
}

// An unused lane runs silence from a cleared state.
void clear(KellettLaneBlock& block, int l, int frames)
{
    for (const StateField& field : kStateFields)
        (block.state.*field.lanes)[l] = 0.0;
    block.smoothing[l] = 0.0;
    block.lowPass[l] = laneFlag(true);
    block.highPass[l] = block.bandPass[l] = laneFlag(false);
    for (int i = 0; i < frames; ++i)
        block.poleTarget[i][l] = block.tailTarget[i][l] = block.feedbackTarget[i][l] = block.input[i][l] = 0.0;
}

void scatter(const KellettLaneBlock& block, int l, const SallenKeyJob& job, int frames)
{
    KxFilterPaulKellett& f = *job.kellett;
    KellettState<double>& state = f.state();
    for (const StateField& field : kStateFields)
        state.*field.one = (block.state.*field.lanes)[l];
    f.endChunk();
    for (int i = 0; i < frames; ++i)
        job.output[i] = block.output[i][l];
}

} // namespace

void kernelBaseline(KellettLaneBlock& block, int frames)
{
    tickLanes(block, frames);
}

__attribute__((target("avx2"))) void kernelAvx2(KellettLaneBlock& block, int frames)
{
    tickLanes(block, frames);
}

Kernel kernel()
{
    static const Kernel chosen = SallenKeyLanes::cpuHasAvx2() ? kernelAvx2 : kernelBaseline;
    return chosen;
}

void run(const SallenKeyJob* jobs, int count)
{
    const Kernel tick = kernel();
    KellettLaneBlock block;
    const SallenKeyJob* group[kLanes];
    for (int j = 0; j < count;) {
        int lanes = 0;
        int frames = 0;
        for (; j < count && lanes < kLanes; ++j) {
            if (!jobs[j].kellett)
                continue;
            if (lanes > 0 && jobs[j].frames != frames)
                break;
            frames = jobs[j].frames;
            group[lanes++] = &jobs[j];
        }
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
            gather(block, l, *group[l], frames);
        for (int l = lanes; l < kLanes; ++l)
            clear(block, l, frames);
        tick(block, frames);
        for (int l = 0; l < lanes; ++l)
            scatter(block, l, *group[l], frames);
    }
}

} // namespace Kraxwerke::KellettLanes
